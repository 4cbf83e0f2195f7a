// hantext as a user runs it: the pictures it writes for a few sets of options,
// compared pixel by pixel with golden pictures in golden/, and every way it
// fails, each a single line on standard error with its exit status.
//
// After a deliberate change of the drawing, HAN_UPDATE_GOLDEN=1 rewrites the
// golden pictures from what the program draws now; look at them before
// committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_run.h"
#include "hanbitmap.h"
#include "tests/support/test_support.h"
#include "tools/pcx/pcx_encoder.h"

namespace {

// The program with the build's data files; the arguments follow.
std::vector<std::string> WithData(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--data", RunDir()});
  return arguments;
}

// A 48 x 24 picture of colour bands, as a PNG in the current directory.
void WriteBandsPng(const std::string& path) {
  RgbaPicture bands;
  bands.width = 48;
  bands.height = 24;
  for (int y = 0; y < bands.height; ++y) {
    for (int x = 0; x < bands.width; ++x) {
      bands.rgba.push_back(static_cast<std::uint8_t>(x * 5));
      bands.rgba.push_back(static_cast<std::uint8_t>(y * 10));
      bands.rgba.push_back(static_cast<std::uint8_t>(128 + (x / 8) * 16));
      bands.rgba.push_back(255);
    }
  }
  ASSERT_TRUE(WriteRgbaPng(path, bands));
}

// A 64 x 32 8-bit PCX picture with a palette of its own (a grey ramp, dark
// to light from left to right), in the current directory.
void WriteRampPcx(const std::string& path) {
  std::uint8_t palette[256][3];
  for (int i = 0; i < 256; ++i) {
    palette[i][0] = palette[i][1] = palette[i][2] = static_cast<std::uint8_t>(i);
  }
  std::vector<std::uint8_t> indexes;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) indexes.push_back(static_cast<std::uint8_t>(x * 4));
  }
  ASSERT_TRUE(SavePcxFile(path, MakePcx8(64, 32, indexes.data(), palette)));
}

struct GoldenCase {
  const char* name;  // golden/<name>.png
  std::vector<std::string> arguments;
  std::string input;  // standard input
};

class HantextTest : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

TEST_F(HantextTest, PicturesMatchTheGoldenOnes) {
  WriteBandsPng("bands.png");
  WriteRampPcx("ramp.pcx");
  const GoldenCase cases[] = {
      {"plain", {"한글 ABC"}, ""},
      {"colours_scale_margin",
       {"--fg", "#ffffff", "--bg", "#000080", "--scale", "3", "--margin", "2", "가a"},
       ""},
      {"transparent", {"--bg", "transparent", "--fg", "#c00000", "투명"}, ""},
      {"centred", {"--width", "64", "--centre", "--margin", "1", "가나다라마바 ABCDEFG"}, ""},
      // Two lines; the final line breaks of the input are not a third.
      {"standard_input", {"--margin=1"}, "첫째 줄\r\nline 2\n\n"},
      {"over_png", {"--background", "bands.png", "--margin", "4", "가 A"}, ""},
      {"opaque_over_png", {"--background", "bands.png", "--bg", "#ffff00", "가"}, ""},
      {"centred_over_pcx",
       {"--background", "ramp.pcx", "--centre", "--fg", "#c00000", "가나 AB"},
       ""},
  };
  const bool update = std::getenv("HAN_UPDATE_GOLDEN") != nullptr;
  for (const GoldenCase& golden : cases) {
    SCOPED_TRACE(golden.name);
    std::vector<std::string> arguments = WithData(golden.arguments);
    arguments.insert(arguments.begin(), {"-o", "out.png"});
    const CliRun run = RunCli(HANTEXT_PATH, arguments, golden.input);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    RgbaPicture actual;
    ASSERT_TRUE(ReadRgbaPng("out.png", &actual));
    EXPECT_EQ(run.output, "out.png: " + std::to_string(actual.width) + " x " +
                              std::to_string(actual.height) + " pixels\n");
    const std::string path = std::string(HAN_GOLDEN_DIR) + "/" + golden.name + ".png";
    if (update) {
      ASSERT_TRUE(WriteRgbaPng(path, actual));
    }
    RgbaPicture expected;
    ASSERT_TRUE(ReadRgbaPng(path, &expected)) << "no golden picture " << path;
    EXPECT_EQ(ComparePictures(expected, actual), "");
  }
}

TEST_F(HantextTest, PictureIsTheTextsSizePlusMarginsTimesTheScale) {
  struct SizeCase {
    std::vector<std::string> arguments;
    int width;
    int height;
  };
  const SizeCase cases[] = {
      {{"한글 ABC"}, 64, 16},                             // 2 syllables, 4 single bytes
      {{"한글", "ABC"}, 64, 16},                          // words joined by a space
      {{"--margin", "3", "가"}, 22, 22},                  //
      {{"--scale", "2", "--margin", "1", "ab"}, 36, 36},  // (16 + 2) x 2, (16 + 2) x 2
      {{"--", "-5"}, 16, 16},                             // "--" ends the options
      {{"a\nbcd\n가"}, 24, 48},                           // widest line, three lines
      {{"--width", "100", "--centre", "--margin", "2", "ab"}, 104, 20},
      // Over a picture the picture's size counts, whatever the text's.
      {{"--background", "ramp.pcx", "--scale", "2", "긴 글이 그림보다 넓다"}, 128, 64},
  };
  WriteRampPcx("ramp.pcx");
  for (const SizeCase& size : cases) {
    std::vector<std::string> arguments = WithData(size.arguments);
    arguments.insert(arguments.begin(), {"-o", "out.png"});
    SCOPED_TRACE(arguments.back());
    const CliRun run = RunCli(HANTEXT_PATH, arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    RgbaPicture picture;
    ASSERT_TRUE(ReadRgbaPng("out.png", &picture));
    EXPECT_EQ(picture.width, size.width);
    EXPECT_EQ(picture.height, size.height);
  }
}

// Text from standard input with CR LF line breaks, as a Windows editor writes
// it: each CR LF is one line break (no CR is drawn as a blank cell), and the
// final ones are no lines of their own.
TEST_F(HantextTest, StandardInputWithCrLfLineBreaks) {
  struct Case {
    std::string input;
    int width, height;
  } const cases[] = {
      {"\xEA\xB0\x80\r\nAB\r\n", 16, 32},  // 가, AB
      {"A\r\n\r\nBCD\r\n\r\n", 24, 48},    // a blank line between, two final breaks
      {"AB\r\nC", 16, 32},                 // no final break
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun run = RunCli(HANTEXT_PATH, WithData({"-o", "out.png"}), c.input);
    ASSERT_EQ(run.status, 0) << run.errors;
    RgbaPicture picture;
    ASSERT_TRUE(ReadRgbaPng("out.png", &picture));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
  }
}

// The installed glyph packs draw symbols, Hanja and jamo at their own widths; a text
// that is not UTF-8 is still drawn (U+FFFD for each bad sequence) with one line on
// standard error naming the first bad byte, and status 0.
TEST_F(HantextTest, GlyphPacksAndMalformedUtf8) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    int width;
    const char* says;  // on standard error, "" for nothing
  };
  const Case cases[] = {
      {{"※漢ㅠ"}, "", 8 + 16 + 16, ""},               // Unifont: ※ 8 wide, 漢 and ㅠ 16
      {{"--no-packs", "※漢ㅠ"}, "", 8 + 8 + 16, ""},  // without: '?' '?' and a composed ㅠ
      {{},
       "ab\xFF\xFE"
       "cd",
       8 * 6,
       "not valid UTF-8 (byte 2)"},  // two U+FFFD, 8 wide each
      {{},
       "\xEF\xBB\xBF"
       "A",
       8,
       ""},  // a byte-order mark draws nothing
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = WithData(c.arguments);
    arguments.insert(arguments.begin(), {"-o", "out.png"});
    SCOPED_TRACE(c.input.empty() ? arguments.back() : c.input);
    const CliRun run = RunCli(HANTEXT_PATH, arguments, c.input);
    ASSERT_EQ(run.status, 0) << run.errors;
    RgbaPicture picture;
    ASSERT_TRUE(ReadRgbaPng("out.png", &picture));
    EXPECT_EQ(picture.width, c.width);
    if (*c.says == 0) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
      EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    }
  }
}

TEST_F(HantextTest, FontFileAndDataDirectoryChooseTheFiles) {
  // The same fonts under other names, found in the current directory, draw
  // the same picture as the default pair from the data directory.
  WriteFile("my.han", ReadFile(RunDir() + "/Han.Fnt"));
  WriteFile("my.eng", ReadFile(RunDir() + "/Eng.Fnt"));
  WriteFile("Code.Dat", ReadFile(RunDir() + "/Code.Dat"));
  const CliRun own =
      RunCli(HANTEXT_PATH, {"--font-file", "my.han,my.eng", "-o", "own.png", "한글 ABC"});
  ASSERT_EQ(own.status, 0) << own.errors;
  const CliRun plain = RunCli(HANTEXT_PATH, WithData({"-o", "plain.png", "한글 ABC"}));
  ASSERT_EQ(plain.status, 0) << plain.errors;
  RgbaPicture a;
  RgbaPicture b;
  ASSERT_TRUE(ReadRgbaPng("own.png", &a));
  ASSERT_TRUE(ReadRgbaPng("plain.png", &b));
  EXPECT_EQ(ComparePictures(b, a), "");
}

TEST_F(HantextTest, HelpAndVersion) {
  const CliRun help = RunCli(HANTEXT_PATH, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("usage: hantext", 0), 0u) << help.output;
  const CliRun version = RunCli(HANTEXT_PATH, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("hantext ") + HANBITMAP_VERSION + "\n");
}

struct FailureCase {
  std::vector<std::string> arguments;  // after --data and before the text
  int status;
  const char* says;  // part of the line on standard error
  std::string input = "";
};

TEST_F(HantextTest, EveryFailureIsOneLineAndWritesNothing) {
  WriteFile("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture");
  WriteFile("broken.pcx", "no picture either");
  const std::string longText(4000, 'x');  // 32000 x 16 pixels, times 16: too large
  const FailureCase cases[] = {
      // The command line.
      {{"text"}, 2, "no output file: give -o FILE"},
      {{"-o"}, 2, "-o needs a value"},
      {{"-o", "out.png", "--frobnicate", "x"}, 2, "unknown option --frobnicate"},
      {{"-o", "out.png", "--help=yes", "x"}, 2, "--help takes no value"},
      {{"-o", "out.png", "--scale", "0", "x"},
       2,
       "--scale needs a whole number from 1 to 16, got '0'"},
      {{"-o", "out.png", "--scale", "17", "x"}, 2, "got '17'"},
      {{"-o", "out.png", "--scale=2x", "x"}, 2, "got '2x'"},
      {{"-o", "out.png", "--margin", "-1", "x"}, 2, "--margin needs a whole number from 0 to 1024"},
      {{"-o", "out.png", "--margin", "99999999999", "x"}, 2, "--margin needs"},
      {{"-o", "out.png", "--fg", "red", "x"}, 2, "--fg needs #rrggbb, got 'red'"},
      {{"-o", "out.png", "--bg", "#12345g", "x"}, 2, "--bg needs #rrggbb or transparent"},
      {{"-o", "out.png", "--font-file", "Han.Fnt", "x"}, 2, "--font-file needs HAN,ENG"},
      {{"-o", "out.png", "--font-file", ",Eng.Fnt", "x"}, 2, "--font-file needs HAN,ENG"},
      {{"-o", "out.png", "--width", "31", "--centre", "x"},
       2,
       "--width needs a whole number from 32"},
      {{"-o", "out.png", "--width", "64", "x"}, 2, "--width needs --centre"},
      {{"-o", "out.png", "--centre", "x"}, 2, "--centre needs --width PX or --background"},
      {{"-o", "out.png", "--width", "64", "--centre", "--background", "bands.png", "x"},
       2,
       "--width and --background both set the width"},
      // The work.
      {{"-o", "out.png", ""}, 1, "no text to draw"},
      {{"-o", "out.png"}, 1, "no text to draw", "\n\n"},
      {{"-o", "out.png", "--font-file", "missing.fnt,Eng.Fnt", "x"}, 1, "missing.fnt"},
      {{"-o", "out.png", "--background", "nothing.png", "x"}, 1, "nothing.png: No such file"},
      {{"-o", "out.png", "--background", "broken.png", "x"}, 1, "broken.png"},
      {{"-o", "out.png", "--background", "broken.pcx", "x"}, 1, "broken.pcx"},
      {{"-o", "no-such-folder/out.png", "x"}, 1, "no-such-folder/out.png"},
      {{"-o", "out.png", "--scale", "16", longText}, 1, "cannot make a picture of 512000 x 256"},
  };
  for (const FailureCase& failure : cases) {
    std::vector<std::string> arguments = WithData(failure.arguments);
    std::string shown;
    for (const std::string& argument : failure.arguments) shown += argument.substr(0, 20) + " ";
    SCOPED_TRACE(shown);
    const CliRun run = RunCli(HANTEXT_PATH, arguments, failure.input);
    EXPECT_EQ(run.status, failure.status);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.rfind("hantext: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(failure.says), std::string::npos) << run.errors;
    ASSERT_FALSE(run.errors.empty());
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "more than one line: " << run.errors;
    EXPECT_FALSE(FileExists("out.png"));
  }
}

TEST_F(HantextTest, MissingDataFilesNameTheFolderLookedIn) {
  const CliRun run = RunCli(HANTEXT_PATH, {"--data", dir_.path() + "/empty", "-o", "out.png", "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find(dir_.path() + "/empty/"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
}

}  // namespace
