// Glyph packs in the library: symbols, Hanja and jamo drawn by the UTF-8 and the
// Johab/KS calls from the installed packs, compared pixel by pixel with the packs'
// glyphs (and the jamo with GNU Unifont's own drawings); the classic behaviour
// unchanged with no pack; the slot pack before the fallback; loading failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/hanbitmap_core.h"
#include "platform/last_error.h"
#include "tests/support/scoped_image.h"
#include "tests/support/test_support.h"
#include "tests/support/utf8_of.h"
#include "tests/text/text_fixture.h"

namespace {

// A glyph as ink bits: `width` columns, 16 rows.
struct Ink {
  int width = 0;
  std::vector<std::vector<bool>> pixels;
  bool operator==(const Ink& o) const { return width == o.width && pixels == o.pixels; }
  bool operator!=(const Ink& o) const { return !(*this == o); }
};

Ink FromRows(const std::uint8_t* rows, int width, int cellWidth) {
  Ink ink{cellWidth, std::vector<std::vector<bool>>(16, std::vector<bool>(cellWidth))};
  const int shift = (cellWidth - width) / 2;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < width; ++x)
      ink.pixels[y][x + shift] = (rows[y * (width / 8) + x / 8] >> (7 - x % 8)) & 1;
  return ink;
}

// The pack's glyph of `c` in a cell of `cellWidth` (its own width when 0).
Ink PackInk(const std::string& pack, std::uint32_t c, int cellWidth = 0) {
  const std::uint8_t* rows = nullptr;
  const int width =
      han_core_pack_glyph(reinterpret_cast<const std::uint8_t*>(pack.data()), c, &rows);
  EXPECT_NE(width, 0) << std::hex << c;
  if (width == 0) return Ink{};
  return FromRows(rows, width, cellWidth ? cellWidth : width);
}

// What PutUtf8StringXY draws of `utf8` into a 24-bit image, black on white.
Ink DrawnUtf8(const std::string& utf8) {
  const int width = Utf8TextWidth(utf8.c_str());
  Image image(std::max(width, 1), 16, 24);
  image.Fill(0xFF);
  PutUtf8StringXY(&image.d, 0, 0, utf8.c_str());
  Ink ink{width, std::vector<std::vector<bool>>(16, std::vector<bool>(width))};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < width; ++x) ink.pixels[y][x] = *image.At(x, y) == 0;
  return ink;
}

// What a control shows in 16 rows from x to x + width.
Ink Shown(const Control& control, int x, int width) {
  Ink ink{width, std::vector<std::vector<bool>>(16, std::vector<bool>(width))};
  for (int y = 0; y < 16; ++y)
    for (int c = 0; c < width; ++c) ink.pixels[y][c] = control.At(x + c, y) == BLACK;
  return ink;
}

// GNU Unifont's own drawings from its .hex file.
std::map<std::uint32_t, std::string> UnifontHex(std::uint32_t first, std::uint32_t last) {
  std::map<std::uint32_t, std::string> glyphs;
  std::ifstream in("/usr/share/unifont/unifont.hex");
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    const std::uint32_t c = std::stoul(line.substr(0, colon), nullptr, 16);
    if (c >= first && c <= last) glyphs[c] = line.substr(colon + 1);
  }
  return glyphs;
}

class PackTest : public ::testing::Test {
 protected:
  PackTest() : fonts_(true) {
    SetHanDataDir(RunDir().c_str());
    ksx1001_ = ReadFile(RunDir() + "/KSX1001.Pack");
    plane0_ = ReadFile(RunDir() + "/Plane0.Pack");
  }
  ~PackTest() override {
    DropHanPack(HAN_PACK_FALLBACK);
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) DropHanPack(slot);
    SetHanDataDir(nullptr);
  }
  int LoadBoth() {
    return LoadHanPack((RunDir() + "/Plane0.Pack").c_str(), HAN_PACK_FALLBACK) +
           LoadHanPack((RunDir() + "/KSX1001.Pack").c_str(), HAN_PACK_FALLBACK);
  }
  OpenFonts fonts_;
  std::string ksx1001_, plane0_;
};

const char kSample[] = "※ “따옴표” 「한글」 ① 漢字 ㅠㅠ ㆅ… ℃ ㈜ → ○ · ─";

TEST_F(PackTest, WithoutAPackEverythingDrawsAsBefore) {
  // Today's drawing of a text with symbols, Hanja and jamo, before any pack and after one
  // was loaded and dropped: the same pixels, the symbols as '?', the jamo composed.
  const Ink before = DrawnUtf8(kSample);
  EXPECT_EQ(DrawnUtf8("漢"), DrawnUtf8("?"));
  Control classic(400, 16);
  SetHanConvert(1);
  DrawHanString(classic.get(), 0, 0, Cp949(kSample).c_str());
  const std::uint64_t classicBefore = PixelDigest(classic.get());
  ASSERT_EQ(LoadBoth(), 2);
  EXPECT_NE(DrawnUtf8(kSample), before);
  DropHanPack(HAN_PACK_FALLBACK);
  EXPECT_EQ(DrawnUtf8(kSample), before);
  classic.Fill(WHITE);
  DrawHanString(classic.get(), 0, 0, Cp949(kSample).c_str());
  EXPECT_EQ(PixelDigest(classic.get()), classicBefore);
}

TEST_F(PackTest, Utf8CallsDrawEveryCharacterThePackHoldsAtItsWidth) {
  ASSERT_EQ(LoadBoth(), 2);
  for (const std::uint32_t c : {0x203Bu, 0x201Cu, 0x300Cu, 0x2460u, 0x6F22u, 0x3160u, 0x3185u,
                                0x2026u, 0x2103u, 0x3231u, 0x2192u, 0x00B7u, 0x0E01u, 0x4DC0u}) {
    const Ink expected = PackInk(plane0_, c);
    EXPECT_EQ(Utf8TextWidth(Utf8Of(c).c_str()), expected.width) << std::hex << c;
    EXPECT_EQ(DrawnUtf8(Utf8Of(c)), expected) << std::hex << c;
  }
  // In a line, each at its place, the syllables composed between them as before.
  const Ink line = DrawnUtf8("가※漢가");
  const Ink parts[] = {DrawnUtf8("가"), PackInk(plane0_, 0x203B), PackInk(plane0_, 0x6F22),
                       DrawnUtf8("가")};
  int x = 0;
  for (const Ink& part : parts) {
    Ink slice{part.width, {}};
    for (int y = 0; y < 16; ++y)
      slice.pixels.emplace_back(line.pixels[y].begin() + x,
                                line.pixels[y].begin() + x + part.width);
    EXPECT_TRUE(slice == part) << "at x " << x;
    x += part.width;
  }
  EXPECT_EQ(line.width, x);
}

// On a control, through the glyph canvases, and laid out as a centred paragraph: the
// same pack glyphs as PutUtf8StringXY draws.
TEST_F(PackTest, ControlsAndParagraphsDrawThePackGlyphsToo) {
  ASSERT_EQ(LoadInstalledHanPacks(), 1);
  const std::string text = "가※漢「ㅠ」·";
  const Ink expected = DrawnUtf8(text);
  Control control(expected.width, 16);
  DrawUtf8StringXY(control.get(), 0, 0, text.c_str());
  EXPECT_EQ(Shown(control, 0, expected.width), expected);
  // Centred on an image as wide as the text plus three cells: one line at (12, 1).
  Image image(expected.width + 24, 17, 24);
  image.Fill(0xFF);
  PutUtf8Paragraph(&image.d, text.c_str());
  Ink centred{expected.width,
              std::vector<std::vector<bool>>(16, std::vector<bool>(expected.width))};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < expected.width; ++x) centred.pixels[y][x] = *image.At(x + 12, y + 1) == 0;
  EXPECT_EQ(centred, expected);
}

TEST_F(PackTest, TheNinetyFourJamoAloneAreUnifontsOwnDrawings) {
  ASSERT_EQ(LoadInstalledHanPacks(), 1);
  const std::map<std::uint32_t, std::string> unifont = UnifontHex(0x3131, 0x318E);
  ASSERT_EQ(unifont.size(), 94u);
  for (const auto& [c, hex] : unifont) {
    std::vector<std::uint8_t> rows;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      rows.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    const int width = static_cast<int>(rows.size() / 2);
    EXPECT_EQ(DrawnUtf8(Utf8Of(c)), FromRows(rows.data(), width, width)) << std::hex << c;
  }
}

TEST_F(PackTest, WhatNoPackHoldsAndMalformedUtf8DrawTheReplacementGlyph) {
  ASSERT_EQ(LoadBoth(), 2);
  // One replacement for each character or longest broken-off start of one.
  const struct {
    const char* text;
    const char* replacements;
  } kCases[] = {{"\xEE\x80\x80", "\xEF\xBF\xBD"},  // private use: in no pack
                {"\xFF", "\xEF\xBF\xBD"},
                {"\xC3", "\xEF\xBF\xBD"},
                {"\xE2\x80", "\xEF\xBF\xBD"},
                {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}};  // a surrogate
  EXPECT_EQ(DrawnUtf8("\xEF\xBF\xBD"), PackInk(plane0_, 0xFFFD));
  for (const auto& c : kCases) EXPECT_EQ(DrawnUtf8(c.text), DrawnUtf8(c.replacements)) << c.text;
  // A byte-order mark at the very start takes nothing; later it is a character.
  EXPECT_EQ(Utf8TextWidth("\xEF\xBB\xBF"), 0);
  EXPECT_EQ(DrawnUtf8("\xEF\xBB\xBF"
                      "A"),
            DrawnUtf8("A"));
  EXPECT_GT(Utf8TextWidth("A\xEF\xBB\xBF"), 8);
}

TEST_F(PackTest, JohabAndKsCallsDrawSymbolsAndHanjaSixteenWide) {
  ASSERT_EQ(LoadInstalledHanPacks(), 1);
  // EUC-KR text through the conversion, and its Johab form as given.
  const std::string text = "※“漢”①·";
  const std::vector<std::uint32_t> codes = {0x203B, 0x201C, 0x6F22, 0x201D, 0x2460, 0x00B7};
  Control converted(16 * 6, 16), johab(16 * 6, 16);
  SetHanConvert(1);
  DrawHanString(converted.get(), 0, 0, Cp949(text).c_str());
  SetHanConvert(0);
  DrawHanString(johab.get(), 0, 0, KsToJohab(Cp949(text).c_str()).c_str());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const Ink expected = PackInk(plane0_, codes[i], 16);
    EXPECT_EQ(Shown(converted, 16 * static_cast<int>(i), 16), expected) << std::hex << codes[i];
    EXPECT_EQ(Shown(johab, 16 * static_cast<int>(i), 16), expected) << std::hex << codes[i];
  }
  // One character into an image, as PutHanCharXY composes it.
  const std::string cell = KsToJohab(Cp949("漢").c_str());
  Image image(16, 16, 24);
  image.Fill(0xFF);
  PutHanCharXY(&image.d, 0, 0, cell.c_str());
  Ink drawn{16, std::vector<std::vector<bool>>(16, std::vector<bool>(16))};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) drawn.pixels[y][x] = *image.At(x, y) == 0;
  EXPECT_EQ(drawn, PackInk(plane0_, 0x6F22, 16));
}

TEST_F(PackTest, TheSlotsOwnPackComesBeforeTheFallback) {
  ASSERT_EQ(LoadInstalledHanPacks(), 1);
  // A face's pack with one glyph: ※ as a solid 8 x 16 block.
  std::vector<std::uint8_t> own = {'H', 'B', 'G', 'P', 1,    16,   0, 0, 1,  0, 0, 0,
                                   0,   0,   0,   0,   0x3B, 0x20, 0, 8, 24, 0, 0, 0};
  own.insert(own.end(), 16, 0xFF);
  ASSERT_EQ(UseHanPack(own.data(), static_cast<std::uint32_t>(own.size()), 0), 1);
  EXPECT_EQ(DrawnUtf8("※"), FromRows(own.data() + 24, 8, 8));
  EXPECT_EQ(DrawnUtf8("漢"), PackInk(plane0_, 0x6F22));  // not in it: the fallback's
  SelectHanFont(1);
  EXPECT_EQ(DrawnUtf8("※"), PackInk(plane0_, 0x203B));  // another slot: the fallback's
  SelectHanFont(0);
  DropHanPack(0);
  EXPECT_EQ(DrawnUtf8("※"), PackInk(plane0_, 0x203B));
}

TEST_F(PackTest, AMissingOrMalformedPackIsRefusedAndTheLibraryGoesOn) {
  EXPECT_EQ(LoadHanPack("/nonexistent/Plane0.Pack", HAN_PACK_FALLBACK), 0);
  EXPECT_NE(std::string(HanLastError()).find("/nonexistent/Plane0.Pack"), std::string::npos);
  WriteFile("Broken.Pack", ksx1001_.substr(0, ksx1001_.size() - 1));
  EXPECT_EQ(LoadHanPack("Broken.Pack", HAN_PACK_FALLBACK), 0);
  EXPECT_NE(std::string(HanLastError()).find("malformed"), std::string::npos);
  EXPECT_EQ(LoadHanPack((RunDir() + "/KSX1001.Pack").c_str(), 10), 0);
  EXPECT_EQ(DrawnUtf8("漢"), DrawnUtf8("?"));  // still drawing, without a pack
  EXPECT_EQ(UseHanPack(nullptr, 0, 0), 0);
}

}  // namespace
