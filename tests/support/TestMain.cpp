#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/System.h"

int main(int argc, char** argv) {
  // Tests need no display; the test runner's environment says otherwise only on purpose.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The learning record of the tests' program is their own, never the user's.
  static char record[] = "/tmp/tessora-test-record-XXXXXX";
  if (std::getenv("TESSORA_RECORD") == nullptr && mkdtemp(record) != nullptr) {
    setenv("TESSORA_RECORD", (std::string(record) + "/record.sqlite3").c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(record, ignored);
    });
  }
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();  // lists without starting the window system
  plat::InitPlatformForTests();
  return RUN_ALL_TESTS();
}
