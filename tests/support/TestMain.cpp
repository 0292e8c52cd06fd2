#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/System.h"

int main(int argc, char** argv) {
  // Tests need no display; the test runner's environment says otherwise only on purpose.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();  // lists without starting the window system
  plat::InitPlatformForTests();
  return RUN_ALL_TESTS();
}
