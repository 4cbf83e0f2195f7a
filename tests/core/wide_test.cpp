// The core's drawing built for AVX2 against its portable build, in one
// program: every pixel format, texts of every kind of glyph, clipped on every
// side, transparent and opaque, at 1x and 2x, fonts of 16 and 12 rows, read
// through an accessor and with a pack. Each draw must give the same bytes
// (the guard past the surface included), the same rectangle and the same pen;
// and the library's choice (DrawCoreUtf8) must draw as both. Skipped on a
// processor without AVX2.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/han_core_avx2_internal.h"
#include "core/hanbitmap_core.h"
#include "tests/support/test_support.h"
#include "text/text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The data file `name` of the run folder, whole.
Bytes ReadBytes(const std::string& name) {
  const std::string s = ReadFile(RunDir() + "/" + name);
  return Bytes(s.begin(), s.end());
}

// The 16-row fonts cut to their first 12 rows, as a 12-row face is laid out.
Bytes FirstRows(const Bytes& font, std::size_t glyphBytes, int rows) {
  const std::size_t rowBytes = glyphBytes / 16, keep = rowBytes * static_cast<std::size_t>(rows);
  Bytes out;
  for (std::size_t at = 0; at + glyphBytes <= font.size(); at += glyphBytes)
    out.insert(out.end(), font.begin() + static_cast<long>(at),
               font.begin() + static_cast<long>(at + keep));
  return out;
}

// A read function over a file held in a Bytes.
int ReadFrom(const void* source, std::uint32_t offset, std::uint8_t* out, std::uint32_t size) {
  const Bytes& file = *static_cast<const Bytes*>(source);
  if (offset > file.size() || size > file.size() - offset) return 0;
  std::memcpy(out, file.data() + offset, size);
  return 1;
}

// Bytes a pixel of `format`; 0 for the two mono formats, which have a bit a pixel.
int BytesPerPixel(HanPixelFormat format) {
  static const int bpp[] = {0, 0, 1, 2, 2, 3, 4, 4};
  return bpp[format];
}

// A surface of `format`, `padding` bytes past each row and a guard after the
// last, filled with a pattern so that a pixel written where it should not be
// shows.
struct Buffer {
  HanSurface surface{};
  Bytes bytes;
  Buffer(HanPixelFormat format, int width, int height, int padding) {
    int rowBytes = width * BytesPerPixel(format), rows = height;
    if (format == HAN_MONO_HLSB) rowBytes = (width + 7) / 8;
    if (format == HAN_MONO_VLSB) rowBytes = width, rows = (height + 7) / 8;
    bytes.resize(static_cast<std::size_t>((rowBytes + padding) * rows + 64));
    std::uint32_t seed = 12345;
    for (std::uint8_t& b : bytes)
      b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    surface = {bytes.data(), width, height, rowBytes + padding, format};
  }
};

// What one draw gave: the surface's bytes (its guard too), the touched rectangle, the pen.
struct Drawn {
  Bytes bytes;
  HanCoreRect touched;
  int pen;
};

// Draws `text` at (x, y) with `draw` (a build's han_core_draw_utf8_ex, or
// DrawCoreUtf8) onto a fresh patterned Buffer of `format`, in fixed colours.
template <class Draw>
Drawn DrawWith(Draw draw, const HanCoreFont& font, HanPixelFormat format, int width, int height,
               int padding, int x, int y, const char* text, unsigned flags) {
  Buffer b(format, width, height, padding);
  Drawn d{};
  d.pen = draw(&font, &b.surface, x, y, text, 0x123456u, 0xA1B2C3u, flags, &d.touched);
  d.bytes = b.bytes;
  return d;
}

// True when two draws gave the same bytes, pen and rectangle.
bool Same(const Drawn& a, const Drawn& b) {
  return a.bytes == b.bytes && a.pen == b.pen && a.touched.x == b.touched.x &&
         a.touched.y == b.touched.y && a.touched.width == b.touched.width &&
         a.touched.height == b.touched.height;
}

TEST(CoreWide, DrawsAsThePortableBuild) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this processor";
  const Bytes han = ReadBytes("Han.Fnt"), eng = ReadBytes("Eng.Fnt");
  const Bytes pack = ReadBytes("KSX1001.Pack");
  ASSERT_EQ(han.size(), 11008u);
  ASSERT_EQ(eng.size(), 1536u);
  ASSERT_NE(han_core_pack_check(pack.data(), static_cast<std::uint32_t>(pack.size())), 0u);
  const Bytes han12 = FirstRows(han, 32, 12), eng12 = FirstRows(eng, 16, 12);

  struct Font {
    const char* name;
    HanCoreFont font;
  };
  std::vector<Font> fonts(4);
  fonts[0] = {"16 rows", {}};
  fonts[0].font.han = han.data(), fonts[0].font.eng = eng.data();
  fonts[1] = {"12 rows", {}};
  fonts[1].font.han = han12.data(), fonts[1].font.eng = eng12.data(), fonts[1].font.rows = 12;
  fonts[2] = {"read function", {}};
  fonts[2].font.read = ReadFrom, fonts[2].font.han_source = &han, fonts[2].font.eng_source = &eng;
  fonts[3] = {"with a pack", fonts[0].font};
  fonts[3].font.pack = pack.data();

  const char* const texts[] = {
      u8"한글 비트맵 글꼴",         // syllables with and without finals, a space
      u8"Hello, World! 0123",       // ASCII only, 8 wide
      u8"ㄱㅏ값 ㅎ뷁 A가B",         // compatibility jamo, mixed widths
      u8"→ “인용” ★ ①",             // pack glyphs (the placeholder without a pack)
      u8"줄\n바꿈\r\n끝\t탭",       // line breaks and controls
      "\xEF\xBB\xBF\xC3\x28\xFF!",  // a byte-order mark, malformed sequences
      // long lines of whole cells, broken by a surrogate, a lone lead byte, a
      // control and line breaks, ending in a cut syllable
      u8"가나다 ab라마"
      "\xED\xA0\x80"
      u8"바사\x01아 z"
      "\xC3"
      u8"자차카타파하\n"
      u8"거너 더러머버서어저처커터퍼허\n\n~012 34가"
      "\xEA\xB0",
  };
  struct Place {
    int x, y;
  };
  const Place places[] = {{0, 0}, {3, 5}, {-5, -3}, {-17, 2}, {30, 20}, {9, -14}};
  const unsigned flagSets[] = {0u, HAN_CORE_OPAQUE, HAN_CORE_SCALE_2X,
                               HAN_CORE_OPAQUE | HAN_CORE_SCALE_2X};
  struct Shape {
    int width, height, padding;
  };
  const Shape shapes[] = {{37, 29, 3}, {64, 40, 0}, {141, 34, 1}};

  int draws = 0;
  for (const Font& font : fonts)
    for (int format = HAN_MONO_HLSB; format <= HAN_RGBA8888; ++format)
      for (const Shape& shape : shapes)
        for (const char* text : texts)
          for (const Place& place : places)
            for (unsigned flags : flagSets) {
              const auto f = static_cast<HanPixelFormat>(format);
              const Drawn portable =
                  DrawWith(han_core_draw_utf8_ex, font.font, f, shape.width, shape.height,
                           shape.padding, place.x, place.y, text, flags);
              const Drawn wide =
                  DrawWith(han_core_avx2_draw_utf8_ex, font.font, f, shape.width, shape.height,
                           shape.padding, place.x, place.y, text, flags);
              const Drawn chosen = DrawWith(DrawCoreUtf8, font.font, f, shape.width, shape.height,
                                            shape.padding, place.x, place.y, text, flags);
              ASSERT_TRUE(Same(portable, wide) && Same(portable, chosen))
                  << font.name << ", format " << format << ", " << shape.width << "x"
                  << shape.height << " + " << shape.padding << ", at (" << place.x << ", "
                  << place.y << "), flags " << flags << ", text \"" << text << "\""
                  << (Same(portable, wide) ? ": the library's choice differs" : "");
              ++draws;
            }
  EXPECT_GT(draws, 0);
}

// On a processor with AVX2 the library's choice is the wide build.
TEST(CoreWide, TheLibraryChoosesItWhereTheProcessorHasAvx2) {
  EXPECT_EQ(CoreDrawsWide(), __builtin_cpu_supports("avx2") != 0);
}

}  // namespace
