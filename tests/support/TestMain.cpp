#include <gtest/gtest.h>

#include "platform/System.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  plat::InitPlatformForTests();
  return RUN_ALL_TESTS();
}
