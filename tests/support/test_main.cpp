// Test programs never show a message box: they are recorded for the tests to read.
// Nor do they find data files installed on the machine: a file a test expects to
// be missing is missing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing_internal.h"

int main(int argc, char** argv) {
  PlatformCaptureMessageBoxes(true);
  setenv("HAN_DATA_DIR", "/nonexistent/hanbitmap-test-data", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
