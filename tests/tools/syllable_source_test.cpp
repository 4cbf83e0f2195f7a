// Glyphs into the 16x16 cell, KS X 1001 codes to Unicode, and syllable drawings read
// from hand-made BDF and .hex fixtures.
#include "tools/syllable_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

TEST(SyllableSourceTest, BaselineRowFromAscentAndDescent) {
  struct Case {
    int ascent, descent, row;
  };
  const Case cases[] = {
      {14, 2, 14},               // fills the cell
      {12, 3, 13},               // one spare row, at the top
      {10, 2, 12},               // four spare rows, two above and two below
      {16, 0, 16}, {13, 5, 12},  // two rows too many: one cut at the top, one at the bottom
      {14, 5, 12},               // three too many: two at the top
  };
  for (const Case& c : cases)
    EXPECT_EQ(BaselineRow(c.ascent, c.descent), c.row) << c.ascent << "+" << c.descent;
}

TEST(SyllableSourceTest, PlacesGlyphsAndCountsWhatIsCut) {
  // A 3x3 box of ink; where it lands decides what is cut and at which edge.
  FontGlyph box;
  box.width = box.height = 3;
  box.rows = {0xE0, 0xE0, 0xE0};
  struct Case {
    const char* name;
    int xOffset, yOffset, baselineRow;
    long cut, top, bottom, left, right;
    int firstInkRow, firstInkColumn;  // of the cell, -1: no ink
  };
  const Case cases[] = {
      {"inside", 2, 0, 14, 0, 0, 0, 0, 0, 11, 2},
      {"below the baseline", 0, -2, 14, 0, 0, 0, 0, 0, 13, 0},
      {"one row past the bottom", 0, -3, 14, 3, 0, 3, 0, 0, 14, 0},
      {"one row over the top", 0, 12, 14, 3, 3, 0, 0, 0, 0, 0},
      {"one column left", -1, 0, 14, 3, 0, 0, 3, 0, 11, 0},
      {"two columns right", 15, 0, 14, 6, 0, 0, 0, 6, 11, 15},
      {"corner", -1, 12, 14, 5, 3, 0, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.xOffset = c.xOffset, box.yOffset = c.yOffset;
    std::uint8_t cell[kCellPixels];
    SourceReport report;
    EXPECT_EQ(PlaceGlyph(box, c.baselineRow, cell, report), c.cut);
    EXPECT_EQ(report.cutTop, c.top);
    EXPECT_EQ(report.cutBottom, c.bottom);
    EXPECT_EQ(report.cutLeft, c.left);
    EXPECT_EQ(report.cutRight, c.right);
    int first = -1, ink = 0;
    for (int p = 0; p < kCellPixels; ++p)
      if (cell[p]) ++ink, first = first < 0 ? p : first;
    EXPECT_EQ(ink, 9 - c.cut);
    EXPECT_EQ(first, c.firstInkRow * 16 + c.firstInkColumn);
  }
}

TEST(SyllableSourceTest, MapsKsCodesToUnicode) {
  BitmapFont ks;
  ks.registry = "KSC5601.1987";
  ks.encoding = "0";
  BitmapFont unicode;
  unicode.registry = "ISO10646";
  BitmapFont other;
  other.registry = "JISX0208.1983";
  struct Case {
    const BitmapFont* font;
    unsigned code, unicode;
    bool supported;
  };
  const Case cases[] = {
      {&ks, 0x3021, 0xAC00, true},  // 가, the first syllable
      {&ks, 0x487E, 0xD79D, true},  // 힝, the last
      {&ks, 0xB0A1, 0xAC00, true},  // the same code with the high bits set
      {&ks, 0x2121, 0x3000, true},  // the ideographic space
      {&ks, 0x2020, 0, true},       // outside the code table
      {&ks, 0x7F21, 0, true},           {&ks, 0x12B0A1, 0, true},
      {&unicode, 0xAC01, 0xAC01, true}, {&other, 0x3021, 0, false},
  };
  for (const Case& c : cases) {
    bool supported = false;
    EXPECT_EQ(GlyphUnicode(*c.font, c.code, supported), c.unicode) << std::hex << c.code;
    EXPECT_EQ(supported, c.supported) << std::hex << c.code;
  }
}

// The ink of syllable n as a string of 256 '0' and '1'.
std::string CellOf(const SyllableDrawings& d, int n) {
  std::string text;
  for (int p = 0; p < kCellPixels; ++p)
    text += d.ink[static_cast<std::size_t>(p) * kSyllables + n] ? '1' : '0';
  return text;
}

TEST(SyllableSourceTest, ReadsKsSyllablesFromBdf) {
  // 가 (0x3021) as one dot on the top row and one on the bottom; 0x2121 is no syllable.
  const std::string bdf =
      "STARTFONT 2.1\nSTARTPROPERTIES 4\nFONT_ASCENT 12\nFONT_DESCENT 3\n"
      "CHARSET_REGISTRY \"KSC5601.1987\"\nCHARSET_ENCODING \"0\"\nENDPROPERTIES\n"
      "STARTCHAR space\nENCODING 8481\nDWIDTH 16 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
      "STARTCHAR ga\nENCODING 12321\nDWIDTH 16 0\nBBX 16 16 0 -3\nBITMAP\n"
      "8000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n"
      "0000\n0000\n0000\n0000\n0000\n0000\n0000\n0001\nENDCHAR\nENDFONT\n";
  const std::string path = ::testing::TempDir() + "syllables_ks.bdf";
  WriteFile(path, bdf);
  SyllableDrawings d;
  SourceReport report;
  ASSERT_TRUE(ReadSyllableDrawings(path, d, report));
  EXPECT_EQ(report.syllables, 1);
  EXPECT_EQ(report.baselineRow, 13);
  // 16 rows from 3 below the baseline reach one row above the 15 of the font: the
  // spare row at the top takes it, nothing is cut.
  EXPECT_EQ(report.cutPixels, 0);
  EXPECT_TRUE(d.drawn[0]);
  EXPECT_FALSE(d.drawn[1]);
  EXPECT_EQ(CellOf(d, 0), "1" + std::string(254, '0') + "1");
}

TEST(SyllableSourceTest, ReadsHexSyllablesAndRefusesOtherWidths) {
  const std::string path = ::testing::TempDir() + "syllables.hex";
  WriteFile(path,
            "0041:0000000018242442427E424242420000\n"
            "AC01:" +
                std::string(60, '0') + "8001\n");
  SyllableDrawings d;
  SourceReport report;
  ASSERT_TRUE(ReadSyllableDrawings(path, d, report));
  EXPECT_EQ(report.syllables, 1);
  EXPECT_TRUE(d.drawn[1]);
  EXPECT_EQ(CellOf(d, 1), std::string(240, '0') + "1" + std::string(14, '0') + "1");

  WriteFile(path, "AC00:" + std::string(32, '0') + "\n");
  EXPECT_FALSE(ReadSyllableDrawings(path, d, report));
  WriteFile(path, "0041:" + std::string(32, '0') + "\n");
  EXPECT_FALSE(ReadSyllableDrawings(path, d, report));  // no syllable at all
}

}  // namespace
