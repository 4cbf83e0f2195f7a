// Composition of characters into one-bit, 8-bit and 24-bit targets.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "hangul/hangul_internal.h"
#include "tests/hangul/hangul_fixtures.h"
#include "tests/support/test_support.h"

namespace {

using namespace hantest;
using Bytes = std::vector<std::uint8_t>;

class ComposeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    // Different fonts in slots 0 and 3, so that reading the wrong slot shows.
    WriteFontFiles(1, "one.han", "one.eng");
    WriteFontFiles(3, "three.han", "three.eng");
    ASSERT_EQ(LoadHanFont("one.han", 0) + LoadEngFont("one.eng", 0), 2);
    ASSERT_EQ(LoadHanFont("three.han", 3) + LoadEngFont("three.eng", 3), 2);
  }
  void TearDown() override {
    for (DibImage& image : images_) FreeImage(&image);
    ResetEngine();
    TakeMessageBoxes();
  }

  DibImage* Make(int width, int height, int bpp) {
    images_.emplace_back();
    DibImage* image = &images_.back();
    EXPECT_EQ(CreateImage(image, width, height, bpp), 1);
    std::memset(image->pixels, 0xA5, image->size);  // composing must clear it first
    return image;
  }

  ScopedTempDir dir_;
  std::deque<DibImage> images_;
};

Bytes PixelsOf(const DibImage& image) { return Bytes(image.pixels, image.pixels + image.size); }

// The OR of the 64-byte blocks at the given offsets of slot `slot`.
Bytes OrOfBlocks(int slot, const std::vector<int>& offsets) {
  Bytes out(64, 0);
  for (int offset : offsets)
    for (int i = 0; i < 64; ++i) out[i] |= FontBank[slot].bytes[offset + i];
  return out;
}

// The glyph of one-bit 32x16 composition as ink flags, [row][column].
std::vector<std::vector<bool>> InkOf(const Bytes& oneBit) {
  std::vector<std::vector<bool>> ink(16, std::vector<bool>(32));
  for (int r = 0; r < 16; ++r)
    for (int x = 0; x < 32; ++x) ink[r][x] = (oneBit[4 * r + x / 8] >> (7 - x % 8) & 1) != 0;
  return ink;
}

struct BlockCase {
  const char* name;
  char character[3];
  std::vector<int> offsets;  // of its blocks in the slot
};
const BlockCase kBlockCases[] = {
    {"ga 0x8861", "\x88\x61", {0, 9728}},
    {"gak 0x8862", "\x88\x62", {6080, 12416, 15104}},
    {"han 0xD065", "\xD0\x65", {7232, 13760, 15296}},
    {"ha 0xD061", "\xD0\x61", {1152, 9728}},
    {"eo 0xB4E1", "\xB4\xE1", {704, 11328}},
    {"won 0xB6A5", "\xB6\xA5", {9216, 14656, 17024}},
    {"fill 0x8441", "\x84\x41", {}},
    {"A (65)", "A", {112192}},
    {"0x80 0x00", "\x80", {116224}},
    {"0x01 0x00", "\x01", {108096}},
};

TEST_F(ComposeTest, BlockAddressesInSlots0And3) {
  for (int slot : {0, 3}) {
    SelectHanFont(slot);
    for (const BlockCase& c : kBlockCases) {
      SCOPED_TRACE(testing::Message() << c.name << " slot " << slot);
      const Bytes expected = OrOfBlocks(slot, c.offsets);
      // The canvases' shape and the one-bit 16x16 and 8x16 images take whole blocks.
      for (int width : {32, 16, 8}) {
        DibImage* target = Make(width, 16, 1);
        ComposeGlyph(target, c.character);
        EXPECT_EQ(PixelsOf(*target), expected) << width;
        ComposeGlyph(target, c.character);  // the same bytes again: cleared first
        EXPECT_EQ(PixelsOf(*target), expected) << width;
      }
    }
  }
}

// The blocks of one syllable draw in separate rows of the synthetic font, so
// each row band names the glyph (set << 5 | glyph number) that was taken.
TEST_F(ComposeTest, SyllableTakesEachJamoOnce) {
  DibImage* target = Make(32, 16, 1);
  ComposeGlyph(target, "\xB6\xA5");  // 원: ㅇ (12) in set 7, ㅝ (15) in set 3, ㄴ (4) in set 1
  EXPECT_EQ(target->pixels[4 * 0], 7 << 5 | 12);
  EXPECT_EQ(target->pixels[4 * 6], 3 << 5 | 15);
  EXPECT_EQ(target->pixels[4 * 11], 1 << 5 | 4);
  EXPECT_EQ(target->pixels[4 * 0 + 1], 1 << 4 | 0);  // salt 1: slot 0
}

// 8-bit and 24-bit targets are made from the byte planes; their pixels must show
// the same glyph as the one-bit composition, clipped to the target.
TEST_F(ComposeTest, DeepTargetsFormTheCharacter) {
  struct Case {
    int bpp, width, height;
    char character[3];
    int glyphWidth;  // 16, 8, or 0 for a blank glyph
  };
  const Case cases[] = {
      {8, 16, 16, "\xD0\x65", 16}, {24, 16, 16, "\xD0\x65", 16}, {8, 8, 16, "A", 8},
      {24, 8, 16, "z", 8},         {8, 32, 16, "\xB6\xA5", 16},  {24, 40, 20, "\x88\x62", 16},
      {8, 5, 3, "\xD0\x65", 16},   {24, 3, 7, "A", 8},           {8, 16, 16, "\x84\x41", 0},
      {8, 8, 16, "\x80", 0},       {24, 8, 16, "\x01", 0},       {24, 16, 16, "\x7F", 8},
  };
  for (int slot : {0, 3}) {
    SelectHanFont(slot);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.bpp << " bits " << c.width << "x" << c.height << " code " << std::hex
                   << (static_cast<unsigned>(static_cast<std::uint8_t>(c.character[0])) << 8 |
                       static_cast<std::uint8_t>(c.character[1]))
                   << " slot " << slot);
      DibImage* canvas = Make(32, 16, 1);
      ComposeGlyph(canvas, c.character);
      const auto ink = InkOf(PixelsOf(*canvas));

      DibImage* target = Make(c.width, c.height, c.bpp);
      ComposeGlyph(target, c.character);
      const int bytesPerPixel = c.bpp / 8;
      int inkPixels = 0;
      for (int y = 0; y < c.height; ++y) {
        for (int i = 0; i < target->stride; ++i) {
          const int x = i / bytesPerPixel;
          const bool inGlyph = x < c.width && x < c.glyphWidth && y < 16;
          const bool expectInk = inGlyph && ink[y][x];
          inkPixels += expectInk;
          ASSERT_EQ(target->pixels[y * target->stride + i], expectInk ? 0xFF : 0x00)
              << "pixel " << x << "," << y;
        }
      }
      if (c.glyphWidth != 0 && c.width >= 8 && c.height >= 16) {
        EXPECT_GT(inkPixels, 0);
      }
    }
  }
}

// One-bit targets other than one block take the blocks row by row, within their
// own rows: at most 4 bytes a row, at most 16 rows.
TEST_F(ComposeTest, OtherOneBitTargets) {
  DibImage* canvas = Make(32, 16, 1);
  ComposeGlyph(canvas, "\xD0\x65");
  const Bytes glyph = PixelsOf(*canvas);
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{64, 20}, Case{8, 8}, Case{40, 16}, Case{16, 1}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    DibImage* target = Make(c.width, c.height, 1);
    ComposeGlyph(target, "\xD0\x65");
    for (int y = 0; y < c.height; ++y)
      for (int i = 0; i < target->stride; ++i)
        EXPECT_EQ(target->pixels[y * target->stride + i], (y < 16 && i < 4) ? glyph[4 * y + i] : 0)
            << "byte " << i << " of row " << y;
  }
}

// The glyph canvas takes its blocks from tables made at compile time; every
// other one-bit target finds them field by field. For every code of the 32768
// that the composer tells apart (bit 15 is not examined), both give the same
// glyph: a 32 x 20 target's first 16 rows against the canvas.
TEST_F(ComposeTest, CanvasAndOtherTargetsAgreeOnEveryCode) {
  DibImage* canvas = Make(32, 16, 1);
  DibImage* tall = Make(32, 20, 1);
  for (unsigned code = 0; code < 0x8000; ++code) {
    const char character[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
    ComposeGlyph(canvas, character);
    ComposeGlyph(tall, character);
    ASSERT_EQ(std::memcmp(canvas->pixels, tall->pixels, 64), 0) << "code " << std::hex << code;
  }
}

// A hand-made record whose pixel block is smaller than its rows claim: nothing
// is written past the block (the address sanitizer watches the exact buffer).
TEST_F(ComposeTest, NeverWritesPastThePixelBlock) {
  DibImage* canvas = Make(32, 16, 1);
  ComposeGlyph(canvas, "\xD0\x65");
  const Bytes oneBit = PixelsOf(*canvas);
  DibImage* deep = Make(16, 16, 8);
  ComposeGlyph(deep, "\xD0\x65");
  const Bytes eightBit = PixelsOf(*deep);

  struct Case {
    int bpp, width, height, stride, size;
    const Bytes* whole;
  };
  for (const Case& c : {Case{1, 32, 16, 4, 40, &oneBit}, Case{1, 32, 16, 4, 1, &oneBit},
                        Case{8, 16, 16, 16, 100, &eightBit}, Case{8, 64, 16, 16, 256, &eightBit},
                        Case{24, 16, 16, 48, 200, nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bits, size " << c.size);
    std::vector<std::uint8_t> block(c.size, 0xA5);
    DibImage record{};
    record.pixels = block.data();
    record.width = c.width;
    record.height = c.height;
    record.bpp = c.bpp;
    record.stride = c.stride;
    record.size = c.size;
    ComposeGlyph(&record, "\xD0\x65");
    if (c.whole != nullptr) {
      EXPECT_EQ(block, Bytes(c.whole->begin(), c.whole->begin() + c.size));
    }
  }
}

TEST_F(ComposeTest, BlankOrUntouched) {
  // A slot outside 0..9 (the variable written directly) composes a blank glyph;
  // so does a depth without a glyph form.
  for (int slot : {10, -1, 1000000}) {
    CurrentFontSlot = slot;
    DibImage* target = Make(32, 16, 1);
    ComposeGlyph(target, "\xD0\x65");
    EXPECT_EQ(PixelsOf(*target), Bytes(64, 0)) << slot;
  }
  CurrentFontSlot = 0;
  DibImage* sixteen = Make(16, 16, 16);
  ComposeGlyph(sixteen, "\xD0\x65");
  EXPECT_EQ(PixelsOf(*sixteen), Bytes(sixteen->size, 0));

  // Records that hold no image and null pointers are left alone.
  DibImage empty{};
  ComposeGlyph(&empty, "\xD0\x65");
  EXPECT_EQ(empty.pixels, nullptr);
  DibImage* released = Make(32, 16, 1);
  FreeImage(released);
  ComposeGlyph(released, "\xD0\x65");
  ComposeGlyph(nullptr, "\xD0\x65");
  DibImage* target = Make(32, 16, 1);
  ComposeGlyph(target, nullptr);
  EXPECT_EQ(PixelsOf(*target), Bytes(64, 0xA5));
}

TEST(OrBytes, OrsExactlyCountBytes) {
  const std::uint8_t source[4] = {0x0F, 0xF0, 0x01, 0x80};
  struct Case {
    std::int32_t count;
    Bytes expected;
  };
  for (const Case& c : {Case{0, {0x10, 0x10, 0x10, 0x10}}, Case{-5, {0x10, 0x10, 0x10, 0x10}},
                        Case{3, {0x1F, 0xF0, 0x11, 0x10}}}) {
    Bytes target(4, 0x10);
    OrBytes(source, target.data(), c.count);
    EXPECT_EQ(target, c.expected) << c.count;
  }
}

}  // namespace
