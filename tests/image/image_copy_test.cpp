// Copying and scaling between images, and clearing rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/image.h"
#include "tests/support/scoped_image.h"
#include "tests/support/test_support.h"

namespace {

// The source columns that a copy of sw columns onto dw reads (or rows, when
// `rows` is set): a 16-bit source holds index + 1 in each pixel, and the
// destination has room beyond the rectangle, which must stay untouched.
std::vector<int> SampledIndexes(int sw, int dw, bool rows) {
  Image source(rows ? 1 : sw, rows ? sw : 1, 16);
  for (int i = 0; i < sw; ++i) {
    const int value = i + 1;
    std::uint8_t* pixel = rows ? source.At(0, i) : source.At(i, 0);
    pixel[0] = static_cast<std::uint8_t>(value & 0xFF);
    pixel[1] = static_cast<std::uint8_t>(value >> 8);
  }
  Image destination(rows ? 2 : dw + 4, rows ? dw + 4 : 2, 16);
  if (rows)
    StretchCopyImage(&destination.d, 0, 0, 1, dw, &source.d, 0, 0, 1, sw);
  else
    StretchCopyImage(&destination.d, 0, 0, dw, 1, &source.d, 0, 0, sw, 1);

  std::vector<int> read;
  for (int y = 0; y < destination.d.height; ++y) {
    for (int x = 0; x < destination.d.width; ++x) {
      const std::uint8_t* pixel = destination.At(x, y);
      const int value = pixel[0] | pixel[1] << 8;
      const bool inside = rows ? (x == 0 && y < dw) : (y == 0 && x < dw);
      if (inside) {
        EXPECT_NE(value, 0) << "pixel " << x << "," << y << " not written";
        read.push_back(value - 1);
      } else {
        EXPECT_EQ(value, 0) << "pixel " << x << "," << y << " written outside the rectangle";
      }
    }
  }
  return read;
}

TEST(ImageCopy, CharacterIntoPictureKeepsZeroPixelsAndTakesColours) {
  Image picture(100, 80, 8);
  picture.Fill(7);
  picture.d.bitmapInfo->bmiColors[5].rgbReserved = 0x5A;  // the copy leaves the fourth byte alone
  Image glyph(16, 16, 8);
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) *glyph.At(i, j) = (i + j) % 3 == 0 ? 0 : (i * 16 + j) % 250 + 1;
  for (int i = 0; i < 256; ++i) {
    RGBQUAD& entry = glyph.d.bitmapInfo->bmiColors[i];
    entry = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i ^ 0x55), 0};
  }

  CopyImageRect(&picture.d, 40, 32, &glyph.d, 0, 0, 16, 16);

  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool inside = x >= 40 && x < 56 && y >= 32 && y < 48;
      const int source = inside ? *glyph.At(x - 40, y - 32) : 0;
      ASSERT_EQ(*picture.At(x, y), source != 0 ? source : 7) << x << "," << y;
    }
  }
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& to = picture.d.bitmapInfo->bmiColors[i];
    const RGBQUAD& from = glyph.d.bitmapInfo->bmiColors[i];
    EXPECT_EQ(to.rgbBlue, from.rgbBlue);
    EXPECT_EQ(to.rgbGreen, from.rgbGreen);
    EXPECT_EQ(to.rgbRed, from.rgbRed);
  }
  EXPECT_EQ(picture.d.bitmapInfo->bmiColors[5].rgbReserved, 0x5A);
  // Only the colour table changes: the picture's own colours and palette stay.
  EXPECT_EQ(std::memcmp(picture.d.rgb, DefaultPalette, sizeof picture.d.rgb), 0);
  EXPECT_EQ(picture.d.logPalette->palPalEntry[1].peBlue, 0xAB);
  EXPECT_EQ(picture.d.logPalette->palPalEntry[255].peRed, 0xFF);
}

TEST(ImageCopy, UnscaledCopyMapsRowsAndColumnsOneToOne) {
  Image source(20, 10, 8);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) *source.At(x, y) = static_cast<std::uint8_t>(1 + x + 20 * y);
  Image destination(30, 12, 8);
  CopyImageRect(&destination.d, 5, 4, &source.d, 3, 2, 10, 5);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 4 && y < 9;
      ASSERT_EQ(*destination.At(x, y), inside ? *source.At(x - 5 + 3, y - 4 + 2) : 0)
          << x << "," << y;
    }
  }
}

TEST(ImageCopy, ScalingReadsTheNearestColumnsAndRows) {
  std::vector<int> everyThird;
  for (int i = 0; i < 100; ++i) everyThird.push_back(3 * i);
  struct Case {
    int sw, dw;
    std::vector<int> read;
  };
  const Case cases[] = {
      {3, 7, {0, 0, 0, 1, 1, 2, 2}},
      {7, 3, {0, 2, 4}},
      {300, 100, everyThird},
      {5, 5, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SampledIndexes(c.sw, c.dw, false), c.read) << c.sw << " columns to " << c.dw;
    EXPECT_EQ(SampledIndexes(c.sw, c.dw, true), c.read) << c.sw << " rows to " << c.dw;
  }
}

// Rounding in the float sums gives one sampling position more than the
// destination has; the extra column or row must not be written.
TEST(ImageCopy, ShrinkingWritesExactlyTheDestinationRectangle) {
  for (const int dw : {616, 613, 608, 416}) {
    for (const bool rows : {false, true}) {
      const std::vector<int> read = SampledIndexes(640, dw, rows);
      ASSERT_EQ(read.size(), static_cast<std::size_t>(dw)) << "640 to " << dw;
      EXPECT_EQ(read.front(), 0);
      EXPECT_GE(read.back(), 638);
      EXPECT_LE(read.back(), 639);
      for (std::size_t i = 1; i < read.size(); ++i) {
        const int advance = read[i] - read[i - 1];
        ASSERT_TRUE(advance == 1 || advance == 2) << "640 to " << dw << " at " << i;
      }
    }
  }
}

TEST(ImageCopy, ZeroPixelsAreTransparentAtEveryDepth) {
  struct Case {
    int bpp;
    std::vector<std::uint8_t> source;    // one row of pixels
    std::vector<std::uint8_t> expected;  // the destination row after the copy
  };
  const Case cases[] = {
      {8, {0, 1, 0xFF}, {0xEE, 1, 0xFF}},
      {16, {0, 0, 0, 1, 2, 0}, {0xEE, 0xEE, 0, 1, 2, 0}},
      {24, {0, 0, 0, 0, 0, 1, 5, 0, 0}, {0xEE, 0xEE, 0xEE, 0, 0, 1, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    Image source(3, 1, c.bpp);
    std::memcpy(source.d.pixels, c.source.data(), c.source.size());
    Image destination(3, 1, c.bpp);
    destination.Fill(0xEE);
    CopyImageRect(&destination.d, 0, 0, &source.d, 0, 0, 3, 1);
    EXPECT_EQ(
        std::vector<std::uint8_t>(destination.d.pixels, destination.d.pixels + c.expected.size()),
        c.expected)
        << c.bpp << " bits";
  }
}

// One-for-one rows long enough for the copy's eight-pixel stretches: zero
// pixels at both ends and on each side of a stretch's edge, pixels that hold
// zero bytes without being zero, a source column that is not the first. Each
// destination pixel is the source pixel unless that one is zero.
TEST(ImageCopy, UnscaledRowsSkipExactlyTheZeroPixels) {
  const int zeroAt[] = {0, 7, 8, 9, 15, 16, 24, 31, 38};  // source columns 3.. of the run
  for (int bpp : {8, 16, 24}) {
    SCOPED_TRACE(testing::Message() << bpp << " bits");
    const int bytes = bpp / 8;
    Image source(42, 2, bpp);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 42; ++x) {
        for (int b = 0; b < bytes; ++b)  // one zero byte in every other pixel
          source.At(x, y)[b] = static_cast<std::uint8_t>(b == x % 2 ? 0 : 1 + x + 50 * y + b);
      }
      for (int z : zeroAt) std::memset(source.At(3 + z, y), 0, static_cast<std::size_t>(bytes));
    }
    Image destination(40, 2, bpp);
    destination.Fill(0xEE);
    CopyImageRect(&destination.d, 0, 0, &source.d, 3, 0, 39, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 39; ++x) {
        const std::uint8_t* from = source.At(3 + x, y);
        bool zero = true;
        for (int b = 0; b < bytes; ++b) zero = zero && from[b] == 0;
        for (int b = 0; b < bytes; ++b)
          ASSERT_EQ(destination.At(x, y)[b], zero ? 0xEE : from[b])
              << x << "," << y << " byte " << b;
      }
      for (int b = 0; b < bytes; ++b) ASSERT_EQ(destination.At(39, y)[b], 0xEE);  // past the run
    }
  }
}

// Row padding must not stop the copy early: 613 pixels take rows of 616 bytes.
TEST(ImageCopy, ScalingOntoAPaddedPictureFillsEveryRow) {
  for (const int bpp : {8, 24}) {
    Image source(640, 480, bpp);
    source.Fill(0x33);
    Image destination(613, 421, bpp);
    StretchCopyImage(&destination.d, 0, 0, 613, 421, &source.d, 0, 0, 640, 480);
    const int used = 613 * bpp / 8;
    for (int y = 0; y < 421; ++y) {
      const std::uint8_t* row = destination.d.pixels + y * destination.d.stride;
      for (int i = 0; i < destination.d.stride; ++i)
        ASSERT_EQ(row[i], i < used ? 0x33 : 0) << bpp << " bits, row " << y << " byte " << i;
    }
  }
}

TEST(ImageCopy, OneBitImagesTakeOnlyTheColourTable) {
  Image source(32, 16, 1);
  source.Fill(0xFF);
  source.d.bitmapInfo->bmiColors[0] = {10, 20, 30, 0};
  source.d.bitmapInfo->bmiColors[1] = {40, 50, 60, 0};
  Image destination(32, 16, 1);
  CopyImageRect(&destination.d, 0, 0, &source.d, 0, 0, 32, 16);
  for (int i = 0; i < destination.d.size; ++i) ASSERT_EQ(destination.d.pixels[i], 0);
  EXPECT_EQ(destination.d.bitmapInfo->bmiColors[0].rgbRed, 30);
  EXPECT_EQ(destination.d.bitmapInfo->bmiColors[1].rgbBlue, 40);
}

// Rectangles reaching outside either image are clipped: destination pixels
// outside the destination are not written, and those whose sampled source pixel
// lies outside the source keep their value. Zero or negative sizes copy nothing.
// An 8 x 8 source of 0x22 onto an 8 x 8 destination of 0x11; the pixel blocks
// are exactly their size, so any access outside them fails under the sanitizer.
TEST(ImageCopy, BrokenRectanglesAreClipped) {
  struct Case {
    int dx, dy, dw, dh, sx, sy, sw, sh;
    int left, top, right, bottom;  // the destination pixels that are copied
  };
  const Case cases[] = {
      {0, 0, 8, 8, 0, 0, 8, 8, 0, 0, 8, 8},                  // the whole image
      {4, 5, 8, 8, 0, 0, 8, 8, 4, 5, 8, 8},                  // past the right and bottom
      {-3, -2, 8, 8, 0, 0, 8, 8, 0, 0, 5, 6},                // negative destination
      {0, 0, 8, 8, 4, 4, 8, 8, 0, 0, 4, 4},                  // source past its end
      {0, 0, 8, 8, -2, -3, 8, 8, 2, 3, 8, 8},                // negative source
      {0, 0, 4, 4, -4, -4, 8, 8, 2, 2, 4, 4},                // scaled, partly before
      {0, 0, 8, 8, 0, 0, 4000, 4000, 0, 0, 1, 1},            // scaled from far outside
      {2, 2, 100, 100, 0, 0, 8, 8, 2, 2, 8, 8},              // scaled, mostly outside
      {0, 0, INT_MAX, 8, 0, 0, 8, 8, 0, 0, 8, 8},            // an absurd width
      {INT_MIN + 8, 0, INT_MAX, 8, 0, 0, 8, 8, 0, 0, 7, 8},  // far left, long walk
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 8, 8, 0, 0, 0, 0},
      {0, 0, 8, 8, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0, 0},
      {0, 0, 8, 8, INT_MIN, INT_MIN, 8, 8, 0, 0, 0, 0},
      {100, 0, 8, 8, 0, 0, 8, 8, 0, 0, 0, 0},  // wholly outside
      {0, -100, 8, 8, 0, 0, 8, 8, 0, 0, 0, 0},
      {0, 0, 0, 8, 0, 0, 8, 8, 0, 0, 0, 0},  // zero and negative sizes
      {0, 0, 8, -1, 0, 0, 8, 8, 0, 0, 0, 0},
      {0, 0, 8, 8, 0, 0, 0, 8, 0, 0, 0, 0},
      {0, 0, 8, 8, 0, 0, 8, -8, 0, 0, 0, 0},
  };
  Image source(8, 8, 8);
  source.Fill(0x22);
  for (const Case& c : cases) {
    Image destination(8, 8, 8);
    destination.Fill(0x11);
    StretchCopyImage(&destination.d, c.dx, c.dy, c.dw, c.dh, &source.d, c.sx, c.sy, c.sw, c.sh);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool copied = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ASSERT_EQ(*destination.At(x, y), copied ? 0x22 : 0x11)
            << "pixel " << x << "," << y << " of " << c.dx << "," << c.dy << " " << c.dw << "x"
            << c.dh << " from " << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh;
      }
    }
  }
}

// Scaled and unscaled copies whose source rectangle crosses an edge of the
// source, from a 24-bit source whose every pixel has exactly one non-zero
// channel (such a pixel is no transparent one). Each destination pixel shows the
// source pixel at the fixed column and row given, or keeps its value (-1).
TEST(ImageCopy, ScaledCopiesAcrossSourceEdgesAndSingleChannelPixels) {
  Image source(6, 4, 24);
  source.Fill(0);
  auto pixel = [](int x, int y) {  // blue, green, red: one channel holds 10y + x + 1
    std::vector<std::uint8_t> bgr(3, 0);
    bgr[static_cast<std::size_t>((x + y) % 3)] = static_cast<std::uint8_t>(10 * y + x + 1);
    return bgr;
  };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) std::memcpy(source.At(x, y), pixel(x, y).data(), 3);
  struct Case {
    const char* what;
    int dx, dy, dw, dh, sx, sy, sw, sh;
    std::vector<int> columns, rows;  // source column of each destination column from dx; -1: kept
  };
  const Case cases[] = {
      {"enlarged across the left and top",
       0,
       0,
       8,
       4,
       -2,
       -1,
       4,
       2,
       {-1, -1, -1, -1, 0, 0, 1, 1},
       {-1, -1, 0, 0}},
      {"shrunk across the right and bottom", 1, 1, 3, 2, 3, 2, 6, 4, {3, 5, -1}, {2, -1}},
      {"enlarged across the right", 0, 0, 6, 2, 4, 1, 3, 1, {4, 4, 5, 5, -1, -1}, {1, 1}},
      {"unscaled across the right and bottom", 0, 0, 4, 3, 4, 2, 4, 3, {4, 5, -1, -1}, {2, 3, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image destination(9, 5, 24);
    destination.Fill(0xEE);
    StretchCopyImage(&destination.d, c.dx, c.dy, c.dw, c.dh, &source.d, c.sx, c.sy, c.sw, c.sh);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 9; ++x) {
        const int i = x - c.dx, j = y - c.dy;
        const bool inside = i >= 0 && j >= 0 && i < c.dw && j < c.dh;
        const int column = inside ? c.columns[static_cast<std::size_t>(i)] : -1;
        const int row = inside ? c.rows[static_cast<std::size_t>(j)] : -1;
        const std::vector<std::uint8_t> want =
            column < 0 || row < 0 ? std::vector<std::uint8_t>(3, 0xEE) : pixel(column, row);
        ASSERT_EQ(std::vector<std::uint8_t>(destination.At(x, y), destination.At(x, y) + 3), want)
            << x << "," << y;
      }
    }
  }
}

TEST(ImageCopy, MismatchedOrEmptyImagesCopyNoPixels) {
  Image truecolour(8, 8, 24);
  truecolour.Fill(0x22);
  truecolour.d.bitmapInfo->bmiColors[3] = {1, 2, 3, 0};
  Image indexed(8, 8, 8);
  indexed.Fill(0x11);

  // Different depths: the colours still come across, no pixel does.
  StretchCopyImage(&indexed.d, 0, 0, 8, 8, &truecolour.d, 0, 0, 8, 8);
  for (int i = 0; i < indexed.d.size; ++i) ASSERT_EQ(indexed.d.pixels[i], 0x11);
  EXPECT_EQ(indexed.d.bitmapInfo->bmiColors[3].rgbRed, 3);

  // An empty record on either side: nothing at all happens.
  indexed.d.bitmapInfo->bmiColors[3] = {9, 9, 9, 0};
  DibImage empty{};
  StretchCopyImage(&indexed.d, 0, 0, 8, 8, &empty, 0, 0, 8, 8);
  StretchCopyImage(&empty, 0, 0, 8, 8, &indexed.d, 0, 0, 8, 8);
  DibImage freed{};
  ASSERT_EQ(CreateImage(&freed, 8, 8, 8), 1);
  FreeImage(&freed);
  StretchCopyImage(&indexed.d, 0, 0, 8, 8, &freed, 0, 0, 8, 8);
  StretchCopyImage(&freed, 0, 0, 8, 8, &indexed.d, 0, 0, 8, 8);
  StretchCopyImage(nullptr, 0, 0, 8, 8, &indexed.d, 0, 0, 8, 8);
  StretchCopyImage(&indexed.d, 0, 0, 8, 8, nullptr, 0, 0, 8, 8);
  CopyImageRect(nullptr, 0, 0, nullptr, 0, 0, 8, 8);
  EXPECT_EQ(indexed.d.bitmapInfo->bmiColors[3].rgbRed, 9);
  for (int i = 0; i < indexed.d.size; ++i) ASSERT_EQ(indexed.d.pixels[i], 0x11);
}

// Each case fills the image with 0xFF, clears one rectangle and checks every
// byte: the pixels inside the clipped rectangle are 0, all else (row padding too)
// keeps 0xFF.
TEST(ImageCopy, ClearImageRowsZeroesTheClippedRectangle) {
  struct Case {
    int width, height, bpp;
    int x, y, w, h;
    int left, top, right, bottom;  // the pixels that become 0
  };
  const Case cases[] = {
      {640, 64, 8, 0, 32, 640, 16, 0, 32, 640, 48},  // rows 32 to 47
      {40, 4, 8, 8, 0, 16, 2, 8, 0, 24, 2},          // a sub-rectangle of real rows
      {613, 6, 8, 0, 2, 613, 2, 0, 2, 613, 4},       // padded rows
      {10, 5, 24, 3, 1, 4, 3, 3, 1, 7, 4},
      {10, 5, 16, 8, 3, 10, 10, 8, 3, 10, 5},  // past the right and bottom
      {10, 5, 8, -4, -2, 6, 4, 0, 0, 2, 2},    // negative origin
      {32, 16, 1, 5, 2, 13, 3, 5, 2, 18, 5},   // bits within bytes
      {9, 2, 1, 0, 0, 100, 100, 0, 0, 9, 2},
      {10, 5, 8, 0, 0, 0, 5, 0, 0, 0, 0},  // zero and negative sizes
      {10, 5, 8, 0, 0, 5, -1, 0, 0, 0, 0},
      {10, 5, 8, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0, 0},
      {10, 5, 8, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Image image(c.width, c.height, c.bpp);
    image.Fill(0xFF);
    ClearImageRows(&image.d, c.x, c.y, c.w, c.h);
    for (int y = 0; y < c.height; ++y) {
      const std::uint8_t* row = image.d.pixels + y * image.d.stride;
      for (int bit = 0; bit < image.d.stride * 8; ++bit) {
        const int x = c.bpp == 1 ? bit : bit / c.bpp;
        const bool inside = x < c.width && x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        const bool set = (row[bit / 8] >> (7 - bit % 8)) & 1;
        ASSERT_EQ(set, !inside) << c.width << "x" << c.height << "x" << c.bpp << " clearing " << c.x
                                << "," << c.y << " " << c.w << "x" << c.h << ": bit " << bit
                                << " of row " << y;
      }
    }
  }
  ClearImageRows(nullptr, 0, 0, 8, 8);
  DibImage empty{};
  ClearImageRows(&empty, 0, 0, 8, 8);
}

}  // namespace
