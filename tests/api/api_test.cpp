// The namespaced API against the core it is built on: the same pixels in every
// pixel format, the line-break rule, the errors a user meets, and fonts shared
// by threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "api/hanbitmap/classic.hpp"
#include "api/hanbitmap/hanbitmap.hpp"
#include "core/hanbitmap_core.h"
#include "hangul/faces.h"
#include "tests/support/test_support.h"

namespace hb = hanbitmap;

namespace {

// The face as the build makes it: the two fonts and the glyph packs.
const hb::Font& TheFont() {
  static const hb::Font font = hb::Font::open(RunDir());
  return font;
}

// The two fonts alone, as the core draws with them.
const hb::Font& FontsAlone() {
  static const hb::Font font = hb::Font::from_files(RunDir() + "/Han.Fnt", RunDir() + "/Eng.Fnt");
  return font;
}

// The same font files as the core reads them.
HanCoreFont CoreFont() {
  static const std::string han = ReadFile(RunDir() + "/Han.Fnt");
  static const std::string eng = ReadFile(RunDir() + "/Eng.Fnt");
  HanCoreFont font{};
  font.han = reinterpret_cast<const std::uint8_t*>(han.data());
  font.eng = reinterpret_cast<const std::uint8_t*>(eng.data());
  return font;
}

// Syllables, ASCII, a character without a glyph (·) and malformed UTF-8.
const char* const kText = "한글 Hangul, 뷁! \xE0\x80?·\n둘째 줄\xFF";

TEST(ApiRender, IsTheCoresDrawingOnTheBackgroundAndSizedByMeasure) {
  const hb::Image image = hb::render(FontsAlone(), kText);
  const hb::Size size = hb::measure(FontsAlone(), kText);
  ASSERT_EQ(size, (hb::Size{8 * 21, 32}));
  ASSERT_EQ(image.width(), size.width);
  ASSERT_EQ(image.height(), size.height);
  std::vector<std::uint8_t> expected(image.stride() * image.height(), 0xFF);
  const HanSurface surface{expected.data(), image.width(), image.height(),
                           static_cast<int>(image.stride()), HAN_RGBA8888};
  const HanCoreFont font = CoreFont();
  han_core_draw_utf8(&font, &surface, 0, 0, kText, 0x000000, 0xFFFFFF, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(image.data(), image.data() + expected.size()), expected);
  EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu);
}

// A text of many more characters than a layout keeps composed, each met again
// after others took its place, and ASCII between them: still the core's pixels.
TEST(ApiRender, CharactersMetAgainDrawAsTheCoreDrawsThem) {
  std::string text;
  char utf8[4];
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t c = 0xAC00; c < 0xAC00 + 700; ++c) {
      text.append(utf8, static_cast<std::size_t>(han_core_utf8_put(c, utf8)));
      if (c % 7 == 0) text += static_cast<char>('A' + c % 26);
      if (c % 50 == 0) text += '\n';
    }
  }
  const hb::Image image = hb::render(FontsAlone(), text);
  std::vector<std::uint8_t> expected(image.stride() * image.height(), 0xFF);
  const HanSurface surface{expected.data(), image.width(), image.height(),
                           static_cast<int>(image.stride()), HAN_RGBA8888};
  const HanCoreFont font = CoreFont();
  han_core_draw_utf8(&font, &surface, 0, 0, text.c_str(), 0x000000, 0xFFFFFF, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(image.data(), image.data() + expected.size()), expected);
}

// Transparent ink over what an image holds, clipped at every edge, as the core
// draws it, in both 32-bit layouts.
TEST(ApiDraw, TransparentInkClippedAsTheCoreDrawsIt) {
  const HanCoreFont font = CoreFont();
  for (const auto format : {hb::PixelFormat::rgba8888, hb::PixelFormat::bgra8888}) {
    const int width = 45, height = 20, stride = 45 * 4;
    std::vector<std::uint8_t> ours(stride * height), core(stride * height);
    for (std::size_t i = 0; i < ours.size(); ++i)
      ours[i] = core[i] = static_cast<std::uint8_t>(i * 7);
    hb::Style style;
    style.ink = 0x3366CC;
    style.background = std::nullopt;
    const hb::Surface surface{ours.data(), width, height, stride, format};
    hb::draw(surface, -5, -3, FontsAlone(), "가A\n나다라", style);
    const HanSurface raw{core.data(), width, height, stride, static_cast<HanPixelFormat>(format)};
    han_core_draw_utf8(&font, &raw, -5, -3, "가A\n나다라", 0x3366CC, 0, 0);
    EXPECT_EQ(ours, core);
  }
}

// Characters beyond the two fonts come from the face's glyph packs, at the
// pack glyph's width; without packs they are the placeholder.
TEST(ApiRender, GlyphPacksGiveTheCharactersBeyondTheFonts) {
  const std::string pack = ReadFile(RunDir() + "/KSX1001.Pack");
  const auto* data = reinterpret_cast<const std::uint8_t*>(pack.data());
  ASSERT_GT(han_core_pack_check(data, static_cast<std::uint32_t>(pack.size())), 0u);
  const std::uint8_t* rows = nullptr;
  const int width = han_core_pack_glyph(data, 0x300C, &rows);  // 「
  ASSERT_GT(width, 0);
  const hb::Image image = hb::render(TheFont(), "「");
  ASSERT_EQ(image.width(), width);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < width; ++x) {
      const bool ink = (rows[(width / 8) * y + x / 8] >> (7 - x % 8) & 1) != 0;
      ASSERT_EQ(image.pixel(x, y), ink ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
    }
  EXPECT_EQ(hb::render(FontsAlone(), "「").width(), 8);  // '?'
  EXPECT_EQ(hb::measure(TheFont(), "「」").width, 2 * width);
  try {
    hb::Font::from_memory(std::vector<std::uint8_t>(11008), std::vector<std::uint8_t>(1536),
                          {std::vector<std::uint8_t>(pack.begin(), pack.begin() + 40)});
    ADD_FAILURE() << "a cut pack was taken";
  } catch (const hb::Error& e) {
    EXPECT_NE(std::string(e.what()).find("not a glyph pack"), std::string::npos) << e.what();
  }
}

TEST(ApiRender, TransparentColouredAndScaled) {
  hb::Style style;
  style.ink = 0x123456;
  style.background = std::nullopt;
  const hb::Image plain = hb::render(TheFont(), "가A", style);
  style.scale = 3;
  const hb::Image big = hb::render(TheFont(), "가A", style);
  ASSERT_EQ(big.width(), plain.width() * 3);
  ASSERT_EQ(big.height(), 48);
  int ink = 0;
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x) {
      const std::uint32_t expected = plain.pixel(x / 3, y / 3);
      ASSERT_EQ(big.pixel(x, y), expected) << x << "," << y;
      ink += expected != 0;
    }
  EXPECT_GT(ink, 0);
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const std::uint32_t p = plain.pixel(x, y);
      ASSERT_TRUE(p == 0 || p == 0xFF123456u) << std::hex << p;
    }
}

// Every pixel format: draw's background and ink equal the core drawing the
// same text opaque, clipped the same at the surface's edge.
TEST(ApiDraw, SurfacesOfEveryFormatMatchTheCore) {
  const HanCoreFont font = CoreFont();
  for (int format = HAN_MONO_HLSB; format <= HAN_RGBA8888; ++format) {
    SCOPED_TRACE(format);
    const int width = 61, height = 37, stride = 61 * 4;
    std::vector<std::uint8_t> ours(stride * height, 0x5A), core(stride * height, 0x5A);
    hb::Style style;
    style.ink = 0xC08040;
    style.background = 0x204080;
    const hb::Surface surface{ours.data(), width, height, stride,
                              static_cast<hb::PixelFormat>(format)};
    const hb::Rect drawn = hb::draw(surface, 3, 5, FontsAlone(), "글자 A\nB한", style);
    EXPECT_EQ(drawn, (hb::Rect{3, 5, 48, 32}));
    const HanSurface raw{core.data(), width, height, stride, static_cast<HanPixelFormat>(format)};
    han_core_draw_utf8(&font, &raw, 3, 5, "글자 A", 0xC08040, 0x204080, 1);
    han_core_draw_utf8(&font, &raw, 3, 21, "B한   ", 0xC08040, 0x204080, 1);
    EXPECT_EQ(ours, core);
  }
}

TEST(ApiDraw, ClipsToTheImageAndAligns) {
  hb::Image image(40, 40, 0xFF00FF00u);
  hb::Style style;
  style.align = hb::Align::right;
  const hb::Rect drawn = hb::draw(image, 30, -8, TheFont(), "가\nAB", style);
  EXPECT_EQ(drawn, (hb::Rect{30, 0, 10, 24}));
  EXPECT_EQ(image.pixel(29, 0), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(30, 23), 0xFFFFFFFFu);  // white background of line two's blank left
  EXPECT_EQ(image.pixel(30, 24), 0xFF00FF00u);
  EXPECT_EQ(hb::draw(image, 40, 0, TheFont(), "가"), hb::Rect{});
  // Right-aligned, "AB" ends where "가" ends: its box is 16 wide, "AB" too.
  const hb::Image centred = hb::render(TheFont(), "가나다\nA", {0, 0xFFFFFF, 1, hb::Align::centre});
  const hb::Image left = hb::render(TheFont(), "A");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(centred.pixel(20 + x, 16 + y), left.pixel(x, y));
}

struct WrapCase {
  const char* text;
  int width;
  hb::Wrap mode;
  std::vector<std::string> lines;
};

TEST(ApiWrap, BreaksAsKoreanTypographyDoes) {
  const std::vector<WrapCase> cases = {
      // 16 syllables fill 256 pixels exactly; the 17th goes on.
      {"가나다라마바사아자차카타파하거너더",
       256,
       hb::Wrap::words,
       {"가나다라마바사아자차카타파하거너", "더"}},
      {"hello world foo bar", 80, hb::Wrap::words, {"hello", "world foo", "bar"}},
      {"hello world foo bar", 80, hb::Wrap::chars, {"hello worl", "d foo bar"}},
      // Closing punctuation stays with the word before it, opening with the one after.
      {"가나다라.", 64, hb::Wrap::chars, {"가나다", "라."}},
      {"가나 (다라)", 64, hb::Wrap::words, {"가나", "(다라)"}},
      {"가나다 (라", 72, hb::Wrap::chars, {"가나다", "(라"}},
      {"말했다. “좋아” 그래", 64, hb::Wrap::words, {"말했다.", "“좋아”", "그래"}},
      // Line feeds end lines; the empty lines stay.
      {"a\n\nb", 64, hb::Wrap::words, {"a", "", "b"}},
      {"", 64, hb::Wrap::words, {""}},
      // A glyph wider than the line stands alone rather than stop the text.
      {"가나", 8, hb::Wrap::words, {"가", "나"}},
      // Spaces at a break belong to no line; leading ones are the text's own.
      {"  ab   cd", 40, hb::Wrap::words, {"  ab", "cd"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> lines = hb::wrap(TheFont(), c.text, c.width, c.mode);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) {
      const int width = hb::measure(TheFont(), line).width;
      EXPECT_TRUE(width <= c.width || width == 16) << line;  // 16: one glyph alone
    }
  }
}

TEST(ApiWrap, RenderWithAWidthIsThatWideAndAligned) {
  hb::Style style;
  style.width = 100;
  style.align = hb::Align::right;
  const hb::Image image = hb::render(TheFont(), "가나다 라마바사", style);
  ASSERT_EQ(image.width(), 100);
  ASSERT_EQ(image.height(), 32);
  EXPECT_EQ(hb::measure(TheFont(), "가나다 라마바사", style), (hb::Size{100, 32}));
  const hb::Image second = hb::render(TheFont(), "라마바사");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(image.pixel(36 + x, 16 + y), second.pixel(x, y));
}

// A line wider than the style's width (a syllable in 10 pixels) starts at 0, as
// the core places it, and the box grows to hold it; the other lines are placed in
// that box.
TEST(ApiWrap, AnOverWideLineStartsAtTheBoxsLeft) {
  const struct {
    hb::Align align;
    int letterX;
  } cases[] = {{hb::Align::left, 0}, {hb::Align::centre, 4}, {hb::Align::right, 8}};
  const hb::Image syllable = hb::render(TheFont(), "가");
  const hb::Image letter = hb::render(TheFont(), "A");
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    hb::Style style;
    style.width = 10;
    style.align = c.align;
    const hb::Image image = hb::render(TheFont(), "가\nA", style);
    ASSERT_EQ(image.width(), 16);
    ASSERT_EQ(image.height(), 32);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) ASSERT_EQ(image.pixel(x, y), syllable.pixel(x, y));
      for (int x = 0; x < 8; ++x) ASSERT_EQ(image.pixel(c.letterX + x, 16 + y), letter.pixel(x, y));
    }
  }
}

TEST(ApiErrors, SayWhatIsWrongInOneLine) {
  const std::string dir = RunDir();
  const auto message = [](auto call) -> std::string {
    try {
      call();
    } catch (const hb::Error& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_NE(message([] { hb::Font::open("/nonexistent/fonts"); }).find("No such file"),
            std::string::npos);
  EXPECT_NE(message([] { hb::Font::open("nofamily"); }).find("no font family 'nofamily'"),
            std::string::npos);
  const std::string tiny = ::testing::TempDir() + "/tiny.fnt";
  WriteFile(tiny, "x");
  EXPECT_EQ(message([&] { hb::Font::from_files(tiny, dir + "/Eng.Fnt"); }),
            "Font::from_files: " + tiny +
                ": not a font file of its format (1 bytes; a Hangul font has 11008)");
  EXPECT_NE(message([] {
              hb::render(TheFont(), "a", {0, 0, 17});
            }).find("scale 17"),
            std::string::npos);
  EXPECT_NE(message([] { hb::Image::load("/nonexistent.png"); }).find("No such file"),
            std::string::npos);
  EXPECT_NE(message([] { hb::Image(1 << 20, 1 << 20); }).find("too large"), std::string::npos);
  EXPECT_NE(message([] { hb::Image().save_png("/tmp/x.png"); }).find("empty"), std::string::npos);
  EXPECT_NE(message([&] { hb::Image::load(tiny); }).find("neither a PNG nor a PCX"),
            std::string::npos);
}

// Every carried face opens by the name hantext --family takes, each drawing its own
// glyphs.
TEST(ApiFont, OpensEveryCarriedFaceByName) {
  const std::string before = hb::Font::data_folder();
  hb::Font::set_data_folder(RunDir());
  std::vector<std::vector<std::uint8_t>> pictures;
  for (int i = 0; i < HanFaceCount(); ++i) {
    SCOPED_TRACE(HanFaceAt(i)->name);
    const hb::Image image = hb::render(hb::Font::open(HanFaceAt(i)->name), "한글 ㅠㅠ");
    ASSERT_FALSE(image.empty());
    pictures.emplace_back(image.data(), image.data() + image.stride() * image.height());
  }
  hb::Font::set_data_folder(before);
  ASSERT_GE(pictures.size(), 2u);
  EXPECT_NE(pictures[0], pictures[1]);
}

TEST(ApiImage, PngRoundTripKeepsAlphaAndPcxLoads) {
  hb::Style style;
  style.background = std::nullopt;
  style.ink = 0xFF0000;
  const hb::Image image = hb::render(TheFont(), "한", style);
  const std::string path = ::testing::TempDir() + "/api_round.png";
  image.save_png(path);
  const hb::Image back = hb::Image::load(path);
  ASSERT_EQ(back.width(), image.width());
  EXPECT_TRUE(std::equal(back.data(), back.data() + back.stride() * back.height(), image.data()));
  const hb::Image pcx = hb::Image::load(RunDir() + "/Test.Pcx");
  EXPECT_GT(pcx.width(), 0);
  EXPECT_EQ(pcx.pixel(0, 0) >> 24, 0xFFu);
  // Through the classic record and back: transparent pixels meet white.
  DibImage dib = hb::to_dib(image);
  const hb::Image again = hb::from_dib(dib);
  FreeImage(&dib);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(again.pixel(x, y), image.pixel(x, y) == 0 ? 0xFFFFFFFFu : 0xFFFF0000u);
}

// Eight threads, two fonts (one from files, one from memory), the same pixels
// as one thread drew.
TEST(ApiThreads, EightThreadsTwoFontsSamePixels) {
  const std::string han = ReadFile(RunDir() + "/Han.Fnt"), eng = ReadFile(RunDir() + "/Eng.Fnt");
  const hb::Font second = hb::Font::from_memory({han.begin(), han.end()}, {eng.begin(), eng.end()});
  const hb::Font* fonts[2] = {&TheFont(), &second};
  const std::string text = "여러 스레드가 같은 글꼴로 그립니다. Threads share a font.";
  hb::Style style;
  style.width = 200;
  const hb::Image expected = hb::render(TheFont(), text, style);
  std::vector<int> same(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const hb::Image image = hb::render(*fonts[t % 2], text, style);
        same[t] += std::equal(image.data(), image.data() + image.stride() * image.height(),
                              expected.data());
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(same, std::vector<int>(8, 20));
}

}  // namespace
