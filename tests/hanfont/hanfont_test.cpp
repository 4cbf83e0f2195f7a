// hanfont as a user runs it. make on a hand-made .hex and BDF fixture, and on one
// syllable of a font that draws only some; export read
// back by our BDF reader and taken by Debian's bdftopcf and bdf2psf; the C array compiled and read
// back; the sheet of a patterned font compared pixel by pixel with golden/; compare; and each
// failure one line on standard error with its exit status.
//
// After a deliberate change of the sheet, HAN_UPDATE_GOLDEN=1 rewrites the golden
// picture from what the program draws now; look at it before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/hanbitmap_core.h"
#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"
#include "tools/bitmap_font.h"
#include "tools/jamo_solver.h"

namespace {

// Four syllables whose jamo can all be right at once: 가 and 나 (no final), 각 and
// 낙 (the same final ㄱ of set 0, so their bottom halves agree). As .hex lines.
const std::vector<std::string> kFixtureHex = {
    "AC00:0000001000107F10011001100110011C01100110011001100010001000100000",  // 가
    "AC01:000000107F100110011C011001100110001000001FF800080008000800080000",  // 각
    "B098:0000001000102010201020102010201C2010201020103F900010001000100000",  // 나
    "B099:0000001020102010201C201020103F90001000001FF800080008000800080000",  // 낙
};

std::string FixtureHexText() {
  std::string text = "0041:0000000018242442427E424242420000\n";  // not a syllable: skipped
  for (const std::string& line : kFixtureHex) text += line + "\n";
  return text;
}

// The same four as a BDF font in KS X 1001's encoding.
std::string FixtureBdfText() {
  const unsigned codes[4] = {0x3021, 0x3022, 0x332A, 0x332B};
  std::string text =
      "STARTFONT 2.1\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 14\n"
      "FONT_DESCENT 2\nCHARSET_REGISTRY \"KSC5601.1987\"\nCHARSET_ENCODING \"0\"\nENDPROPERTIES\n"
      "CHARS 4\n";
  for (int i = 0; i < 4; ++i) {
    text += "STARTCHAR c" + std::to_string(i) + "\nENCODING " + std::to_string(codes[i]) +
            "\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n";
    for (int row = 0; row < 16; ++row) text += kFixtureHex[i].substr(5 + row * 4, 4) + "\n";
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// An 11,008-byte font whose glyph g is a frame g % 8 pixels in from the cell's edge,
// with a dot in row g / 16 at column g % 16: every glyph differs and shows where it is.
std::vector<std::uint8_t> PatternedFont() {
  std::vector<std::uint8_t> font(kJamoFontBytes, 0);
  for (int g = 0; g < kJamoGlyphs; ++g) {
    auto set = [&](int x, int y) { font[g * 32 + y * 2 + x / 8] |= 0x80 >> (x % 8); };
    const int in = g % 8;
    for (int i = in; i < 16 - in; ++i) set(i, in), set(i, 15 - in), set(in, i), set(15 - in, i);
    set(g % 16, (g / 16) % 16);
  }
  return font;
}

bool OneErrorLine(const CliRun& run) {
  return run.errors.rfind("hanfont: ", 0) == 0 && run.errors.find('\n') == run.errors.size() - 1;
}

class HanfontTest : public ::testing::Test {
 protected:
  ScopedTempDir dir;  // the current directory while the test runs
};

TEST_F(HanfontTest, MakesFontsFromHexAndBdfFixtures) {
  WriteFile("fixture.hex", FixtureHexText());
  WriteFile("fixture.bdf", FixtureBdfText());
  for (const char* source : {"fixture.hex", "fixture.bdf"}) {
    SCOPED_TRACE(source);
    const CliRun made = RunCli(HANFONT_PATH, {"make", "--from", source, "-o", "Made.Fnt"});
    ASSERT_EQ(made.status, 0) << made.errors;
    EXPECT_NE(made.output.find("4 of 4 syllables of " + std::string(source) +
                               " composed exactly (100.0%), 0 of 1024 pixels wrong"),
              std::string::npos)
        << made.output;
    EXPECT_EQ(ReadFile("Made.Fnt").size(), static_cast<std::size_t>(kJamoFontBytes));
    // The font's own export gives back the fixture's four syllables exactly.
    const CliRun exported = RunCli(HANFONT_PATH, {"export", "Made.Fnt", "--hex", "-o", "made.hex"});
    ASSERT_EQ(exported.status, 0) << exported.errors;
    const std::string hex = ReadFile("made.hex");
    for (const std::string& line : kFixtureHex)
      EXPECT_NE(hex.find(line + "\n"), std::string::npos) << line;
  }
}

// From a font that draws only some syllables, make mends the fit as the project's own
// faces are made: from 동 alone the split would give the whole syllable to the initial
// (every ㄷ of that set would then draw ㅗ and ㅇ under it); mended, the bar and stub are
// the vowel's and the ㅇ under them the final's.
TEST_F(HanfontTest, MakeFromASparseSourceGivesEachJamoItsOwnStrokes) {
  WriteFile("dong.hex", "B3D9:00001FFC100010000FFC008000803FFE0000000007F0180C1004180C07F00000\n");
  const CliRun made = RunCli(HANFONT_PATH, {"make", "--from", "dong.hex", "-o", "Made.Fnt"});
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_NE(made.output.find("1 of 1 syllables of dong.hex composed exactly"), std::string::npos)
      << made.output;
  const std::string font = ReadFile("Made.Fnt");
  ASSERT_EQ(font.size(), static_cast<std::size_t>(kJamoFontBytes));
  int glyphs[3];
  SyllableJamoGlyphs(0xB3D9 - kFirstSyllable, glyphs[0], glyphs[1], glyphs[2]);
  // The rows in which each glyph has ink, a bit a row.
  auto inkRows = [&](int g) {
    unsigned rows = 0;
    for (int row = 0; row < 16; ++row)
      if (font[g * 32 + 2 * row] || font[g * 32 + 2 * row + 1]) rows |= 1u << row;
    return rows;
  };
  EXPECT_EQ(inkRows(glyphs[0]), 0x001Eu);  // ㄷ: rows 1..4
  EXPECT_EQ(inkRows(glyphs[1]), 0x00E0u);  // ㅗ: the stub in rows 5 and 6, the bar in 7
  EXPECT_EQ(inkRows(glyphs[2]), 0x7C00u);  // ㅇ: rows 10..14
}

TEST_F(HanfontTest, ExportedBdfReadsBackThroughOurReaderAndBdftopcf) {
  const std::string han = RunDir() + "/Batang.Fnt", eng = RunDir() + "/Eng.Fnt";
  const CliRun run = RunCli(HANFONT_PATH, {"export", han, "--eng", eng, "-o", "batang.bdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "batang.bdf: 11318 glyphs (BDF)\n");
  const std::string bdf = ReadFile("batang.bdf");
  // The notice beside the font travels with it.
  EXPECT_NE(bdf.find("COMMENT Copyright: 1986-2002 Kim Jeong-Hwan\n"), std::string::npos);

  BitmapFont font;
  ASSERT_TRUE(ParseBdfFont(bdf, "batang.bdf", font));
  ASSERT_EQ(font.glyphs.size(), 95u + 51u + 11172u);
  EXPECT_EQ(font.registry, "ISO10646");
  const std::string hanBytes = ReadFile(han), engBytes = ReadFile(eng);
  // Syllables as the OR of their jamo at offsets of the file worked out by hand from
  // the 8x4x4 rules (initials at (set * 19 + number - 1) * 32, vowels at 4864 + (set *
  // 21 + number - 1) * 32, finals at 7552 + (set * 27 + number - 1) * 32), -1 for none.
  // 카 and 하 are the initials that set the vowel apart without a final.
  const struct {
    unsigned code;
    int offsets[3];
  } syllables[] = {
      {0xAC00, {0, 4864, -1}},       // 가: ㄱ set 0, ㅏ set 0
      {0xAC01, {3040, 6208, 7552}},  // 각: ㄱ set 5, ㅏ set 2, ㄱ set 0
      {0xCE74, {480, 5536, -1}},     // 카: ㅋ set 0, ㅏ set 1
      {0xD558, {576, 4864, -1}},     // 하: ㅎ set 0, ㅏ set 0
      {0xC6D0, {4608, 7328, 8512}},  // 원: ㅇ set 7, ㅝ set 3, ㄴ set 1
      {0xBDC1, {4480, 7360, 9536}},  // 뷁: ㅂ set 7, ㅞ set 3, ㄺ set 2
      {0xD7A3, {3616, 7520, 9248}},  // 힣: ㅎ set 5, ㅣ set 3, ㅎ set 1
  };
  for (const auto& s : syllables) {
    std::vector<std::uint8_t> want(32, 0);
    for (const int at : s.offsets)
      for (int i = 0; at >= 0 && i < 32; ++i)
        want[i] |= static_cast<std::uint8_t>(hanBytes[at + i]);
    const FontGlyph* g = FindGlyph(font, s.code);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rows, want) << std::hex << s.code;
  }
  // And every syllable: the FNV-1a digest of all 11172 glyphs' rows in code order, taken
  // once from this export of Batang.Fnt after the glyphs above were held against the
  // file by hand. It changes with the font file; look at the new sheet before taking it.
  std::uint64_t digest = 0xCBF29CE484222325u;
  for (int n = 0; n < kSyllables; ++n) {
    const FontGlyph* g = FindGlyph(font, kFirstSyllable + n);
    ASSERT_NE(g, nullptr);
    for (const std::uint8_t byte : g->rows) digest = (digest ^ byte) * 0x100000001B3u;
  }
  EXPECT_EQ(digest, 0xACF4B91FC41439DCu);
  const FontGlyph* a = FindGlyph(font, 'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rows, Bytes(engBytes.substr(('A' - 32) * 16, 16)));
  // ㄱ as the initial of set 0, ㄳ (only ever a final) as the final of set 0, ㅏ.
  const struct {
    unsigned code;
    int glyph;
  } jamo[] = {{0x3131, 0}, {0x3133, kFirstFinalGlyph + 2}, {0x314F, kFirstVowelGlyph}};
  for (const auto& j : jamo) {
    const FontGlyph* g = FindGlyph(font, j.code);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rows, Bytes(hanBytes.substr(j.glyph * 32, 32))) << std::hex << j.code;
  }

  // Debian's bdftopcf takes it without a word, and our PCF reader reads the same.
  ASSERT_NE(std::string(HAN_BDFTOPCF), "") << "bdftopcf (xfonts-utils) is not installed";
  const CliRun pcf = RunCli(HAN_BDFTOPCF, {"-o", "batang.pcf", "batang.bdf"});
  EXPECT_EQ(pcf.status, 0);
  EXPECT_EQ(pcf.errors, "");
  // Debian's bdf2psf makes a framebuffer console font of it: 16 pixels wide.
  ASSERT_NE(std::string(HAN_BDF2PSF), "") << "bdf2psf is not installed";
  WriteFile("hangul.set", "U+AC00\nU+AC01\nU+D7A3\nU+3131\n");
  const CliRun psf =
      RunCli(HAN_BDF2PSF, {"--fb", "batang.bdf", "/usr/share/bdf2psf/standard.equivalents",
                           "/usr/share/bdf2psf/ascii.set+hangul.set", "512", "batang.psf"});
  EXPECT_EQ(psf.status, 0) << psf.errors;
  EXPECT_EQ(psf.errors, "");
  const std::string console = ReadFile("batang.psf");
  ASSERT_GE(console.size(), 32u);
  EXPECT_EQ(console.substr(0, 4), "\x72\xB5\x4A\x86");     // PSF2
  EXPECT_EQ(static_cast<unsigned char>(console[28]), 16);  // width, little-endian

  BitmapFont fromPcf;
  ASSERT_TRUE(ReadBitmapFont("batang.pcf", fromPcf));
  ASSERT_EQ(fromPcf.glyphs.size(), font.glyphs.size());
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    ASSERT_EQ(fromPcf.glyphs[i].code, font.glyphs[i].code);
    ASSERT_EQ(fromPcf.glyphs[i].rows, font.glyphs[i].rows) << std::hex << font.glyphs[i].code;
  }
}

TEST_F(HanfontTest, CArrayCompilesAndHoldsTheFileWithItsNotice) {
  const std::string han = RunDir() + "/Gulim.Fnt";
  const CliRun run =
      RunCli(HANFONT_PATH, {"export", han, "--c-array", "gulim_font", "-o", "gulim.c"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string source = ReadFile("gulim.c");
  EXPECT_NE(source.find("const uint8_t gulim_font[11008] = {"), std::string::npos);
  EXPECT_NE(source.find(" * Copyright: 1986-2002 Kim Jeong-Hwan"), std::string::npos);
  EXPECT_EQ(source.find("debian/*"), std::string::npos);  // no "/*" inside the comment
  // The bytes, read back from the text.
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = source.find('{'); (at = source.find("0x", at)) != std::string::npos;
       at += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(source.substr(at, 4), nullptr, 16)));
  EXPECT_EQ(bytes, Bytes(ReadFile(han)));
  // A C compiler takes it without a warning.
  const CliRun cc = RunCli(HAN_C_COMPILER, {"-std=c99", "-Wall", "-Wextra", "-Werror", "-c",
                                            "gulim.c", "-o", "gulim.o"});
  EXPECT_EQ(cc.status, 0) << cc.errors;
}

// A pack of exactly the characters chosen, from a .hex and from a BDF, read back by
// the core's reader; and the same as a C array with its notice.
TEST_F(HanfontTest, PackHoldsTheChosenCharactersThatTheFontDraws) {
  WriteFile("fixture.hex", FixtureHexText());
  WriteFile("fixture.hex.Copyright", "Fixture notice /* with a comment */\n");
  WriteFile("text.txt", "A\xEA\xB0\x81 \xEA\xB0\x81\n\xFF");  // A, 각, a blank, 각 again, junk
  const CliRun run = RunCli(HANFONT_PATH, {"pack", "--from", "fixture.hex", "--text", "text.txt",
                                           "--range", "B098-B099", "-o", "out.Pack"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("1 bytes are not UTF-8"), std::string::npos) << run.errors;
  EXPECT_NE(run.output.find("4 glyphs"), std::string::npos) << run.output;  // the blank: none
  EXPECT_EQ(ReadFile("out.Pack.Copyright"), ReadFile("fixture.hex.Copyright"));
  const std::string pack = ReadFile("out.Pack");
  const auto* data = reinterpret_cast<const std::uint8_t*>(pack.data());
  ASSERT_EQ(han_core_pack_check(data, static_cast<std::uint32_t>(pack.size())), 4u);
  const std::uint8_t* rows = nullptr;
  EXPECT_EQ(han_core_pack_glyph(data, 0x41, &rows), 8);
  EXPECT_EQ(rows[4], 0x18);
  EXPECT_EQ(han_core_pack_glyph(data, 0xAC00, &rows), 0);  // not chosen
  for (const unsigned c : {0xAC01u, 0xB098u, 0xB099u}) {
    ASSERT_EQ(han_core_pack_glyph(data, c, &rows), 16);
    const std::string& hex = kFixtureHex[c == 0xAC01 ? 1 : c == 0xB098 ? 2 : 3];
    for (int b = 0; b < 32; ++b)
      EXPECT_EQ(rows[b], std::stoul(hex.substr(5 + 2 * b, 2), nullptr, 16)) << std::hex << c;
  }
  // The BDF (KS X 1001) gives the same glyphs, placed in the cell by its ascent.
  WriteFile("fixture.bdf", FixtureBdfText());
  ASSERT_EQ(
      RunCli(HANFONT_PATH, {"pack", "--from", "fixture.bdf", "--ksx1001", "-o", "bdf.Pack"}).status,
      0);
  const std::string fromBdf = ReadFile("bdf.Pack");
  const auto* bdf = reinterpret_cast<const std::uint8_t*>(fromBdf.data());
  ASSERT_EQ(han_core_pack_check(bdf, static_cast<std::uint32_t>(fromBdf.size())), 4u);
  const std::uint8_t* bdfRows = nullptr;
  ASSERT_EQ(han_core_pack_glyph(bdf, 0xB098, &bdfRows), 16);
  ASSERT_EQ(han_core_pack_glyph(data, 0xB098, &rows), 16);
  EXPECT_EQ(std::vector<std::uint8_t>(bdfRows, bdfRows + 32),
            std::vector<std::uint8_t>(rows, rows + 32));
  // As a C array: the pack's bytes, the notice in the comment, and it compiles.
  ASSERT_EQ(RunCli(HANFONT_PATH, {"pack", "--from", "fixture.hex", "--text", "text.txt", "--range",
                                  "B098-B099", "--c-array", "fixture_pack", "-o", "pack.c"})
                .status,
            0);
  const std::string source = ReadFile("pack.c");
  EXPECT_NE(source.find("const uint8_t fixture_pack[" + std::to_string(pack.size()) + "] = {"),
            std::string::npos);
  EXPECT_NE(source.find(" * Fixture notice / * with a comment * /"), std::string::npos) << source;
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = source.find('{'); (at = source.find("0x", at)) != std::string::npos;
       at += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(source.substr(at, 4), nullptr, 16)));
  EXPECT_EQ(bytes, Bytes(pack));
  const CliRun cc = RunCli(
      HAN_C_COMPILER, {"-std=c99", "-Wall", "-Wextra", "-Werror", "-c", "pack.c", "-o", "pack.o"});
  EXPECT_EQ(cc.status, 0) << cc.errors;
}

TEST_F(HanfontTest, SheetOfAPatternedFontMatchesTheGoldenPicture) {
  const std::vector<std::uint8_t> font = PatternedFont();
  WriteFile("Pattern.Fnt", std::string(font.begin(), font.end()));
  const CliRun run = RunCli(
      HANFONT_PATH, {"sheet", "Pattern.Fnt", "--eng", RunDir() + "/Eng.Fnt", "-o", "sheet.png"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  RgbaPicture actual, expected;
  ASSERT_TRUE(ReadRgbaPng("sheet.png", &actual));
  const std::string golden = std::string(HAN_GOLDEN_DIR) + "/sheet_pattern.png";
  if (std::getenv("HAN_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WriteRgbaPng(golden, actual));
  }
  ASSERT_TRUE(ReadRgbaPng(golden, &expected)) << golden;
  EXPECT_EQ(ComparePictures(expected, actual), "");

  // Several fonts make the faces picture: a label, the pangram and a sample line each.
  const CliRun faces = RunCli(HANFONT_PATH, {"sheet", "Pattern.Fnt", "Pattern.Fnt", "--eng",
                                             RunDir() + "/Eng.Fnt", "-o", "faces.png"});
  ASSERT_EQ(faces.status, 0) << faces.errors;
  EXPECT_EQ(faces.output, "faces.png: 464 x 136 pixels, 2 faces\n");

  // A font of 12-row glyphs (the 12-pixel face's layout) shows as the same font with its
  // last four rows blank: the same picture below the title, which says "(12 rows)".
  std::string twelve, blanked(font.begin(), font.end());
  for (std::size_t g = 0; g < font.size() / 32; ++g) {
    twelve.append(blanked, g * 32, 24);
    std::fill(blanked.begin() + static_cast<std::ptrdiff_t>(g * 32 + 24),
              blanked.begin() + static_cast<std::ptrdiff_t>(g * 32 + 32), '\0');
  }
  WriteFile("Pattern12.Fnt", twelve);
  WriteFile("Blanked.Fnt", blanked);
  for (const char* name : {"Pattern12.Fnt", "Blanked.Fnt"}) {
    const CliRun sheet = RunCli(HANFONT_PATH, {"sheet", name, "--eng", RunDir() + "/Eng.Fnt", "-o",
                                               std::string(name) + ".png"});
    ASSERT_EQ(sheet.status, 0) << sheet.errors;
  }
  RgbaPicture short12, blank16;
  ASSERT_TRUE(ReadRgbaPng("Pattern12.Fnt.png", &short12));
  ASSERT_TRUE(ReadRgbaPng("Blanked.Fnt.png", &blank16));
  ASSERT_EQ(short12.rgba.size(), blank16.rgba.size());
  const std::size_t belowTitle = static_cast<std::size_t>(short12.width) * 4 * 30;
  EXPECT_TRUE(std::equal(short12.rgba.begin() + static_cast<std::ptrdiff_t>(belowTitle),
                         short12.rgba.end(),
                         blank16.rgba.begin() + static_cast<std::ptrdiff_t>(belowTitle)));
  EXPECT_FALSE(std::equal(short12.rgba.begin(), short12.rgba.end(), blank16.rgba.begin()));
}

TEST_F(HanfontTest, CompareCountsAndColoursTheDifferences) {
  std::vector<std::uint8_t> a = PatternedFont(), b = a;
  // ㅏ of set 0: row 2 loses its frame pixel at column 0 and gains column 7; row 3
  // gains column 3.
  b[kFirstVowelGlyph * 32 + 4] ^= 0x81;
  b[kFirstVowelGlyph * 32 + 6] |= 0x10;
  WriteFile("A.Fnt", std::string(a.begin(), a.end()));
  WriteFile("B.Fnt", std::string(b.begin(), b.end()));
  const std::string eng = RunDir() + "/Eng.Fnt";
  const CliRun run =
      RunCli(HANFONT_PATH, {"compare", "A.Fnt", "B.Fnt", "--eng", eng, "-o", "diff.png"});
  ASSERT_EQ(run.status, 0) << run.errors;
  // The initials whose vowel set is 0 without a final, three of them, with ㅏ.
  EXPECT_EQ(run.output,
            "diff.png: 1 of 344 jamo glyphs differ (3 pixels); 3 of 11172 syllables compose "
            "differently\n");
  // Below the legend (whose text is red and blue too): the pixel only A has in red,
  // the two only B has in blue.
  RgbaPicture diff;
  ASSERT_TRUE(ReadRgbaPng("diff.png", &diff));
  const int legendRows = 48;
  int red = 0, blue = 0;
  for (std::size_t i = static_cast<std::size_t>(legendRows) * diff.width * 4;
       i + 3 < diff.rgba.size(); i += 4) {
    red += diff.rgba[i] == 220 && diff.rgba[i + 1] == 0 && diff.rgba[i + 2] == 0;
    blue += diff.rgba[i] == 0 && diff.rgba[i + 1] == 0 && diff.rgba[i + 2] == 220;
  }
  EXPECT_EQ(red, 1);
  EXPECT_EQ(blue, 2);

  const CliRun same =
      RunCli(HANFONT_PATH, {"compare", "A.Fnt", "A.Fnt", "--eng", eng, "-o", "same.png"});
  ASSERT_EQ(same.status, 0);
  EXPECT_EQ(same.output,
            "same.png: 0 of 344 jamo glyphs differ (0 pixels); 0 of 11172 syllables compose "
            "differently\n");
}

TEST_F(HanfontTest, FailuresAreOneLineWithTheirStatus) {
  WriteFile("short.Fnt", "abc");
  WriteFile("fixture.hex", FixtureHexText());
  WriteFile("text.txt", "hello\n");
  std::vector<std::uint8_t> font = PatternedFont();
  WriteFile("Good.Fnt", std::string(font.begin(), font.end()));
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* says;  // part of the line
  };
  const Case cases[] = {
      {"no command", {}, 2, "no command"},
      {"unknown command", {"draw"}, 2, "unknown command draw"},
      {"make without --from", {"make", "-o", "x.Fnt"}, 2, "--from"},
      {"unknown option", {"make", "--form", "a", "-o", "x.Fnt"}, 2, "unknown option --form"},
      {"value missing", {"export", "Good.Fnt", "-o"}, 2, "-o needs a value"},
      {"option twice", {"export", "Good.Fnt", "-o", "a", "-o", "b"}, 2, "given twice"},
      {"hex and C array",
       {"export", "Good.Fnt", "--hex", "--c-array", "x", "-o", "a"},
       2,
       "not both"},
      {"bad C name", {"export", "Good.Fnt", "--c-array", "9x", "-o", "a"}, 2, "C name"},
      {"missing font", {"export", "none.Fnt", "-o", "a.bdf"}, 1, "none.Fnt: No such file"},
      {"short font", {"export", "short.Fnt", "-o", "a.bdf"}, 1, "3 bytes"},
      {"make from a text", {"make", "--from", "text.txt", "-o", "x.Fnt"}, 1, "not a BDF font"},
      {"make from nothing",
       {"make", "--from", "none.bdf", "-o", "x.Fnt"},
       1,
       "can't open none.bdf"},
      {"unwritable output", {"export", "Good.Fnt", "-o", "no/such/dir/a.bdf"}, 1, "cannot write"},
      {"sheet without labels", {"sheet", "Good.Fnt", "-o", "s.png"}, 1, "--eng"},
      {"sheet of an odd size", {"sheet", "short.Fnt", "-o", "s.png"}, 1, "not the 11008 or 8256"},
      {"pack without characters", {"pack", "--from", "text.txt", "-o", "x.Pack"}, 2, "--ksx1001"},
      {"pack of a bad range",
       {"pack", "--from", "text.txt", "--range", "41-3x", "-o", "x.Pack"},
       2,
       "'41-3x'"},
      {"pack of a range backwards",
       {"pack", "--from", "text.txt", "--range", "42-41", "-o", "x.Pack"},
       2,
       "'42-41'"},
      {"pack from a text",
       {"pack", "--from", "text.txt", "--plane0", "-o", "x.Pack"},
       1,
       "not a BDF"},
      {"pack of nothing drawn",
       {"pack", "--from", "fixture.hex", "--range", "E000", "-o", "x.Pack"},
       1,
       "none of the chosen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(HANFONT_PATH, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(OneErrorLine(run)) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
  EXPECT_FALSE(FileExists("x.Fnt"));
  EXPECT_FALSE(FileExists("x.Pack"));
}

// hantext's --family picks a carried face, --families lists them; unifont is the
// default's font.
TEST_F(HanfontTest, HantextFamilyPicksACarriedFace) {
  const std::vector<std::string> data = {"--data", RunDir(), "-o"};
  auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = data;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunCli(HANTEXT_PATH, arguments);
  };
  ASSERT_EQ(run({"default.png", "\xED\x95\x9C\xEA\xB8\x80 A"}).status, 0);
  ASSERT_EQ(run({"unifont.png", "--family", "unifont", "\xED\x95\x9C\xEA\xB8\x80 A"}).status, 0);
  EXPECT_EQ(ReadFile("unifont.png"), ReadFile("default.png"));
  ASSERT_EQ(run({"galmuri.png", "--family", "galmuri", "\xED\x95\x9C\xEA\xB8\x80 A"}).status, 0);
  EXPECT_NE(ReadFile("galmuri.png"), ReadFile("default.png"));
  // Batang is built from Baekmuk but not carried.
  const CliRun other = run({"batang.png", "--family", "batang", "A"});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.errors.find("--family knows unifont, galmuri, gulim, got 'batang'"),
            std::string::npos)
      << other.errors;
  const CliRun list = RunCli(HANTEXT_PATH, {"--families"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.output, "unifont\ngalmuri\ngulim\n");
}

}  // namespace
