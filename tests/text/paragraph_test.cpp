// Centred paragraphs drawn on real image controls: where each line lands, found
// from the ink on the control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/text/text_fixture.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct WantLine {
  int y, x;
  int columns;  // ink columns: one a letter, two a syllable
};

struct LayoutCase {
  const char* name;
  int width, height;
  std::string text;
  std::vector<WantLine> lines;
};

std::vector<WantLine> EightyLines() {
  std::vector<WantLine> lines;
  for (int k = 0; k < 80; ++k) lines.push_back({2 + 16 * k, 12, 1});
  return lines;
}

TEST(DrawHanParagraph, LaysOutAndCentresLines) {
  OpenFonts fonts;
  const std::string syllable = "\x88\x61";
  const LayoutCase cases[] = {
      {"empty", 96, 64, "", {}},
      {"twenty letters", 96, 64, "ABCDEFGHIJKLMNOPQRST", {{9, 12, 9}, {25, 12, 9}, {41, 40, 2}}},
      {"ten syllables", 96, 64, Repeat(syllable, 10), {{9, 8, 10}, {25, 8, 10}}},
      {"eighteen letters", 96, 64, std::string(18, 'A'), {{17, 12, 9}, {33, 12, 9}}},
      {"blank at a line start", 96, 64, "ABCDEFGHI JKLMNOPQ", {{17, 12, 9}, {33, 16, 8}}},
      {"blanks at both ends", 96, 64, "  AB  ", {{25, 40, 2}}},
      // A line of blanks keeps its row and the lines after it are still drawn.
      {"blank line", 96, 64, "ABCDEFGHI" + std::string(9, ' ') + "JKL", {{9, 12, 9}, {41, 36, 3}}},
      // Only bytes 0..254 are laid out; the line under way there is drawn.
      {"past byte 254",
       824,
       100,
       std::string(300, 'A'),
       {{27, 12, 100}, {43, 12, 100}, {59, 192, 55}}},
      {"narrower than 32 pixels", 31, 64, "ABC", {}},
      {"one cell wide", 8, 64, "ABC", {}},
      // 254 letters and a syllable at bytes 254 and 255: one line of 256 bytes.
      {"very wide",
       4096,
       32,
       std::string(254, 'A') + syllable + std::string(44, 'B'),
       {{9, 1024, 256}}},
      {"eighty lines at most", 32, 1602, std::string(100, 'A'), EightyLines()},
      // Odd sizes: the centring halves round down, (97 - 16) / 2 = 40 and
      // (65 - 16) / 2 + 1 = 25, lines of nine cells on 99 pixels at 13 and 41.
      {"odd width and height", 97, 65, "AB", {{25, 40, 2}}},
      {"odd width, three lines",
       99,
       63,
       "ABCDEFGHIJKLMNOPQRST",
       {{8, 13, 9}, {24, 13, 9}, {40, 41, 2}}},
      {"odd width, syllables", 101, 65, Repeat(syllable, 10), {{9, 10, 10}, {25, 10, 10}}},
  };
  for (const LayoutCase& c : cases) {
    Control control(c.width, c.height);
    DrawHanParagraph(control.get(), c.text.c_str());
    const std::vector<FoundLine> found = FindLines(control);
    ASSERT_EQ(found.size(), c.lines.size()) << c.name;
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].y, c.lines[k].y) << c.name << " line " << k;
      EXPECT_EQ(found[k].columns.front(), c.lines[k].x) << c.name << " line " << k;
      EXPECT_EQ(found[k].columns.size(), static_cast<std::size_t>(c.lines[k].columns))
          << c.name << " line " << k;
    }
  }
}

TEST(DrawHanParagraph, LoneLeadByteEndsTheText) {
  OpenFonts fonts;
  Control control(96, 64);
  // Exactly four bytes: the lead byte is drawn as (lead, 0), the single-byte
  // code 176, whatever that shows, and nothing past the terminator is read.
  std::unique_ptr<char[]> text(new char[4]{'A', 'B', '\xB0', '\0'});
  DrawHanParagraph(control.get(), text.get());
  const std::vector<FoundLine> found = FindLines(control);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].y, 25);
  // Three bytes wide, centred: A at 36, B at 44, the lead byte's cell at 52.
  ASSERT_GE(found[0].columns.size(), 2u);
  EXPECT_EQ(found[0].columns[0], 36);
  EXPECT_EQ(found[0].columns[1], 44);
  EXPECT_LT(found[0].columns.back(), 60);
}

TEST(DrawHanParagraph, NullArgumentsDrawNothing) {
  OpenFonts fonts;
  Control control(96, 64);
  DrawHanParagraph(control.get(), nullptr);
  DrawHanParagraph(nullptr, "ABC");
  EXPECT_TRUE(control.Marked().empty());
}

TEST(DrawHanParagraph, BannerIsOneCentredLine) {
  OpenFonts fonts(/*realData=*/true);
  ASSERT_EQ(fonts.opened(), 1);
  // The library reads Code.Dat once a process, at its first start: after a test
  // of this program that started it on the synthetic table (all of them run in
  // one process), the KS half has no real table to convert by.
  if (KsToJohab("\xB0\xA2") != "\x88\x62")
    GTEST_SKIP() << "an earlier test of this process loaded the synthetic code table";
  const std::string banner = "한글라이브러리 테스트 버젼입니다. 엔터키를 누르세요.";
  const std::string ks = Cp949(banner);
  ASSERT_EQ(ks.size(), 52u);

  Control converted(608, 416);
  SetHanConvert(1);
  DrawHanParagraph(converted.get(), ks.c_str());
  SetHanConvert(0);
  const std::vector<std::pair<int, int>> ink = converted.Marked();
  const Box box = BoundingBox(ink);
  ASSERT_FALSE(box.empty());
  // The line's 52 cells span x 96..511 and its row y 201..216.
  EXPECT_GE(box.left, 96);
  EXPECT_LT(box.left, 96 + 8);
  EXPECT_LE(box.right, 511);
  EXPECT_GE(box.right, 511 - 16);
  EXPECT_GE(box.top, 201);
  EXPECT_LE(box.bottom, 216);

  // The same text given in Johab, without conversion, draws the same pixels.
  Control johab(608, 416);
  DrawHanParagraph(johab.get(), Utf8ToJohab(banner.c_str()).c_str());
  EXPECT_EQ(johab.Marked(), ink);
}

TEST(TrimSpaces, RemovesBlanksAtBothEnds) {
  const std::string longText = std::string(300, 'x');
  const struct {
    std::string in, want;
  } cases[] = {
      {"  A B  ", "A B"},
      {"   ", ""},
      {"", ""},
      {"\tA \t", "\tA \t"},  // only byte 32 is a blank
      {" \xB0\xA1 ", "\xB0\xA1"},
      {"  " + longText + " x ", longText + " x"},  // whole, whatever its length
  };
  for (const auto& c : cases) EXPECT_EQ(TrimSpaces(c.in.c_str()), c.want) << "[" << c.in << "]";
  EXPECT_EQ(TrimSpaces(nullptr), "");
}

}  // namespace
