// The BDF and PCF readers: a hand-made BDF font, the same font made PCF by Debian's
// bdftopcf in each bit order, byte order and scan unit, gzip-compressed, and cut short.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"
#include "tools/bitmap_font.h"

namespace {

// Two glyphs of odd widths (so that rows carry padding bits), one below the
// baseline, one glyph outside the encoding, padding digits after a row, CR LF ends.
const char kBdf[] =
    "STARTFONT 2.1\r\n"
    "FONT -test-fixture-medium-r-normal--16-160-75-75-c-160-ISO10646-1\r\n"
    "SIZE 16 75 75\r\n"
    "FONTBOUNDINGBOX 16 16 0 -2\r\n"
    "STARTPROPERTIES 4\r\n"
    "FONT_ASCENT 14\r\n"
    "FONT_DESCENT 2\r\n"
    "CHARSET_REGISTRY \"ISO10646\"\r\n"
    "CHARSET_ENCODING \"1\"\r\n"
    "ENDPROPERTIES\r\n"
    "CHARS 3\r\n"
    "STARTCHAR ga\r\n"
    "ENCODING 44032\r\n"
    "SWIDTH 1000 0\r\n"
    "DWIDTH 16 0\r\n"
    "BBX 11 3 2 -1\r\n"
    "BITMAP\r\n"
    "FFE0\r\n"
    "80200000\r\n"
    "A0A0\r\n"
    "ENDCHAR\r\n"
    "STARTCHAR unencoded\r\n"
    "ENCODING -1\r\n"
    "SWIDTH 1000 0\r\n"
    "DWIDTH 16 0\r\n"
    "BBX 1 1 0 0\r\n"
    "BITMAP\r\n"
    "80\r\n"
    "ENDCHAR\r\n"
    "STARTCHAR A\r\n"
    "ENCODING 65\r\n"
    "SWIDTH 500 0\r\n"
    "DWIDTH 8 0\r\n"
    "BBX 5 2 1 10\r\n"
    "BITMAP\r\n"
    "F8\r\n"
    "50\r\n"
    "ENDCHAR\r\n"
    "ENDFONT\r\n";

// The glyph as text, "#" for ink, rows joined by "/".
std::string Picture(const FontGlyph& g) {
  std::string text;
  for (int y = 0; y < g.height; ++y) {
    if (y) text += '/';
    for (int x = 0; x < g.width; ++x) text += GlyphInk(g, x, y) ? '#' : '.';
  }
  return text;
}

void ExpectFixture(const BitmapFont& font) {
  EXPECT_EQ(font.ascent, 14);
  EXPECT_EQ(font.descent, 2);
  EXPECT_EQ(font.registry, "ISO10646");
  EXPECT_EQ(font.encoding, "1");
  ASSERT_EQ(font.glyphs.size(), 2u);  // the unencoded glyph is left out
  const FontGlyph* a = FindGlyph(font, 65);
  const FontGlyph* ga = FindGlyph(font, 0xAC00);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(ga, nullptr);
  EXPECT_EQ(FindGlyph(font, 66), nullptr);
  EXPECT_EQ(a->advance, 8);
  EXPECT_EQ(ga->advance, 16);
  EXPECT_EQ(a->width, 5);
  EXPECT_EQ(a->height, 2);
  EXPECT_EQ(a->xOffset, 1);
  EXPECT_EQ(a->yOffset, 10);
  EXPECT_EQ(ga->xOffset, 2);
  EXPECT_EQ(ga->yOffset, -1);
  EXPECT_EQ(Picture(*a), "#####/.#.#.");
  EXPECT_EQ(Picture(*ga), "###########/#.........#/#.#.....#.#");
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "fontreader_" + name;
}

TEST(FontReaderTest, ReadsTheHandMadeBdf) {
  BitmapFont font;
  ASSERT_TRUE(ParseBdfFont(kBdf, "fixture.bdf", font));
  ExpectFixture(font);
  // A file read from disk, whatever its name, comes out the same.
  const std::string path = TempPath("fixture.font");
  WriteFile(path, kBdf);
  BitmapFont fromFile;
  ASSERT_TRUE(ReadBitmapFont(path, fromFile));
  ExpectFixture(fromFile);
}

TEST(FontReaderTest, ReadsWhatBdftopcfMakesInEveryLayout) {
  ASSERT_NE(std::string(HAN_BDFTOPCF), "") << "bdftopcf (xfonts-utils) is not installed";
  const std::string bdf = TempPath("layout.bdf");
  WriteFile(bdf, kBdf);
  // Bit order, byte order, row padding and scan unit: each reordering of the rows
  // that the format allows. (Padding to 8 bytes is left out: this bdftopcf writes
  // the rows of such a font blank.)
  const char* layouts[] = {"", "-l -L", "-m -L -u4", "-l -M -u2", "-m -M -p2 -u4", "-l -L -p1 -u1"};
  for (const char* layout : layouts) {
    SCOPED_TRACE(layout);
    const std::string pcf = TempPath("layout.pcf");
    const std::string command =
        std::string(HAN_BDFTOPCF) + " " + layout + " -o '" + pcf + "' '" + bdf + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    BitmapFont font;
    ASSERT_TRUE(ReadBitmapFont(pcf, font));
    ExpectFixture(font);
  }
}

TEST(FontReaderTest, ReadsGzipCompressedFonts) {
  const std::string path = TempPath("fixture.bdf.gz");
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(gzwrite(file, kBdf, sizeof kBdf - 1), static_cast<int>(sizeof kBdf - 1));
  gzclose(file);
  BitmapFont font;
  ASSERT_TRUE(ReadBitmapFont(path, font));
  ExpectFixture(font);
}

TEST(FontReaderTest, PcfCutShortAnywhereFailsCleanly) {
  ASSERT_NE(std::string(HAN_BDFTOPCF), "");
  const std::string bdf = TempPath("short.bdf"), pcf = TempPath("short.pcf");
  WriteFile(bdf, kBdf);
  ASSERT_EQ(std::system((std::string(HAN_BDFTOPCF) + " -o '" + pcf + "' '" + bdf + "'").c_str()),
            0);
  const std::string whole = ReadFile(pcf);
  const std::vector<std::uint8_t> bytes(whole.begin(), whole.end());
  BitmapFont font;
  ASSERT_TRUE(ParsePcfFont(bytes, "whole", font));
  // Every shorter file is refused, unless the cut took only tables that a bitmap does
  // not need (widths, glyph names): then it reads as the whole. The sanitizers catch
  // any read past the end.
  long refused = 0;
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + size);
    if (!ParsePcfFont(cut, "cut", font)) {
      ++refused;
      continue;
    }
    SCOPED_TRACE(size);
    ExpectFixture(font);
  }
  EXPECT_GT(refused, static_cast<long>(bytes.size()) * 9 / 10);
  // A table of contents whose every table lies past the end of the file.
  std::vector<std::uint8_t> wild = bytes;
  const std::size_t tables = bytes[4];
  for (std::size_t i = 0; i < tables; ++i) wild[8 + 16 * i + 15] = 0x7F;
  EXPECT_FALSE(ParsePcfFont(wild, "wild", font));
}

TEST(FontReaderTest, MalformedBdfIsRefused) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not BDF", "hello\n"},
      {"row too short",
       "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\nBBX 9 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n"},
      {"bad digit",
       "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\nBBX 8 1 0 0\nBITMAP\nFG\nENDCHAR\nENDFONT\n"},
      {"rows missing", "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\nBBX 8 3 0 0\nBITMAP\nFF\n"},
      {"no bitmap", "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\nBBX 8 1 0 0\nENDCHAR\nENDFONT\n"},
      {"absurd box", "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\nBBX 99999 1 0 0\nBITMAP\nENDCHAR\n"},
      {"negative box", "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\nBBX -1 1 0 0\nBITMAP\nENDCHAR\n"},
      {"bitmap before box", "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\nBITMAP\nENDCHAR\n"},
      {"unended glyph", "STARTFONT 2.1\nSTARTCHAR x\nENCODING 1\n"},
  };
  for (const Case& c : cases) {
    BitmapFont font;
    EXPECT_FALSE(ParseBdfFont(c.text, c.name, font)) << c.name;
  }
}

TEST(FontReaderTest, BdfWithoutAscentTakesTheBoundingBox) {
  BitmapFont font;
  ASSERT_TRUE(ParseBdfFont("STARTFONT 2.1\nFONTBOUNDINGBOX 16 15 0 -3\nENDFONT\n", "box", font));
  EXPECT_EQ(font.ascent, 12);
  EXPECT_EQ(font.descent, 3);
  EXPECT_TRUE(font.glyphs.empty());
}

}  // namespace
