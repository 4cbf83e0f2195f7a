// The embedded core against the library: the same glyphs as ComposeGlyph, the
// same pixels as DrawHanStringXY, the same reading of UTF-8 as Utf8ToJohab.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/hanbitmap_core.h"
#include "tests/hangul/hangul_fixtures.h"
#include "tests/support/scoped_image.h"
#include "tests/support/utf8_of.h"
#include "tests/text/text_fixture.h"

namespace {

#ifdef HAN_TEST_NEEDS_AVX2
// The core under test was built with -mavx2: on a processor without it, nothing runs.
class NeedsAvx2 : public testing::Environment {
 public:
  void SetUp() override {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this processor";
  }
};
const auto* const kNeedsAvx2 = testing::AddGlobalTestEnvironment(new NeedsAvx2);
#endif

using Bytes = std::vector<std::uint8_t>;

// A font of the two files at `han` and `eng` (either may be null), nothing else.
HanCoreFont CoreFont(const std::uint8_t* han, const std::uint8_t* eng) {
  HanCoreFont font{};
  font.han = han;
  font.eng = eng;
  return font;
}

// The two font files in memory, as a device would hold them in flash.
struct FontFiles {
  std::string han, eng;
  HanCoreFont font() const {
    return CoreFont(reinterpret_cast<const std::uint8_t*>(han.data()),
                    reinterpret_cast<const std::uint8_t*>(eng.data()));
  }
};

FontFiles RealFonts() { return {ReadFile(RunDir() + "/Han.Fnt"), ReadFile(RunDir() + "/Eng.Fnt")}; }

// A pixel buffer with a guard band after it, which no drawing may touch.
struct Buffer {
  static constexpr int GUARD = 64;
  HanSurface surface{};
  Bytes bytes;
  Buffer(HanPixelFormat format, int width, int height, int stridePadding = 0) {
    int rowBytes = width * BytesPerPixel(format);
    int rows = height;
    if (format == HAN_MONO_HLSB) rowBytes = (width + 7) / 8;
    if (format == HAN_MONO_VLSB) rowBytes = width, rows = (height + 7) / 8;
    bytes.assign(static_cast<std::size_t>((rowBytes + stridePadding) * rows + GUARD), 0xA5);
    surface = {bytes.data(), width, height, rowBytes + stridePadding, format};
  }
  static int BytesPerPixel(HanPixelFormat format) {
    static const int bpp[] = {0, 0, 1, 2, 2, 3, 4, 4};
    return bpp[format];
  }
  // The bytes of pixel (x, y); for the mono formats one byte, 0 or 1.
  Bytes At(int x, int y) const {
    const std::uint8_t* p = bytes.data();
    switch (surface.format) {
      case HAN_MONO_HLSB: return {std::uint8_t(p[y * surface.stride + x / 8] >> (7 - x % 8) & 1)};
      case HAN_MONO_VLSB: return {std::uint8_t(p[y / 8 * surface.stride + x] >> (y % 8) & 1)};
      default: {
        const int bpp = BytesPerPixel(surface.format);
        const std::uint8_t* q = p + y * surface.stride + x * bpp;
        return Bytes(q, q + bpp);
      }
    }
  }
  void Set(int x, int y, const Bytes& pixel) {
    std::uint8_t* p = bytes.data();
    switch (surface.format) {
      case HAN_MONO_HLSB: {
        std::uint8_t& b = p[y * surface.stride + x / 8];
        b = std::uint8_t(pixel[0] ? b | 0x80 >> x % 8 : b & ~(0x80 >> x % 8));
        break;
      }
      case HAN_MONO_VLSB: {
        std::uint8_t& b = p[y / 8 * surface.stride + x];
        b = std::uint8_t(pixel[0] ? b | 1 << y % 8 : b & ~(1 << y % 8));
        break;
      }
      default: std::copy(pixel.begin(), pixel.end(), p + y * surface.stride + x * pixel.size());
    }
  }
  void Fill(const Bytes& pixel) {
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x) Set(x, y, pixel);
  }
  bool GuardIntact() const {
    for (std::size_t i = bytes.size() - GUARD; i < bytes.size(); ++i)
      if (bytes[i] != 0xA5) return false;
    return true;
  }
};

// A colour 0xRRGGBB as the format stores it, written out per format on its own.
Bytes Encode(HanPixelFormat format, std::uint32_t rgb) {
  const std::uint8_t r = rgb >> 16, g = rgb >> 8, b = rgb;
  const unsigned v565 = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
  switch (format) {
    case HAN_MONO_HLSB:
    case HAN_MONO_VLSB: return {std::uint8_t(rgb != 0)};
    case HAN_GS8: return {b};
    case HAN_RGB565: return {std::uint8_t(v565), std::uint8_t(v565 >> 8)};
    case HAN_RGB565_BE: return {std::uint8_t(v565 >> 8), std::uint8_t(v565)};
    case HAN_RGB888: return {r, g, b};
    case HAN_BGRA8888: return {b, g, r, 0xFF};
    case HAN_RGBA8888: return {r, g, b, 0xFF};
  }
  return {};
}

std::uint32_t RgbOf(COLORREF c) {
  return std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
}
std::uint32_t PaletteRgb(int index) {
  return std::uint32_t{DefaultPalette[index][0]} << 16 |
         std::uint32_t{DefaultPalette[index][1]} << 8 | DefaultPalette[index][2];
}

const HanPixelFormat ALL_FORMATS[] = {HAN_MONO_HLSB, HAN_MONO_VLSB, HAN_GS8,      HAN_RGB565,
                                      HAN_RGB565_BE, HAN_RGB888,    HAN_BGRA8888, HAN_RGBA8888};

// Every code point the fonts know gives ComposeGlyph's glyph from a loaded slot,
// and the rest of the Basic Multilingual Plane (and beyond) gives none. Both a
// synthetic font, in which every jamo glyph of every set differs, and the real one.
TEST(CoreGlyph, MatchesComposeGlyphForEveryCodePoint) {
  ScopedTempDir dir;
  const FontFiles fonts[] = {{hantest::HanFontFile(5), hantest::EngFontFile(5)}, RealFonts()};
  for (const FontFiles& files : fonts) {
    hantest::ResetEngine();
    WriteFile("Han.Fnt", files.han);
    WriteFile("Eng.Fnt", files.eng);
    ASSERT_EQ(LoadHanFont("Han.Fnt", 0) + LoadEngFont("Eng.Fnt", 0), 2);
    const HanCoreFont font = files.font();
    Image canvas(32, 16, 1);
    int known = 0;
    for (std::uint32_t c = 0; c < 0x11000; ++c) {
      if (c >= 0xD800 && c < 0xE000) continue;
      std::uint8_t glyph[32] = {};
      const int width = han_core_glyph(&font, c, glyph);
      const std::string johab = Utf8ToJohab(Utf8Of(c).c_str());
      const bool hasGlyph = (c >= 32 && c < 0x80) || johab.size() == 2;
      if (!hasGlyph) {
        ASSERT_EQ(width, 0) << std::hex << c;
        continue;
      }
      ++known;
      ASSERT_EQ(width, johab.size() == 2 ? 16 : 8) << std::hex << c;
      const char character[3] = {johab[0], johab.size() == 2 ? johab[1] : '\0', '\0'};
      ComposeGlyph(&canvas.d, character);
      for (int r = 0; r < 16; ++r) {
        ASSERT_EQ(glyph[2 * r], canvas.d.pixels[4 * r]) << std::hex << c << " row " << r;
        ASSERT_EQ(glyph[2 * r + 1], canvas.d.pixels[4 * r + 1]) << std::hex << c << " row " << r;
      }
    }
    EXPECT_EQ(known, 11172 + 51 + 96);
  }
  hantest::ResetEngine();
}

// Null fonts, and fonts with one half missing: no glyph, never a crash.
TEST(CoreGlyph, MissingFontHasNoGlyph) {
  const FontFiles files = RealFonts();
  const HanCoreFont onlyHan = CoreFont(files.font().han, nullptr);
  const HanCoreFont onlyEng = CoreFont(nullptr, files.font().eng);
  std::uint8_t glyph[32] = {};
  EXPECT_EQ(han_core_glyph(nullptr, 'A', glyph), 0);
  EXPECT_EQ(han_core_glyph(&onlyHan, 'A', glyph), 0);
  EXPECT_EQ(han_core_glyph(&onlyHan, 0xD55C, glyph), 16);
  EXPECT_EQ(han_core_glyph(&onlyEng, 0xD55C, glyph), 0);
  EXPECT_EQ(han_core_glyph(&onlyEng, 'A', glyph), 8);
}

// One line drawn by the library onto an image control and by the core into each
// format, opaque and transparent, must give the same pixels. The library draws
// transparently with SRCAND, which shows the ink only over white: the
// transparent case draws over white. At an odd x and at one where every glyph
// starts on a word (the whole-word rows of the one- and two-byte formats).
TEST(CoreDraw, EachFormatMatchesTheLibrary) {
  OpenFonts open(true);
  ASSERT_EQ(open.opened(), 1);
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  const char* text = u8"한글 Core, 끝! ㄱㅏ";
  const std::string johab = Utf8ToJohab(text);
  const int width = 240, height = 16;
  for (HanPixelFormat format : ALL_FORMATS) {
    const bool mono = format == HAN_MONO_HLSB || format == HAN_MONO_VLSB;
    for (int cell = 0; cell < 4; ++cell) {
      const int opaque = cell & 1, x = cell & 2 ? 8 : 5;
      SCOPED_TRACE(testing::Message() << "format " << format << " opaque " << opaque << " x " << x);
      const int ink = opaque || !mono ? DARK_RED_INDEX : BLACK_INDEX;
      const int background = opaque ? BLACK_INDEX : WHITE_INDEX;
      Control control(width, height, WHITE);
      SetHanColor(ink);
      SetHanBkColor(background);
      SetHanDrawMode(opaque ? 0 : 1);
      DrawHanStringXY(control.get(), x, 0, johab.c_str());

      Buffer buffer(format, width, height);
      buffer.Fill(Encode(format, 0xFFFFFF));
      // Transparent: the core is given another background, which must not show.
      const std::uint32_t coreBackground = opaque ? PaletteRgb(background) : 0x123456;
      const int pen = han_core_draw_utf8(&font, &buffer.surface, x, 0, text, PaletteRgb(ink),
                                         coreBackground, opaque);
      EXPECT_EQ(pen, x + han_core_text_width(text));
      // Up to the pen, the library's pixels; past it, nothing drawn. (The library
      // puts a 32-pixel glyph canvas, which opaque may paint background past the
      // text; the core paints each glyph's own cell only.)
      for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
          ASSERT_EQ(buffer.At(px, py),
                    Encode(format, px < pen ? RgbOf(control.At(px, py)) : 0xFFFFFF))
              << "pixel " << px << "," << py;
      EXPECT_TRUE(buffer.GuardIntact());
    }
  }
}

// Glyphs reaching over each edge and corner, or lying wholly outside, draw
// exactly the part of a large drawing that falls inside, in every format, on
// sizes that end inside a byte (mono) and rows with padding.
TEST(CoreDraw, ClipsAtEveryEdge) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  const char* text = u8"가A힣";  // 16 + 8 + 16 pixels
  const int width = 37, height = 21, margin = 48;
  const struct {
    int x, y;
  } positions[] = {
      {-5, 2}, {30, 2},  {3, -7}, {3, 10},  {-9, -9},           {20, 14},         {-40, 0},
      {37, 0}, {0, -16}, {0, 21}, {-39, 3}, {INT_MIN, INT_MIN}, {INT_MAX - 3, 3}, {2, INT_MAX - 2}};
  for (HanPixelFormat format : ALL_FORMATS) {
    for (const auto& at : positions) {
      for (int opaque = 0; opaque < 2; ++opaque) {
        SCOPED_TRACE(testing::Message() << "format " << format << " at " << at.x << "," << at.y
                                        << " opaque " << opaque);
        Buffer small(format, width, height, 3);
        Buffer large(format, width + 2 * margin, height + 2 * margin);
        small.Fill(Encode(format, 0x00FF00));
        large.Fill(Encode(format, 0x00FF00));
        han_core_draw_utf8(&font, &small.surface, at.x, at.y, text, 0xFF0000, 0, opaque);
        const bool nearby =
            at.x > -margin && at.x < width + margin && at.y > -margin && at.y < height + margin;
        if (nearby)
          han_core_draw_utf8(&font, &large.surface, at.x + margin, at.y + margin, text, 0xFF0000, 0,
                             opaque);
        for (int py = 0; py < height; ++py)
          for (int px = 0; px < width; ++px)
            ASSERT_EQ(small.At(px, py), large.At(px + margin, py + margin))
                << "pixel " << px << "," << py;
        // The padding at the end of each row and the guard are untouched.
        const int rows = format == HAN_MONO_VLSB ? (height + 7) / 8 : height;
        for (int row = 0; row < rows; ++row)
          for (int i = small.surface.stride - 3; i < small.surface.stride; ++i)
            ASSERT_EQ(small.bytes[row * small.surface.stride + i], 0xA5) << "row " << row;
        EXPECT_TRUE(small.GuardIntact());
      }
    }
  }
}

// Fonts and pixels at any address: the paths that read a font and write pixels
// a word at a time, taken where both are aligned for it, give the bytes of the
// paths that go a byte at a time, in every format, on and off a page boundary.
TEST(CoreDraw, FontsAndPixelsAtAnyAlignment) {
  const FontFiles files = RealFonts();
  const char* text = u8"한글 Core 끝! ㄱ";
  for (HanPixelFormat format : ALL_FORMATS) {
    for (int opaque = 0; opaque < 2; ++opaque) {
      for (int y : {0, 3}) {
        Buffer reference(format, 160, 24);
        reference.Fill(Encode(format, 0x00FF00));
        const Bytes blank = reference.bytes;
        const HanCoreFont aligned = files.font();
        han_core_draw_utf8(&aligned, &reference.surface, 8, y, text, 0xFF0000, 0x0000FF, opaque);
        for (int fontShift = 0; fontShift < 4; ++fontShift) {
          for (int pixelShift = 0; pixelShift < 4; ++pixelShift) {
            SCOPED_TRACE(testing::Message()
                         << "format " << format << " opaque " << opaque << " y " << y << " font +"
                         << fontShift << " pixels +" << pixelShift);
            const std::string han = std::string(fontShift, '\0') + files.han;
            const std::string eng = std::string(fontShift, '\0') + files.eng;
            const HanCoreFont font =
                CoreFont(reinterpret_cast<const std::uint8_t*>(han.data()) + fontShift,
                         reinterpret_cast<const std::uint8_t*>(eng.data()) + fontShift);
            Bytes pixels(static_cast<std::size_t>(pixelShift), 0);
            pixels.insert(pixels.end(), blank.begin(), blank.end());
            HanSurface surface = reference.surface;
            surface.pixels = pixels.data() + pixelShift;
            han_core_draw_utf8(&font, &surface, 8, y, text, 0xFF0000, 0x0000FF, opaque);
            ASSERT_TRUE(std::equal(reference.bytes.begin(), reference.bytes.end(),
                                   pixels.begin() + pixelShift));
          }
        }
      }
    }
  }
}

// HAN_MONO_VLSB drawn opaque on a page boundary, at a pen aligned to words,
// takes a line's syllables in one go: the same bytes, pen and touched rectangle
// as the glyph-at-a-time drawing onto a surface off the words' alignment, with
// lines that run off either edge or off the page boundary, break, and mix in
// other characters, a surrogate and a cut sequence; light on dark and dark on
// light.
TEST(CoreDraw, WholeSyllablesOnPages) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  const char* text = u8"한글 뷁\r\n닭의 목을 비틀어도 새벽은\n가\xED\xA0\x80나ㄱ힣A쀍\xEA\xB0";
  const struct {
    int x, y;
  } positions[] = {{0, 0}, {4, 8}, {-16, 16}, {-4, 0}, {96, 24}, {8, 3}, {0, -8}, {0, 56}};
  for (const auto& at : positions) {
    for (int dark = 0; dark < 2; ++dark) {
      SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y << " dark " << dark);
      const std::uint32_t ink = dark ? 0 : 0xFFFFFF, background = dark ? 0xFFFFFF : 0;
      Buffer aligned(HAN_MONO_VLSB, 128, 64);
      Bytes shifted(aligned.bytes.size() + 1, 0xA5);
      HanSurface off = aligned.surface;
      off.pixels = shifted.data() + 1;
      HanCoreRect whole{}, apart{};
      EXPECT_EQ(han_core_draw_utf8_ex(&font, &aligned.surface, at.x, at.y, text, ink, background,
                                      HAN_CORE_OPAQUE, &whole),
                han_core_draw_utf8_ex(&font, &off, at.x, at.y, text, ink, background,
                                      HAN_CORE_OPAQUE, &apart));
      ASSERT_TRUE(std::equal(aligned.bytes.begin(), aligned.bytes.end(), shifted.begin() + 1));
      EXPECT_EQ(whole.x, apart.x);
      EXPECT_EQ(whole.y, apart.y);
      EXPECT_EQ(whole.width, apart.width);
      EXPECT_EQ(whole.height, apart.height);
    }
  }
}

// A line feed goes back to the x of the call, 16 rows down; the pen's x after
// the last line comes back; empty lines count.
TEST(CoreDraw, LineFeeds) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  Buffer together(HAN_GS8, 64, 80), apart(HAN_GS8, 64, 80);
  together.Fill({0});
  apart.Fill({0});
  EXPECT_EQ(han_core_draw_utf8(&font, &together.surface, 5, 3, u8"ab\n가\n\nc", 9, 1, 1), 13);
  EXPECT_EQ(han_core_draw_utf8(&font, &apart.surface, 5, 3, "ab", 9, 1, 1), 21);
  EXPECT_EQ(han_core_draw_utf8(&font, &apart.surface, 5, 19, u8"가", 9, 1, 1), 21);
  EXPECT_EQ(han_core_draw_utf8(&font, &apart.surface, 5, 51, "c", 9, 1, 1), 13);
  EXPECT_EQ(together.bytes, apart.bytes);
  EXPECT_EQ(han_core_draw_utf8(&font, &together.surface, 5, 3, "ab\n", 9, 1, 1), 5);
}

// Controls as the library's UTF-8 calls draw them: "\r\n" one line break, \r
// alone, \t and the other controls below 32 a blank cell (the library's, drawn
// over white with its ink only, which shows where every later glyph lands);
// opaque, a blank cell paints the background as a space does. A byte-order mark
// at the very start draws nothing, anywhere else it is a character without a
// glyph.
TEST(CoreDraw, ControlsAsTheLibraryDrawsThem) {
  OpenFonts open(true);
  ASSERT_EQ(open.opened(), 1);
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  const char* text =
      "a\r\nb\tc\x01"
      "d\re\x1f"
      "f\n\r\n\xEA\xB0\x80\x0b!\r";
  const int width = 96, height = 64;
  Control control(width, height, WHITE);
  SetHanColor(BLACK_INDEX);
  SetHanDrawMode(1);
  DrawUtf8StringXY(control.get(), 3, 2, text);
  Buffer buffer(HAN_BGRA8888, width, height);
  buffer.Fill(Encode(HAN_BGRA8888, 0xFFFFFF));
  EXPECT_EQ(han_core_draw_utf8(&font, &buffer.surface, 3, 2, text, 0, 0x123456, 0), 3 + 40);
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px)
      ASSERT_EQ(buffer.At(px, py), Encode(HAN_BGRA8888, RgbOf(control.At(px, py))))
          << "pixel " << px << "," << py;

  const struct {
    const char* text;
    const char* same;
  } cases[] = {
      {"a\tb\rc\x1f", "a b c "},
      {"\xEF\xBB\xBF"
       "ab",
       "ab"},
      {"a\xEF\xBB\xBF"
       "b",
       "a?b"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", "?"},
      {"a\r\nb", "a\nb"},
  };
  for (const auto& c : cases) {
    Buffer drawn(HAN_GS8, 40, 32), expected(HAN_GS8, 40, 32);
    drawn.Fill({0});
    expected.Fill({0});
    EXPECT_EQ(han_core_draw_utf8(&font, &drawn.surface, 1, 0, c.text, 9, 5, 1),
              han_core_draw_utf8(&font, &expected.surface, 1, 0, c.same, 9, 5, 1))
        << c.text;
    EXPECT_EQ(drawn.bytes, expected.bytes) << c.text;
  }
}

TEST(CoreDraw, TextWidth) {
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},
      {"a", 8},
      {u8"가", 16},
      {u8"a\n가나", 32},
      {"\n", 0},
      {"abc\n", 24},
      {u8"ㄱㅏ", 32},
      {u8"\u00e9", 8},
      {"\xEA\xB0", 8},
      {"\xFF\xFE", 16},
      {u8"\U0001F600", 8},
      {"a\r\nb", 8},
      {"a\rb\tc\x01", 48},
      {"\r\r\n", 8},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(han_core_text_width(c.text), c.width) << c.text;
  EXPECT_EQ(han_core_text_width(nullptr), 0);
}

// Malformed UTF-8 and code points without a glyph draw '?' where Utf8ToJohab
// puts its placeholder: the core's drawing of a text equals its drawing of the
// text that Utf8ToJohab and JohabToUtf8 make of it.
TEST(CoreDraw, ReadsUtf8AsUtf8ToJohab) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  const char* cases[] = {
      "\xC0\x80",
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xF0\x80\x80\x80",
      "\xF4\x90\x80\x80",
      "\xF5\x80",
      "\xFF",
      "\x80\xBF",
      "\xEA\xB0",
      "\xEA\xB0"
      "A",
      "\xF0\x9F\x98",
      "a\xE2\x82z",
      u8"\U0001F600\u00e9",
      u8"한\xE0\xA0글",
      "\x01\x1F\x7F",
  };
  for (const char* text : cases) {
    const std::string same = JohabToUtf8(Utf8ToJohab(text).c_str());
    Buffer drawn(HAN_GS8, 160, 16), expected(HAN_GS8, 160, 16);
    drawn.Fill({0});
    expected.Fill({0});
    const int pen = han_core_draw_utf8(&font, &drawn.surface, 0, 0, text, 200, 7, 1);
    EXPECT_EQ(pen, han_core_draw_utf8(&font, &expected.surface, 0, 0, same.c_str(), 200, 7, 1))
        << text;
    EXPECT_EQ(drawn.bytes, expected.bytes) << text;
    EXPECT_EQ(han_core_text_width(text), pen) << text;
  }
}

// All 11,172 syllables as one text, 76 to a line, each cell the syllable's glyph.
TEST(CoreDraw, TextOfEverySyllable) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  constexpr int PER_LINE = 76, COUNT = 11172, LINES = (COUNT + PER_LINE - 1) / PER_LINE;
  std::string text;
  for (int i = 0; i < COUNT; ++i) {
    if (i > 0 && i % PER_LINE == 0) text += '\n';
    text += Utf8Of(0xAC00 + i);
  }
  EXPECT_EQ(han_core_text_width(text.c_str()), PER_LINE * 16);
  Buffer buffer(HAN_MONO_HLSB, PER_LINE * 16, LINES * 16);
  buffer.Fill({0});
  EXPECT_EQ(han_core_draw_utf8(&font, &buffer.surface, 0, 0, text.c_str(), 1, 0, 0),
            ((COUNT - 1) % PER_LINE + 1) * 16);
  for (int i = 0; i < COUNT; ++i) {
    std::uint8_t glyph[32];
    ASSERT_EQ(han_core_glyph(&font, 0xAC00 + i, glyph), 16);
    const int x0 = i % PER_LINE * 16, y0 = i / PER_LINE * 16;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        ASSERT_EQ(buffer.At(x0 + c, y0 + r)[0], glyph[2 * r + c / 8] >> (7 - c % 8) & 1)
            << "syllable " << i << " pixel " << c << "," << r;
  }
  EXPECT_TRUE(buffer.GuardIntact());
}

// What cannot be drawn on draws nothing, and the pen still moves; what is null
// returns the x it was given.
TEST(CoreDraw, UnusableArgumentsDrawNothing) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  const HanCoreFont noHan = CoreFont(nullptr, font.eng), noFonts = CoreFont(nullptr, nullptr);
  Buffer buffer(HAN_RGB888, 8, 4);
  const Bytes before = buffer.bytes;
  auto with = [&](auto change) {
    HanSurface s = buffer.surface;
    change(&s);
    return s;
  };
  const HanSurface surfaces[] = {
      with([](HanSurface* s) { s->pixels = nullptr; }),
      with([](HanSurface* s) { s->width = 0; }),
      with([](HanSurface* s) { s->height = -1; }),
      with([](HanSurface* s) { s->stride -= 1; }),
      with([](HanSurface* s) { s->stride = -s->stride; }),
      with([](HanSurface* s) { s->format = static_cast<HanPixelFormat>(99); }),
      with([](HanSurface* s) { s->width = INT_MAX; }),
  };
  for (const HanSurface& s : surfaces) {
    EXPECT_EQ(han_core_draw_utf8(&font, &s, 1, 0, u8"가a", 0xFFFFFF, 0, 1), 25);
    EXPECT_EQ(buffer.bytes, before);
  }
  EXPECT_EQ(han_core_draw_utf8(nullptr, &buffer.surface, 3, 0, "a", 1, 0, 1), 3);
  EXPECT_EQ(han_core_draw_utf8(&font, nullptr, 3, 0, "a", 1, 0, 1), 3);
  EXPECT_EQ(han_core_draw_utf8(&font, &buffer.surface, 3, 0, nullptr, 1, 0, 1), 3);
  EXPECT_EQ(han_core_draw_utf8(&noFonts, &buffer.surface, 0, 0, u8"가a", 1, 0, 1), 24);
  EXPECT_EQ(buffer.bytes, before);

  // Without a Hangul font a syllable draws the '?' at the left of its cell.
  Buffer drawn(HAN_GS8, 40, 16), expected(HAN_GS8, 40, 16);
  EXPECT_EQ(han_core_draw_utf8(&noHan, &drawn.surface, 0, 0, u8"가b", 9, 0, 0), 24);
  han_core_draw_utf8(&font, &expected.surface, 0, 0, "?", 9, 0, 0);
  han_core_draw_utf8(&font, &expected.surface, 16, 0, "b", 9, 0, 0);
  EXPECT_EQ(drawn.bytes, expected.bytes);
}

// A pen that would pass the largest int stays there.
TEST(CoreDraw, PenDoesNotOverflow) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  Buffer buffer(HAN_GS8, 8, 8);
  EXPECT_EQ(han_core_draw_utf8(&font, &buffer.surface, INT_MAX - 4, 0, u8"ab가", 1, 0, 1), INT_MAX);
  EXPECT_EQ(han_core_draw_utf8(&font, &buffer.surface, 0, INT_MAX - 4, "a\nb\nc", 1, 0, 1), 8);
  std::string wide(300000, 'a');
  EXPECT_EQ(han_core_text_width(wide.c_str()), 2400000);
}

// At 2x every pixel of the 1x drawing becomes 2 x 2, clipped at every edge the
// same way, in every format; the rectangle the call reports holds every pixel
// it changed and, opaque (where each cell's every pixel changes), no more.
TEST(CoreDraw, ScaledAndTouched) {
  const FontFiles files = RealFonts();
  const HanCoreFont font = files.font();
  const char* text = u8"가A\n힣";
  const int width = 37, height = 29, margin = 48;
  const struct {
    int x, y;
  } positions[] = {{-5, 2}, {30, 2}, {3, -7}, {-9, -9}, {20, 14}, {-40, 0}, {2, 40}};
  for (HanPixelFormat format : ALL_FORMATS) {
    const bool mono = format == HAN_MONO_HLSB || format == HAN_MONO_VLSB;
    for (const auto& at : positions) {
      for (unsigned flags = 0; flags < 4; ++flags) {
        SCOPED_TRACE(testing::Message()
                     << "format " << format << " at " << at.x << "," << at.y << " flags " << flags);
        const int shift = flags & HAN_CORE_SCALE_2X ? 1 : 0;
        Buffer drawn(format, width, height), once(format, width + 2 * margin, height + 2 * margin);
        drawn.Fill(Encode(format, 0x00FF00));
        once.Fill(Encode(format, 0x00FF00));
        HanCoreRect touched;
        const int pen = han_core_draw_utf8_ex(&font, &drawn.surface, at.x, at.y, text, 0xFF0000, 0,
                                              flags, &touched);
        EXPECT_EQ(pen, at.x + (16 << shift));
        han_core_draw_utf8(&font, &once.surface, margin, margin, text, 0xFF0000, 0,
                           flags & HAN_CORE_OPAQUE);
        int left = width, top = height, right = 0, bottom = 0;
        for (int py = 0; py < height; ++py) {
          for (int px = 0; px < width; ++px) {
            const Bytes pixel = drawn.At(px, py);
            ASSERT_EQ(pixel,
                      once.At(margin + ((px - at.x) >> shift), margin + ((py - at.y) >> shift)))
                << "pixel " << px << "," << py;
            if (pixel != Encode(format, 0x00FF00)) {
              left = std::min(left, px), top = std::min(top, py);
              right = std::max(right, px + 1), bottom = std::max(bottom, py + 1);
            }
          }
        }
        EXPECT_TRUE(drawn.GuardIntact());
        if (right == 0) continue;  // mono ink over its own colour changes nothing
        EXPECT_LE(touched.x, left);
        EXPECT_LE(touched.y, top);
        EXPECT_GE(touched.x + touched.width, right);
        EXPECT_GE(touched.y + touched.height, bottom);
        EXPECT_GE(touched.x, 0);
        EXPECT_GE(touched.y, 0);
        EXPECT_LE(touched.x + touched.width, width);
        EXPECT_LE(touched.y + touched.height, height);
        if ((flags & HAN_CORE_OPAQUE) && !mono) {
          EXPECT_EQ(touched.x, left);
          EXPECT_EQ(touched.y, top);
          EXPECT_EQ(touched.x + touched.width, right);
          EXPECT_EQ(touched.y + touched.height, bottom);
        }
      }
    }
  }
  // Nothing on the surface: an empty rectangle at the call's position.
  Buffer buffer(HAN_GS8, 8, 8);
  HanCoreRect touched = {1, 2, 3, 4};
  EXPECT_EQ(han_core_draw_utf8_ex(&font, &buffer.surface, 50, 60, "ab", 1, 0, 1, &touched), 66);
  EXPECT_EQ(touched.x, 50);
  EXPECT_EQ(touched.y, 60);
  EXPECT_EQ(touched.width, 0);
  EXPECT_EQ(touched.height, 0);
}

// A font read through an accessor, one glyph of at most 32 bytes a call, gives
// the glyphs of the same font in memory for every code point it has, and draws
// the same; a read that fails draws the character as one without a glyph.
struct ReadLog {
  const std::string* file;
  int calls = 0;
  std::uint32_t largest = 0;
  bool fail = false;
};
int ReadFromLog(const void* source, std::uint32_t offset, std::uint8_t* out, std::uint32_t size) {
  auto* log = static_cast<ReadLog*>(const_cast<void*>(source));
  ++log->calls;
  log->largest = std::max(log->largest, size);
  if (log->fail || offset + size > log->file->size()) return 0;
  std::copy(log->file->begin() + offset, log->file->begin() + offset + size, out);
  return 1;
}

TEST(CoreDraw, FontsReadThroughAnAccessor) {
  const FontFiles files = RealFonts();
  const HanCoreFont direct = files.font();
  ReadLog han{&files.han}, eng{&files.eng};
  HanCoreFont read{};
  read.read = ReadFromLog;
  read.han_source = &han;
  read.eng_source = &eng;
  for (std::uint32_t c = 0; c < 0xD7B0; c = c == 0x3200 ? 0xAC00 : c + 1) {
    std::uint8_t expected[32] = {}, glyph[32] = {};
    const int calls = han.calls + eng.calls;
    ASSERT_EQ(han_core_glyph(&read, c, glyph), han_core_glyph(&direct, c, expected)) << c;
    ASSERT_TRUE(std::equal(glyph, glyph + 32, expected)) << c;
    ASSERT_LE(han.calls + eng.calls - calls, 3) << c;
  }
  EXPECT_EQ(han.largest, 32u);
  EXPECT_EQ(eng.largest, 16u);

  const char* text = u8"한글 ㄱㅏ Core\xFF\n끝";
  Buffer viaRead(HAN_RGB565_BE, 120, 32), inMemory(HAN_RGB565_BE, 120, 32);
  EXPECT_EQ(han_core_draw_utf8(&read, &viaRead.surface, 2, 0, text, 0xFFFFFF, 0x0000FF, 1),
            han_core_draw_utf8(&direct, &inMemory.surface, 2, 0, text, 0xFFFFFF, 0x0000FF, 1));
  EXPECT_EQ(viaRead.bytes, inMemory.bytes);

  // A failing read: nothing is drawn, the pen moves as with glyphs.
  han.fail = eng.fail = true;
  Buffer failed(HAN_GS8, 64, 16);
  const Bytes before = failed.bytes;
  std::uint8_t glyph[32];
  EXPECT_EQ(han_core_glyph(&read, 0xAC00, glyph), 0);
  EXPECT_EQ(han_core_draw_utf8(&read, &failed.surface, 0, 0, u8"가a", 9, 1, 1), 24);
  EXPECT_EQ(failed.bytes, before);
  // Each half of the font on its own: a NULL source means no font.
  read.eng_source = nullptr;
  han.fail = false;
  EXPECT_EQ(han_core_glyph(&read, 'a', glyph), 0);
  EXPECT_EQ(han_core_glyph(&read, 0xAC00, glyph), 16);
}

// Fonts of fewer rows read through an accessor (odd rows: glyphs that are no
// whole number of words) give the glyphs and drawings of the same fonts in
// memory; each jamo glyph is read once: three reads for a syllable with a
// final, two without, one for a jamo alone.
TEST(CoreDraw, ShortFontsReadThroughAnAccessor) {
  const FontFiles files = RealFonts();
  for (int rows : {12, 7}) {
    std::string han, eng;
    const auto cut = static_cast<std::size_t>(rows);
    for (std::size_t g = 0; g < files.han.size() / 32; ++g)
      han += files.han.substr(g * 32, 2 * cut);
    for (std::size_t g = 0; g < files.eng.size() / 16; ++g) eng += files.eng.substr(g * 16, cut);
    HanCoreFont direct = CoreFont(reinterpret_cast<const std::uint8_t*>(han.data()),
                                  reinterpret_cast<const std::uint8_t*>(eng.data()));
    direct.rows = rows;
    ReadLog hanLog{&han}, engLog{&eng};
    HanCoreFont read{};
    read.rows = rows;
    read.read = ReadFromLog;
    read.han_source = &hanLog;
    read.eng_source = &engLog;
    for (std::uint32_t c = 32; c <= 0xD7A3; c = c == 127 ? 0x3131 : c == 0x3163 ? 0xAC00 : c + 1) {
      std::uint8_t glyph[32] = {}, expected[32] = {};
      ASSERT_EQ(han_core_glyph(&read, c, glyph), han_core_glyph(&direct, c, expected)) << c;
      ASSERT_TRUE(std::equal(glyph, glyph + 32, expected)) << rows << " " << c;
    }
    const struct {
      std::uint32_t codepoint;
      int reads;
    } reads[] = {{0xAC01, 3}, {0xAC00, 2}, {0x3131, 1}, {0x314F, 1}, {0x3133, 1}};
    for (const auto& r : reads) {
      std::uint8_t glyph[32];
      const int before = hanLog.calls;
      han_core_glyph(&read, r.codepoint, glyph);
      EXPECT_EQ(hanLog.calls - before, r.reads) << r.codepoint;
    }
    const char* text = u8"닭의 목을 ㄳ Core";
    Buffer viaRead(HAN_RGB565_BE, 160, 16), inMemory(HAN_RGB565_BE, 160, 16);
    EXPECT_EQ(han_core_draw_utf8(&read, &viaRead.surface, 1, 2, text, 0xFFFFFF, 0x0000FF, 1),
              han_core_draw_utf8(&direct, &inMemory.surface, 1, 2, text, 0xFFFFFF, 0x0000FF, 1));
    EXPECT_EQ(viaRead.bytes, inMemory.bytes) << rows;
  }
}

// A font of 12 rows draws each glyph as the first 12 rows of the 16-row one (the
// jamo are ORed row by row), lines 12 rows apart; a height past 16 draws nothing.
TEST(CoreDraw, TwelveRowFonts) {
  const FontFiles files = RealFonts();
  const HanCoreFont tall = files.font();
  std::string han, eng;
  for (std::size_t g = 0; g < files.han.size() / 32; ++g) han += files.han.substr(g * 32, 24);
  for (std::size_t g = 0; g < files.eng.size() / 16; ++g) eng += files.eng.substr(g * 16, 12);
  ASSERT_EQ(han.size(), 8256u);
  ASSERT_EQ(eng.size(), 1152u);
  HanCoreFont font = CoreFont(reinterpret_cast<const std::uint8_t*>(han.data()),
                              reinterpret_cast<const std::uint8_t*>(eng.data()));
  font.rows = 12;
  for (std::uint32_t c = 32; c <= 0xD7A3; c = c == 127 ? 0x3131 : c == 0x3163 ? 0xAC00 : c + 1) {
    std::uint8_t glyph[32], expected[32];
    std::fill(glyph, glyph + 32, 0xEE);
    ASSERT_EQ(han_core_glyph(&font, c, glyph), han_core_glyph(&tall, c, expected)) << c;
    ASSERT_TRUE(std::equal(glyph, glyph + 24, expected)) << c;
    ASSERT_EQ(glyph[24], 0xEE) << c;  // rows past the cell left alone
  }
  Buffer together(HAN_MONO_VLSB, 48, 30), apart(HAN_MONO_VLSB, 48, 30);
  EXPECT_EQ(han_core_draw_utf8(&font, &together.surface, 1, 3, u8"가a\n각", 1, 0, 1), 17);
  han_core_draw_utf8(&font, &apart.surface, 1, 3, u8"가a", 1, 0, 1);
  han_core_draw_utf8(&font, &apart.surface, 1, 15, u8"각", 1, 0, 1);
  EXPECT_EQ(together.bytes, apart.bytes);
  EXPECT_EQ(han_core_text_width_font(&font, u8"가a\n각"), 24);
  for (int rows : {17, -1}) {
    font.rows = rows;
    std::uint8_t glyph[32];
    Buffer none(HAN_GS8, 16, 16);
    const Bytes before = none.bytes;
    EXPECT_EQ(han_core_glyph(&font, 0xAC00, glyph), 0);
    EXPECT_EQ(han_core_draw_utf8(&font, &none.surface, 0, 0, u8"가", 1, 0, 1), 0);
    EXPECT_EQ(none.bytes, before);
  }
}

// A glyph pack made here: glyphs of `height` rows, each row's bytes the code
// point's low byte plus the byte's number, so that the wrong rows show.
Bytes MakePack(const std::vector<std::pair<std::uint32_t, int>>& glyphs, int height = 16) {
  Bytes b(16 + 8 * glyphs.size(), 0);
  auto put = [&b](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> 8 * i);
  };
  b[0] = 'H', b[1] = 'B', b[2] = 'G', b[3] = 'P', b[4] = 1, b[5] = std::uint8_t(height);
  put(8, std::uint32_t(glyphs.size()));
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    put(16 + 8 * i, glyphs[i].first | std::uint32_t(glyphs[i].second) << 24);
    put(16 + 8 * i + 4, std::uint32_t(b.size()));
    for (int k = 0; k < height * glyphs[i].second / 8; ++k)
      b.push_back(std::uint8_t(glyphs[i].first + k + 1));
  }
  return b;
}

// With a pack, the characters the fonts do not have draw from it at their own
// widths, the compatibility jamo are the pack's own drawings, U+FFFD's glyph is
// the placeholder (malformed UTF-8 included); syllables and ASCII stay the
// fonts', and a pack of another height is not used.
TEST(CoreDraw, GlyphsFromAPack) {
  const FontFiles files = RealFonts();
  const Bytes pack =
      MakePack({{'A', 8}, {0xE9, 8}, {0x2192, 16}, {0x3160, 16}, {0xAC00, 16}, {0xFFFD, 16}});
  ASSERT_EQ(han_core_pack_check(pack.data(), std::uint32_t(pack.size())), 6u);
  HanCoreFont font = files.font();
  const HanCoreFont plain = font;
  font.pack = pack.data();
  auto glyphOf = [](const HanCoreFont& f, std::uint32_t c, int* width) {
    Bytes glyph(32, 0);
    *width = han_core_glyph(&f, c, glyph.data());
    return glyph;
  };
  auto packRows = [&pack](std::uint32_t c) {
    const std::uint8_t* rows;
    const int width = han_core_pack_glyph(pack.data(), c, &rows);
    Bytes glyph(32, 0);
    for (int r = 0; r < 16; ++r) {
      glyph[2 * r] = width == 16 ? rows[2 * r] : rows[r];
      glyph[2 * r + 1] = width == 16 ? rows[2 * r + 1] : 0;
    }
    return glyph;
  };
  int width, plainWidth;
  for (std::uint32_t c : {0xE9u, 0x2192u, 0x3160u, 0xFFFDu}) {
    EXPECT_EQ(glyphOf(font, c, &width), packRows(c)) << c;
    EXPECT_EQ(width, c == 0xE9 ? 8 : 16) << c;
  }
  for (std::uint32_t c : {std::uint32_t('A'), 0xAC00u, 0x3131u}) {  // the fonts' own
    EXPECT_EQ(glyphOf(font, c, &width), glyphOf(plain, c, &plainWidth)) << c;
    EXPECT_EQ(width, plainWidth) << c;
  }
  EXPECT_EQ(glyphOf(font, 0x4E00, &width), Bytes(32, 0));
  EXPECT_EQ(width, 0);

  // Drawn: each character at its advance, the placeholder 16 wide.
  const char* text =
      u8"→é一\xFF"
      "A";
  EXPECT_EQ(han_core_text_width_font(&font, text), 16 + 8 + 16 + 16 + 8);
  EXPECT_EQ(han_core_text_width(text), 40);
  EXPECT_EQ(han_core_advance(&font, 0x2192), 16);
  EXPECT_EQ(han_core_advance(&font, 0x4E00), 16);
  EXPECT_EQ(han_core_advance(&plain, 0x4E00), 8);
  EXPECT_EQ(han_core_advance(&font, 0xAC01), 16);
  EXPECT_EQ(han_core_advance(&font, '\t'), 8);
  EXPECT_EQ(han_core_advance(&font, '\n'), 0);
  Buffer drawn(HAN_GS8, 80, 16), expected(HAN_GS8, 80, 16);
  drawn.Fill({0});
  expected.Fill({0});
  EXPECT_EQ(han_core_draw_utf8(&font, &drawn.surface, 0, 0, text, 9, 0, 0), 64);
  const struct {
    std::uint32_t c;
    int x;
  } cells[] = {{0x2192, 0}, {0xE9, 16}, {0xFFFD, 24}, {0xFFFD, 40}};
  for (const auto& cell : cells) {
    const Bytes glyph = packRows(cell.c);
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 16; ++k)
        if (glyph[2 * r + k / 8] >> (7 - k % 8) & 1) expected.Set(cell.x + k, r, {9});
  }
  han_core_draw_utf8(&plain, &expected.surface, 56, 0, "A", 9, 0, 0);
  EXPECT_EQ(drawn.bytes, expected.bytes);

  // A pack of 12 rows beside 16-row fonts is left alone.
  const Bytes low = MakePack({{0x2192, 16}}, 12);
  font.pack = low.data();
  EXPECT_EQ(glyphOf(font, 0x2192, &width), Bytes(32, 0));
  EXPECT_EQ(han_core_advance(&font, 0x2192), 8);
}

// Fonts read through an accessor whose reads fail, beside a pack whose
// placeholder is 16 wide: every character keeps the cell the fonts give it (a
// failed read changes what the cell shows, never where the next one goes), so
// measuring, the advance and drawing on a surface or on none agree. A
// syllable's cell shows the placeholder; a letter's stays empty.
TEST(CoreDraw, FailedReadsMeasureAsTheyDraw) {
  const FontFiles files = RealFonts();
  const Bytes pack = MakePack({{0x2192, 16}, {0xFFFD, 16}});
  ReadLog han{&files.han}, eng{&files.eng};
  han.fail = eng.fail = true;
  HanCoreFont font{};
  font.pack = pack.data();
  font.read = ReadFromLog;
  font.han_source = &han;
  font.eng_source = &eng;
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"a", 8},      {u8"가", 16}, {u8"ㄱ", 16}, {u8"Ab가→一\xFF", 8 + 8 + 16 + 16 + 16 + 16},
      {"\t \r", 24},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(han_core_text_width_font(&font, c.text), c.width) << c.text;
    Buffer drawn(HAN_GS8, 128, 16), none(HAN_GS8, 128, 16);
    none.surface.stride = 0;  // no surface to draw on: measured only
    EXPECT_EQ(han_core_draw_utf8(&font, &drawn.surface, 0, 0, c.text, 9, 0, 0), c.width) << c.text;
    EXPECT_EQ(han_core_draw_utf8(&font, &none.surface, 0, 0, c.text, 9, 0, 0), c.width) << c.text;
  }
  EXPECT_EQ(han_core_advance(&font, 'a'), 8);
  EXPECT_EQ(han_core_advance(&font, 0xAC00), 16);

  // "a가": the letter's cell stays empty, the syllable's shows U+FFFD's glyph.
  HanCoreFont packOnly{};
  packOnly.pack = pack.data();
  Buffer drawn(HAN_GS8, 32, 16), expected(HAN_GS8, 32, 16);
  drawn.Fill({0});
  expected.Fill({0});
  han_core_draw_utf8(&font, &drawn.surface, 0, 0, u8"a가", 9, 0, 0);
  han_core_draw_utf8(&packOnly, &expected.surface, 8, 0, "\xFF", 9, 0, 0);
  EXPECT_EQ(drawn.bytes, expected.bytes);
}

// The build's KS X 1001 pack: every compatibility jamo drawn alone is the
// pack's own drawing of it, and its symbols draw.
TEST(CoreDraw, CompatibilityJamoFromTheKsPack) {
  const std::string packFile = ReadFile(RunDir() + "/KSX1001.Pack");
  if (packFile.empty()) GTEST_SKIP() << "no KSX1001.Pack in the run folder";
  const auto* pack = reinterpret_cast<const std::uint8_t*>(packFile.data());
  ASSERT_GT(han_core_pack_check(pack, std::uint32_t(packFile.size())), 0u);
  const FontFiles files = RealFonts();
  HanCoreFont font = files.font();
  font.pack = pack;
  for (std::uint32_t c = 0x3131; c <= 0x318E; ++c) {
    const std::uint8_t* rows;
    ASSERT_EQ(han_core_pack_glyph(pack, c, &rows), 16) << c;
    std::uint8_t glyph[32];
    ASSERT_EQ(han_core_glyph(&font, c, glyph), 16) << c;
    ASSERT_TRUE(std::equal(glyph, glyph + 32, rows)) << c;
  }
  for (std::uint32_t c : {0x203B, 0x201C, 0x201D, 0x300C, 0x300D, 0x2460, 0x6F22, 0x5B57}) {
    std::uint8_t glyph[32];
    EXPECT_NE(han_core_glyph(&font, c, glyph), 0) << c;
  }
}

}  // namespace
