// The colour filter on 24-bit images.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/image.h"
#include "tests/support/test_support.h"

namespace {

// Runs FilterImage over small images from CreateImage that hold known colours, then compares what
// is left in their pixel buffers. SetPixel fills a picture, the filter changes it in place, and
// PixelAt reads it back as a Bgr, which failing checks print through operator<<. The cases cover
// the arithmetic of the modes, depths other than 24 bits, and rectangles that reach outside the
// picture. An image made in a loop is freed before the next round, as each round starts from a new
// record.
struct Bgr {
  int blue, green, red;
  bool operator==(const Bgr& o) const { return blue == o.blue && green == o.green && red == o.red; }
};

std::ostream& operator<<(std::ostream& out, const Bgr& p) {
  return out << "(" << p.blue << ", " << p.green << ", " << p.red << ")";
}

// Rows are stride bytes apart, not 3 * width: a 3 pixel row takes 9 bytes but is padded to 12. The
// bytes widen to int, so a failure prints numbers instead of characters.
Bgr PixelAt(const DibImage& image, int x, int y) {
  const std::uint8_t* p = image.pixels + y * image.stride + 3 * x;
  return {p[0], p[1], p[2]};
}

void SetPixel(DibImage& image, int x, int y, Bgr value) {
  std::uint8_t* p = image.pixels + y * image.stride + 3 * x;
  p[0] = static_cast<std::uint8_t>(value.blue);
  p[1] = static_cast<std::uint8_t>(value.green);
  p[2] = static_cast<std::uint8_t>(value.red);
}

// Each case filters pixel (1, 0) of a 3 x 2 picture whose every pixel holds the
// input; only that pixel may change.
TEST(ColorFilter, ModesAndPercentages) {
  struct Case {
    int mode, percent;
    Bgr in, out;
  };
  // Mode 0 writes the mean of all three channels: (10 + 20 + 40) / 3 = 23, and 11 at 50%. Modes 1,
  // 2 and 3 keep blue, green or red and give the other two their mean: mode 1 on (10, 20, 41)
  // keeps 10 and writes (20 + 41) / 2 = 30. Fractions are dropped, and the percentage never
  // touches the kept channel.
  const Case cases[] = {
      {0, 100, {10, 20, 40}, {23, 23, 23}},
      {0, 50, {10, 20, 40}, {11, 11, 11}},
      {1, 100, {10, 20, 41}, {10, 30, 30}},
      {2, 100, {10, 20, 41}, {25, 20, 25}},
      {3, 100, {10, 20, 41}, {15, 15, 41}},
      {0, 0, {10, 20, 40}, {0, 0, 0}},
      {1, 0, {10, 20, 41}, {10, 0, 0}},
      {4, 100, {10, 20, 41}, {10, 20, 41}},  // unknown modes change nothing
      {-1, 100, {10, 20, 41}, {10, 20, 41}},
      {0, 200, {200, 200, 200}, {255, 255, 255}},  // clamped, not wrapped to 144
      {2, 150, {0, 100, 200}, {150, 100, 150}},
      {0, 10, {10, 10, 10}, {1, 1, 1}},  // exact: 10% of 10 is 1
      {3, 5, {20, 20, 99}, {1, 1, 99}},  // 5% of 20 is 1
      {0, 99, {100, 100, 100}, {99, 99, 99}},
      {0, 101, {255, 255, 255}, {255, 255, 255}},
      {0, -50, {10, 20, 40}, {0, 0, 0}},  // a negative strength counts as 0
      {0, INT_MAX, {1, 1, 1}, {255, 255, 255}},
      {0, INT_MIN, {255, 255, 255}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    DibImage image{};
    ASSERT_EQ(CreateImage(&image, 3, 2, 24), 1);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(image, x, y, c.in);
    FilterImage(&image, 1, 0, 1, 1, c.mode, c.percent);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(PixelAt(image, x, y), x == 1 && y == 0 ? c.out : c.in)
            << "mode " << c.mode << " at " << c.percent << "%, pixel " << x << "," << y;
    FreeImage(&image);
  }
}

TEST(ColorFilter, OtherDepthsAreLeftAlone) {
  for (const int bpp : {8, 1, 16}) {
    DibImage image{};
    ASSERT_EQ(CreateImage(&image, 16, 4, bpp), 1);
    // As 7 is odd, the low byte takes 256 different values before it repeats, so a moved byte
    // shows as well as a changed one.
    for (int i = 0; i < image.size; ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::vector<std::uint8_t> before(image.pixels, image.pixels + image.size);
    for (int mode = 0; mode < 4; ++mode) FilterImage(&image, 0, 0, 16, 4, mode, 50);
    EXPECT_EQ(std::vector<std::uint8_t>(image.pixels, image.pixels + image.size), before)
        << bpp << " bits";
    FreeImage(&image);
  }
}

// A 5 x 3 picture has one byte of row padding; rectangles reaching outside are
// clipped and the padding keeps its value.
TEST(ColorFilter, RectanglesAreClippedToThePicture) {
  struct Case {
    int x, y, w, h;
    int left, top, right, bottom;  // the pixels that change
  };
  // The changed area is half-open: x = -2 with w = 4 ends before column 2, leaving columns 0 and
  // 1. INT_MAX + INT_MAX does not fit an int, so the far edge must not come from a plain int sum.
  const Case cases[] = {
      {0, 0, 5, 3, 0, 0, 5, 3},
      {3, 1, 100, 100, 3, 1, 5, 3},
      {-2, -2, 4, 3, 0, 0, 2, 1},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0},
      {INT_MAX, 0, INT_MAX, 3, 0, 0, 0, 0},
      {1, 1, 0, 1, 0, 0, 0, 0},
      {1, 1, 2, -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DibImage image{};
    ASSERT_EQ(CreateImage(&image, 5, 3, 24), 1);
    ASSERT_EQ(image.stride, 16);
    // Fills the padding too; the pixels are then overwritten, so only byte 15 of each row still
    // holds 0xAB.
    std::memset(image.pixels, 0xAB, image.size);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) SetPixel(image, x, y, {10, 20, 40});
    FilterImage(&image, c.x, c.y, c.w, c.h, 0, 100);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        const Bgr expected = inside ? Bgr{23, 23, 23} : Bgr{10, 20, 40};
        EXPECT_EQ(PixelAt(image, x, y), expected)
            << c.x << "," << c.y << " " << c.w << "x" << c.h << ": pixel " << x << "," << y;
      }
      EXPECT_EQ(image.pixels[y * image.stride + 15], 0xAB) << "padding of row " << y;
    }
    FreeImage(&image);
  }
  FilterImage(nullptr, 0, 0, 1, 1, 0, 100);
  DibImage empty{};
  FilterImage(&empty, 0, 0, 1, 1, 0, 100);
}

}  // namespace
