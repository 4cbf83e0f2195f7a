// Test programs never show a message box: they are recorded for the tests to read.
#include <gtest/gtest.h>

#include "platform/testing.h"

int main(int argc, char** argv) {
  PlatformCaptureMessageBoxes(true);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
