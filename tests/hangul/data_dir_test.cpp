// Where the data files are found, and what HanLastError says when they are not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "hangul/hangul_internal.h"
#include "platform/last_error.h"
#include "platform/user.h"
#include "tests/hangul/hangul_fixtures.h"
#include "tests/support/test_support.h"

namespace {

using namespace hantest;

// A current directory with two data folders in it, "set" and "env", and the
// engine at program start. The font pair of salt n marks where it came from.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    TakeMessageBoxes();
    mkdir("set", 0700);
    mkdir("env", 0700);
    setDir_ = dir_.path() + "/set";
    envDir_ = dir_.path() + "/env";
  }
  void TearDown() override {
    SetHanDataDir(nullptr);
    ResetEngine();
    TakeMessageBoxes();
  }
  ScopedTempDir dir_;
  std::string setDir_;
  std::string envDir_;
};

TEST_F(DataDirTest, RelativeNamesAreLookedForHereThenInTheDataDirectory) {
  struct Case {
    bool here, inSet, inEnv;
    const char* chosen;  // argument of SetHanDataDir
    bool envSet;         // HAN_DATA_DIR names "env" (else it is empty)
    int salt;            // font expected in slot 0; 0: none opens
  };
  const Case cases[] = {
      {true, true, true, "set", true, 1},      // the current directory first
      {false, true, true, "set", true, 2},     // then the folder that was set
      {false, false, true, "set", true, 0},    // which hides HAN_DATA_DIR
      {false, true, true, nullptr, true, 3},   // HAN_DATA_DIR when none is set
      {false, true, true, "", true, 3},        // "" sets none
      {false, true, true, nullptr, false, 0},  // an empty HAN_DATA_DIR is not used
  };
  for (const Case& c : cases) {
    ResetEngine();
    std::remove("Han.Fnt");
    std::remove("set/Han.Fnt");
    std::remove("env/Han.Fnt");
    if (c.here) WriteFile("Han.Fnt", HanFontFile(1));
    if (c.inSet) WriteFile("set/Han.Fnt", HanFontFile(2));
    if (c.inEnv) WriteFile("env/Han.Fnt", HanFontFile(3));
    const ScopedVariable environment("HAN_DATA_DIR", c.envSet ? envDir_.c_str() : "");
    const std::string chosen = c.chosen == nullptr              ? ""
                               : std::string(c.chosen) == "set" ? setDir_
                                                                : c.chosen;
    SetHanDataDir(c.chosen == nullptr ? nullptr : chosen.c_str());
    EXPECT_EQ(LoadHanFont("Han.Fnt", 0), c.salt != 0 ? 1 : 0) << "expected salt " << c.salt;
    EXPECT_EQ(HanSaltOf(0), c.salt);
  }
  EXPECT_TRUE(TakeMessageBoxes().empty());  // LoadHanFont shows nothing
}

TEST_F(DataDirTest, OpenHanTakesFontsAndCodeTableFromTheDataDirectory) {
  WriteFontFiles(2, "set/Han.Fnt", "set/Eng.Fnt");
  WriteFile("set/Code.Dat", CodeDatFile());
  SetHanDataDir((setDir_ + "/").c_str());  // a closing slash is no second one
  EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  EXPECT_EQ(HanSaltOf(0), 2);
  EXPECT_EQ(EngSaltOf(0), 2);
  EXPECT_EQ(CodeTable[EntryOffset(KS_TO_JOHAB_OFFSET, 0xB0, 0xA1)], 0x88);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(DataDirTest, AbsoluteNamesAreUsedAsGiven) {
  WriteFile("env/Han.Fnt", HanFontFile(5));
  WriteFile("set/Han.Fnt", HanFontFile(6));
  WriteFile("Han.Fnt", HanFontFile(7));
  SetHanDataDir(setDir_.c_str());
  EXPECT_EQ(LoadHanFont((envDir_ + "/Han.Fnt").c_str(), 0), 1);
  EXPECT_EQ(HanSaltOf(0), 5);
  EXPECT_EQ(LoadHanFont((envDir_ + "/Missing.Fnt").c_str(), 0), 0);  // no fall-back
  EXPECT_EQ(HanSaltOf(0), 5);
  // A relative name with a folder goes the same way as a plain one.
  mkdir("set/fonts", 0700);
  WriteFile("set/fonts/x.Fnt", HanFontFile(9));
  EXPECT_EQ(LoadHanFont("fonts/x.Fnt", 0), 1);
  EXPECT_EQ(HanSaltOf(0), 9);
}

TEST_F(DataDirTest, WithNothingSetTheInstalledFolderIsUsed) {
  const ScopedVariable environment("HAN_DATA_DIR", nullptr);
  SetHanDataDir(nullptr);
  EXPECT_EQ(HanDataDir(), HAN_EXPECTED_DATA_DIR);
  SetHanDataDir(setDir_.c_str());
  EXPECT_EQ(HanDataDir(), setDir_);
}

// The line names the call, the file as it was looked for last, and why.
TEST_F(DataDirTest, HanLastErrorSaysWhichCallFailedOnWhichFileAndWhy) {
  SetHanDataDir(setDir_.c_str());
  const std::string notHere = ": No such file or directory";
  struct Case {
    const char* what;
    int (*call)();
    std::string line;
  };
  const Case cases[] = {
      {"no font anywhere", [] { return OpenHan("Han.Fnt", "Eng.Fnt", "", 0); },
       "OpenHan: " + setDir_ + "/Han.Fnt" + notHere +
           " (Hangul font, not in the current directory either)"},
      {"slot", [] { return OpenHan("Han.Fnt", "Eng.Fnt", "", 10); },
       "OpenHan: font slot 10 is not one of 0..9"},
      {"loader", [] { return LoadEngFont("Eng.Fnt", 0); },
       "LoadEngFont: " + setDir_ + "/Eng.Fnt" + notHere +
           " (English font, not in the current directory either)"},
      {"loader slot", [] { return LoadHanFont("Han.Fnt", -1); },
       "LoadHanFont: font slot -1 is not one of 0..9"},
      {"null name", [] { return LoadEngFont(nullptr, 0); },
       "LoadEngFont: no file name given for the English font"},
      {"absolute", [] { return LoadHanFont("/nonexistent/Han.Fnt", 0); },
       "LoadHanFont: /nonexistent/Han.Fnt: No such file or directory (Hangul font)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(HanLastError(), c.line) << c.what;
  }
  // The code table, once both fonts are in.
  WriteFontFiles(1);
  EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 0);
  EXPECT_EQ(HanLastError(), "OpenHan: " + setDir_ + "/Code.Dat" + notHere +
                                " (code table, not in the current directory either)");
  // A call that succeeds leaves the line alone.
  WriteFile("Code.Dat", CodeDatFile());
  EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  EXPECT_EQ(HanLastError(), "OpenHan: " + setDir_ + "/Code.Dat" + notHere +
                                " (code table, not in the current directory either)");
}

// A program's message handler can read the line while the Korean message shows.
TEST_F(DataDirTest, TheLineIsSetBeforeTheMessageShows) {
  struct Seen {
    std::string text, line;
  } seen;
  SetMessageBoxHandler(
      [](const MessageBoxRequest* message, void* data) {
        auto* s = static_cast<Seen*>(data);
        s->text = message->textUtf8;
        s->line = HanLastError();
        return IDOK;
      },
      &seen);
  EXPECT_EQ(OpenHan("/nonexistent/Han.Fnt", "Eng.Fnt", "", 0), 0);
  SetMessageBoxHandler(nullptr, nullptr);
  EXPECT_EQ(seen.text, "글꼴 파일이 없거나 규격이 맞지 않습니다.");
  EXPECT_EQ(seen.line, "OpenHan: /nonexistent/Han.Fnt: No such file or directory (Hangul font)");
}

}  // namespace
