// Opening data files: regular files only, and never waiting on one that is not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/data_file_internal.h"
#include "tests/support/test_support.h"

namespace {

TEST(OpenDataFile, OpensRegularFilesOnlyAndNeverBlocks) {
  ScopedTempDir dir;
  const HangGuard guard(30);  // a blocking open ends the program instead of the run
  WriteFile("regular", "abc");
  WriteFile("empty", "");
  MakeFifo("fifo");
  ASSERT_EQ(mkdir("folder", 0755), 0);
  struct Case {
    const char* path;
    bool opens;
  } const cases[] = {
      {"regular", true}, {"empty", true},      {"fifo", false},
      {"folder", false}, {"/dev/null", false}, {"no such file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (const char* mode : {"rb", "rt"}) {
      errno = 0;
      std::FILE* file = OpenDataFile(c.path, mode);
      EXPECT_EQ(file != nullptr, c.opens);
      if (file == nullptr) {
        EXPECT_NE(errno, 0);
        continue;
      }
      // Read as a plain stream, blocking again: the whole file, then its end.
      char bytes[8] = {};
      EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), ReadFile(c.path).size());
      EXPECT_EQ(std::string(bytes), ReadFile(c.path));
      EXPECT_TRUE(std::feof(file));
      std::fclose(file);
    }
  }
  EXPECT_EQ(OpenDataFile(nullptr), nullptr);
}

}  // namespace
