// Device contexts on 32-bit bitmaps: StretchDIBits from 1, 8 and 24-bit bitmaps,
// StretchBlt, raster operations, sampling, clipping, palettes and single pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/gdi_bitmap.h"
#include "platform/gdi_glyph_internal.h"
#include "platform/win32.h"
#include "tests/support/test_support.h"

namespace {

constexpr COLORREF MARK = RGB(0x5A, 0x5A, 0x5A);  // what untouched destination pixels hold

struct DcDeleter {
  void operator()(HDC__* dc) const { DeleteBitmapDC(dc); }
};
using Dc = std::unique_ptr<HDC__, DcDeleter>;

Dc MakeDc(int width, int height, COLORREF fill = MARK) {
  Dc dc(CreateBitmapDC(width, height, fill));
  EXPECT_NE(dc, nullptr);
  return dc;
}

// A pixel that names its position, as a COLORREF; distinct for x, y < 256.
COLORREF Coded(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) << 4) | (y >> 8)); }

// Fills the context with Coded(x, y) and returns its pixels, row by row.
std::vector<COLORREF> FillCoded(HDC dc) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < BitmapDCHeight(dc); ++y) {
    for (int x = 0; x < BitmapDCWidth(dc); ++x) {
      SetPixelV(dc, x, y, Coded(x, y));
      pixels.push_back(Coded(x, y));
    }
  }
  return pixels;
}

// A device-independent bitmap in memory: header, 256-entry colour table and rows
// of Win32's length, top-down or bottom-up. Pixels are set by logical position
// (row 0 at the top) whatever the storage order.
class Dib {
 public:
  Dib(int width, int height, int bpp, bool topDown)
      : width_(width),
        height_(height),
        bpp_(bpp),
        topDown_(topDown),
        stride_((width * bpp + 31) / 32 * 4),
        header_(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)),
        bits_(static_cast<std::size_t>(stride_ * height)) {
    BITMAPINFOHEADER& h = info()->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    h.biCompression = BI_RGB;
  }
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(header_.data()); }
  const void* bits() const { return bits_.data(); }
  void SetColour(int index, COLORREF c) {
    info()->bmiColors[index] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
  }
  // An index for 1 and 8 bits, a COLORREF for 24 bits.
  void Set(int x, int y, std::uint32_t value) {
    std::uint8_t* row =
        &bits_[static_cast<std::size_t>((topDown_ ? y : height_ - 1 - y) * stride_)];
    if (bpp_ == 1) {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      row[x / 8] = static_cast<std::uint8_t>(value ? row[x / 8] | bit : row[x / 8] & ~bit);
    } else if (bpp_ == 8) {
      row[x] = static_cast<std::uint8_t>(value);
    } else {
      row[3 * x] = GetBValue(value);
      row[3 * x + 1] = GetGValue(value);
      row[3 * x + 2] = GetRValue(value);
    }
  }
  // Gives every pixel a distinct colour and returns the colours (logical order).
  std::vector<COLORREF> FillCoded() {
    std::vector<COLORREF> colours;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const COLORREF c = Coded(x, y);
        if (bpp_ == 24) {
          Set(x, y, c);
        } else if (bpp_ == 8) {
          const int index = (y * width_ + x) % 256;
          SetColour(index, c);
          Set(x, y, static_cast<std::uint32_t>(index));
        } else {  // two colours: a checkerboard
          SetColour(0, RGB(0x10, 0x20, 0x30));
          SetColour(1, RGB(0xE0, 0xD0, 0xC0));
          Set(x, y, static_cast<std::uint32_t>((x + y) % 2));
        }
        colours.push_back(bpp_ == 1 ? ((x + y) % 2 ? RGB(0xE0, 0xD0, 0xC0) : RGB(0x10, 0x20, 0x30))
                                    : c);
      }
    }
    return colours;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_, bpp_;
  bool topDown_;
  int stride_;
  std::vector<std::uint8_t> header_;
  std::vector<std::uint8_t> bits_;
};

// Draws the w x h rectangle of the DIB whose top row is `sy` (so Win32's origin
// is height - sy - h) one for one at (dx, dy).
int DrawRect(HDC dc, int dx, int dy, Dib& dib, int sx, int sy, int w, int h, DWORD rop = SRCCOPY) {
  return StretchDIBits(dc, dx, dy, w, h, sx, dib.height() - sy - h, w, h, dib.bits(), dib.info(),
                       DIB_RGB_COLORS, rop);
}

// A context holding the given colours (row by row) of a width x height picture.
Dc ContextWith(int width, int height, const std::vector<COLORREF>& colours) {
  Dc dc = MakeDc(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      SetPixelV(dc.get(), x, y, colours[static_cast<std::size_t>(y * width + x)]);
  }
  return dc;
}

// Checks that every pixel of the context holds what `expected(x, y)` says.
template <class Expected>
void ExpectPixels(HDC dc, Expected expected) {
  for (int y = 0; y < BitmapDCHeight(dc); ++y) {
    for (int x = 0; x < BitmapDCWidth(dc); ++x) {
      ASSERT_EQ(GetPixel(dc, x, y), expected(x, y)) << "at " << x << "," << y;
    }
  }
}

TEST(GdiBitmap, PixelsAreRgbRowsAndOutsideIsRefused) {
  Dc dc = MakeDc(3, 2, RGB(1, 2, 3));
  EXPECT_EQ(BitmapDCWidth(dc.get()), 3);
  EXPECT_EQ(BitmapDCHeight(dc.get()), 2);
  EXPECT_EQ(BitmapDCRow(dc.get(), 0)[0], 0x010203u);                  // 0x00RRGGBB
  EXPECT_EQ(BitmapDCRow(dc.get(), 1), BitmapDCRow(dc.get(), 0) + 3);  // contiguous rows
  EXPECT_TRUE(SetPixelV(dc.get(), 2, 1, RGB(0x12, 0x34, 0x56)));
  EXPECT_EQ(BitmapDCRow(dc.get(), 1)[2], 0x123456u);
  EXPECT_EQ(GetPixel(dc.get(), 2, 1), RGB(0x12, 0x34, 0x56));
  const std::pair<int, int> outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}};
  for (auto [x, y] : outside) {
    EXPECT_TRUE(SetPixelV(dc.get(), x, y, 0));  // clipped away, which is no failure
    EXPECT_EQ(GetPixel(dc.get(), x, y), CLR_INVALID);
  }
  ExpectPixels(dc.get(), [](int x, int y) {
    return x == 2 && y == 1 ? RGB(0x12, 0x34, 0x56) : RGB(1, 2, 3);
  });
  EXPECT_FALSE(SetPixelV(nullptr, 0, 0, 0));
  EXPECT_EQ(BitmapDCRow(dc.get(), 2), nullptr);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(GdiBitmap, EmptyAndImpossibleSizes) {
  const std::pair<int, int> sizes[] = {{0, 0}, {0, 5}, {5, 0}, {-3, 4}};
  for (auto [w, h] : sizes) {
    Dc dc = MakeDc(w, h);
    EXPECT_EQ(BitmapDCWidth(dc.get()), 0);
    EXPECT_EQ(BitmapDCHeight(dc.get()), 0);
    EXPECT_EQ(BitmapDCRow(dc.get(), 0), nullptr);
    EXPECT_TRUE(SetPixelV(dc.get(), 0, 0, 0));
    Dib dib(8, 8, 8, true);
    DrawRect(dc.get(), 0, 0, dib, 0, 0, 8, 8);
    StretchBlt(dc.get(), 0, 0, 4, 4, dc.get(), 0, 0, 2, 2, SRCCOPY);
    StretchBlt(dc.get(), 0, 0, 4, 4, nullptr, 0, 0, 0, 0, BLACKNESS);
  }
  EXPECT_EQ(CreateBitmapDC(1 << 20, 1 << 20, 0), nullptr);
  EXPECT_EQ(CreateBitmapDC(INT32_MAX, INT32_MAX, 0), nullptr);
}

// Whole bitmaps of every depth and both row orders, drawn at (1, 1).
TEST(StretchDIBits, DepthsAndRowOrders) {
  for (int bpp : {1, 8, 24}) {
    for (bool topDown : {true, false}) {
      SCOPED_TRACE(testing::Message() << bpp << " bits, " << (topDown ? "top-down" : "bottom-up"));
      Dib dib(13, 5, bpp, topDown);  // odd width: rows are padded to 4 bytes
      const std::vector<COLORREF> colours = dib.FillCoded();
      Dc dc = MakeDc(16, 8);
      EXPECT_EQ(DrawRect(dc.get(), 1, 1, dib, 0, 0, 13, 5), 5);
      ExpectPixels(dc.get(), [&](int x, int y) {
        const bool inside = x >= 1 && x < 14 && y >= 1 && y < 6;
        return inside ? colours[static_cast<std::size_t>((y - 1) * 13 + x - 1)] : MARK;
      });
    }
  }
}

// Win32 counts the source's vertical origin from the bitmap's bottom row: the
// origin height - sy - h selects rows sy .. sy + h - 1, in either row order.
TEST(StretchDIBits, SourceOriginCountsFromTheBottom) {
  struct Case {
    int sy, h;
  };
  for (bool topDown : {true, false}) {
    for (Case c : {Case{0, 6}, Case{2, 2}, Case{5, 1}, Case{0, 1}}) {
      SCOPED_TRACE(testing::Message() << (topDown ? "top-down" : "bottom-up") << " sy " << c.sy);
      Dib dib(4, 6, 24, topDown);
      const std::vector<COLORREF> colours = dib.FillCoded();
      Dc dc = MakeDc(4, 6);
      DrawRect(dc.get(), 0, 0, dib, 0, c.sy, 4, c.h);
      ExpectPixels(dc.get(), [&](int x, int y) {
        return y < c.h ? colours[static_cast<std::size_t>((c.sy + y) * 4 + x)] : MARK;
      });
    }
  }
}

// Destination rectangles over every edge and negative positions, and source
// rectangles partly outside the bitmap: only pixels inside both change.
TEST(Clipping, OnlyPixelsInsideBothBitmapsChange) {
  struct Case {
    int dx, dy, sx, sy, w, h;
  };
  const Case cases[] = {
      {-2, -3, 0, 0, 6, 5}, {3, 2, 0, 0, 6, 5},   {-10, 0, 0, 0, 6, 5},
      {0, 7, 0, 0, 6, 5},   {1, 1, -2, -1, 6, 5}, {0, 0, 3, 2, 6, 5},
      {-3, 4, 4, -2, 6, 5}, {0, 0, 6, 0, 3, 3},   {-1, -1, -1, -1, 8, 8},
  };
  for (bool blt : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (blt ? "StretchBlt" : "StretchDIBits") << " at " << c.dx
                                      << "," << c.dy << " from " << c.sx << "," << c.sy);
      Dib dib(6, 5, 24, true);
      const std::vector<COLORREF> colours = dib.FillCoded();
      Dc source = ContextWith(6, 5, colours);
      Dc dc = MakeDc(7, 7);
      if (blt)
        StretchBlt(dc.get(), c.dx, c.dy, c.w, c.h, source.get(), c.sx, c.sy, c.w, c.h, SRCCOPY);
      else
        DrawRect(dc.get(), c.dx, c.dy, dib, c.sx, c.sy, c.w, c.h);
      ExpectPixels(dc.get(), [&](int x, int y) {
        const int u = x - c.dx + c.sx, v = y - c.dy + c.sy;
        const bool inRect = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
        const bool inSource = u >= 0 && u < 6 && v >= 0 && v < 5;
        return inRect && inSource ? colours[static_cast<std::size_t>(v * 6 + u)] : MARK;
      });
    }
  }
}

// Which source pixel each destination pixel takes, as Win32's GDI picks it: the
// same index at the same size; ((2i + 1)n - 1) div 2m enlarging (a tie goes to
// the lower pixel, as at 2 -> 3 and at i = 11 of 10 -> 23); ((2i + 2)n - m) div
// 2m shrinking columns and (2in + m) div 2m shrinking rows. Either row order of
// the bitmap, both entry points; every pixel of the span is drawn.
TEST(Sampling, SourcePixelOfEachDestinationPixel) {
  using Picks = std::vector<std::pair<int, int>>;  // destination index, source index
  auto all = [](std::vector<int> picked) {
    Picks picks;
    for (std::size_t i = 0; i < picked.size(); ++i)
      picks.emplace_back(static_cast<int>(i), picked[i]);
    return picks;
  };
  struct Case {
    int from, to;
    Picks columns, rows;
  };
  const Case cases[] = {
      {4, 4, all({0, 1, 2, 3}), all({0, 1, 2, 3})},
      {3, 7, all({0, 0, 1, 1, 1, 2, 2}), all({0, 0, 1, 1, 1, 2, 2})},
      {2, 3, all({0, 0, 1}), all({0, 0, 1})},
      {10, 23, all({0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9}),
       all({0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9})},
      {7, 3, all({1, 4, 6}), all({0, 2, 5})},
      {23, 10, all({1, 4, 6, 8, 11, 13, 15, 17, 20, 22}), all({0, 2, 5, 7, 9, 12, 14, 16, 18, 21})},
      {2, 1, all({1}), all({0})},
      {4, 1, all({3}), all({0})},
      {640,
       616,
       {{0, 0}, {12, 13}, {89, 93}, {615, 639}},
       {{0, 0}, {38, 39}, {64, 66}, {615, 639}}},
      {480, 416, {{0, 0}, {9, 11}, {22, 26}, {415, 479}}, {{0, 0}, {3, 3}, {16, 18}, {415, 479}}},
  };
  for (const Case& c : cases) {
    for (bool rows : {false, true}) {
      for (bool topDown : {false, true}) {
        for (bool blt : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << c.from << " -> " << c.to << (rows ? " rows" : " columns")
                       << (topDown ? " top-down" : " bottom-up")
                       << (blt ? " StretchBlt" : " StretchDIBits"));
          const int sw = rows ? 1 : c.from, sh = rows ? c.from : 1;
          const int dw = rows ? 1 : c.to, dh = rows ? c.to : 1;
          Dib dib(sw, sh, 24, topDown);
          const std::vector<COLORREF> colours = dib.FillCoded();
          Dc source = ContextWith(sw, sh, colours);
          Dc dc = MakeDc(dw + 1, dh + 1);
          SetStretchBltMode(dc.get(), COLORONCOLOR);
          if (blt)
            StretchBlt(dc.get(), 0, 0, dw, dh, source.get(), 0, 0, sw, sh, SRCCOPY);
          else
            StretchDIBits(dc.get(), 0, 0, dw, dh, 0, 0, sw, sh, dib.bits(), dib.info(),
                          DIB_RGB_COLORS, SRCCOPY);
          for (auto [i, picked] : rows ? c.rows : c.columns) {
            EXPECT_EQ(GetPixel(dc.get(), rows ? 0 : i, rows ? i : 0),
                      colours[static_cast<std::size_t>(picked)])
                << "pixel " << i;
          }
          for (int i = 0; i < c.to; ++i)
            ASSERT_NE(GetPixel(dc.get(), rows ? 0 : i, rows ? i : 0), MARK) << "pixel " << i;
          EXPECT_EQ(GetPixel(dc.get(), rows ? 0 : c.to, rows ? c.to : 0), MARK);
        }
      }
    }
  }
}

// At a source edge: a source rectangle that starts one row above the bitmap and
// one column left of it, shrunk from 4 x 4 to 2 x 2. Row 0 of the destination
// takes source row -1 and stays as it was; column 0 takes source column 0, so
// no column of the picture stays undrawn.
TEST(Sampling, DestinationPixelsWithoutASourcePixelStayAsTheyWere) {
  for (bool topDown : {false, true}) {
    for (bool blt : {false, true}) {
      SCOPED_TRACE(testing::Message() << (topDown ? "top-down" : "bottom-up")
                                      << (blt ? " StretchBlt" : " StretchDIBits"));
      Dib dib(3, 3, 24, topDown);
      const std::vector<COLORREF> colours = dib.FillCoded();
      Dc source = ContextWith(3, 3, colours);
      Dc dc = MakeDc(3, 3);
      if (blt)
        StretchBlt(dc.get(), 0, 0, 2, 2, source.get(), -1, -1, 4, 4, SRCCOPY);
      else  // the rectangle's top row is -1: 3 - ySrc - 4 = -1
        StretchDIBits(dc.get(), 0, 0, 2, 2, -1, 0, 4, 4, dib.bits(), dib.info(), DIB_RGB_COLORS,
                      SRCCOPY);
      // Columns: ((2i + 2)4 - 2) div 4 = 1, 3, so source columns 0, 2; rows:
      // (8i + 2) div 4 = 0, 2, so source rows -1 (none) and 1.
      ExpectPixels(dc.get(), [&](int x, int y) {
        if (y == 1 && x < 2) return colours[static_cast<std::size_t>(3 + 2 * x)];
        return MARK;
      });
    }
  }
}

// Scaled blits whose source rectangle crosses the source's right and bottom
// edges, from every depth: an enlarged 2 x 2 corner of a 3 x 3 bitmap, whose
// last column and row lie outside it. Destination pixels sampling outside keep
// their colour; the others show the source pixel given, fixed, in `picked`.
TEST(Sampling, EnlargedAcrossTheFarEdges) {
  // Enlarging 2 onto 5: destination i takes ((2i + 1)2 - 1) div 10 = 0, 0, 0, 1, 1
  // of the rectangle, so source 2, 2, 2, 3, 3 from column (row) 2 on.
  const int picked[5] = {2, 2, 2, -1, -1};
  for (int bpp : {1, 8, 24}) {
    for (bool blt : {false, true}) {
      SCOPED_TRACE(testing::Message() << bpp << " bits" << (blt ? " StretchBlt" : ""));
      if (blt && bpp != 24) continue;
      Dib dib(3, 3, bpp, false);
      const std::vector<COLORREF> colours = dib.FillCoded();
      Dc source = ContextWith(3, 3, colours);
      Dc dc = MakeDc(6, 6);
      if (blt)
        StretchBlt(dc.get(), 0, 0, 5, 5, source.get(), 2, 2, 2, 2, SRCCOPY);
      else  // the rectangle's top row 2 is 3 - ySrc - 2: ySrc -1
        StretchDIBits(dc.get(), 0, 0, 5, 5, 2, -1, 2, 2, dib.bits(), dib.info(), DIB_RGB_COLORS,
                      SRCCOPY);
      ExpectPixels(dc.get(), [&](int x, int y) {
        if (x >= 5 || y >= 5 || picked[x] < 0 || picked[y] < 0) return MARK;
        return colours[static_cast<std::size_t>(3 * picked[y] + picked[x])];
      });
    }
  }
}

// The demo's start-up scaling: 640 x 480 onto 616 x 416 covers exactly that
// rectangle, and each pixel takes the source pixel that the shrinking rules give.
TEST(Sampling, PictureScaledToTheWindow) {
  Dib dib(640, 480, 24, true);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) dib.Set(x, y, static_cast<std::uint32_t>(x << 12 | y));
  }
  Dc dc = MakeDc(620, 420, RGB(0xFF, 0xFF, 0xFF));
  SetStretchBltMode(dc.get(), COLORONCOLOR);
  StretchDIBits(dc.get(), 0, 0, 616, 416, 0, 0, 640, 480, dib.bits(), dib.info(), DIB_RGB_COLORS,
                SRCCOPY);
  // The source columns and rows that no destination pixel shows (the shrinking
  // rule's own figures for these sizes); every other one shows once, in order.
  const std::set<int> skippedColumns = {12,  39,  66,  92,  119, 146, 172, 199, 226, 252, 279, 306,
                                        332, 359, 386, 412, 439, 466, 492, 519, 546, 572, 599, 626};
  const std::set<int> skippedRows = {
      4,   11,  19,  26,  34,  41,  49,  56,  64,  71,  79,  86,  94,  101, 109, 116,
      124, 131, 139, 146, 154, 161, 169, 176, 184, 191, 199, 206, 214, 221, 229, 236,
      244, 251, 259, 266, 274, 281, 289, 296, 304, 311, 319, 326, 334, 341, 349, 356,
      364, 371, 379, 386, 394, 401, 409, 416, 424, 431, 439, 446, 454, 461, 469, 476};
  std::vector<COLORREF> columns, rows;
  for (int u = 0; u < 640; ++u)
    if (skippedColumns.count(u) == 0) columns.push_back(static_cast<COLORREF>(u));
  for (int v = 0; v < 480; ++v)
    if (skippedRows.count(v) == 0) rows.push_back(static_cast<COLORREF>(v));
  ASSERT_EQ(columns.size(), 616u);
  ASSERT_EQ(rows.size(), 416u);
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 620; ++x) {
      const COLORREF c = GetPixel(dc.get(), x, y);
      if (x >= 616 || y >= 416) {
        ASSERT_EQ(c, RGB(0xFF, 0xFF, 0xFF)) << x << "," << y;
        continue;
      }
      ASSERT_EQ(c >> 12, columns[static_cast<std::size_t>(x)]) << x;
      ASSERT_EQ(c & 0xFFF, rows[static_cast<std::size_t>(y)]) << y;
    }
  }
  EXPECT_EQ(GetPixel(dc.get(), 615, 415), static_cast<COLORREF>(639 << 12 | 479));
}

// SetPixelV reads the colour reference as Win32 does: an entry of the selected
// palette (of the default palette without one) when bit 24 is set, else an RGB colour.
TEST(GdiBitmap, SetPixelVColourForms) {
  PALETTEENTRY entries[3] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
  auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
  description->palVersion = 0x300;
  description->palNumEntries = 3;
  std::memcpy(description->palPalEntry, entries, sizeof entries);
  HPALETTE palette = CreatePalette(description);
  ASSERT_NE(palette, nullptr);
  struct Case {
    COLORREF color;
    bool selected;
    COLORREF shown;
  };
  const Case cases[] = {
      {RGB(1, 2, 3), false, RGB(1, 2, 3)},
      {PALETTERGB(1, 2, 3), true, RGB(1, 2, 3)},
      {PALETTEINDEX(2), true, RGB(70, 80, 90)},
      {PALETTEINDEX(3), true, RGB(10, 20, 30)},  // past the end: entry 0
      {PALETTEINDEX(1), false, RGB(128, 0, 0)},  // default palette
      {PALETTEINDEX(19), false, RGB(255, 255, 255)},
      {PALETTEINDEX(20), false, RGB(0, 0, 0)},
      // Bit 24 alone decides: clear, the low 24 bits whatever the rest of the
      // top byte; set, an index in the low 16 bits.
      {0x10000000u | RGB(1, 2, 3), true, RGB(1, 2, 3)},
      {0x80123456u, false, 0x123456u},
      {0xFE123456u, true, 0x123456u},
      {0xFF000002u, true, RGB(70, 80, 90)},
      {0x03120001u, false, RGB(128, 0, 0)},               // bits 16..23 are no part of the index
      {0xFF000000u | RGB(1, 2, 3), false, RGB(0, 0, 0)},  // index 0x201: past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color << (c.selected ? " selected" : ""));
    Dc dc = MakeDc(2, 1);
    if (c.selected) SelectPalette(dc.get(), palette, FALSE);
    EXPECT_TRUE(SetPixelV(dc.get(), 1, 0, c.color));
    EXPECT_EQ(GetPixel(dc.get(), 1, 0), c.shown);
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), MARK);
    EXPECT_TRUE(SetPixelV(dc.get(), 2, 0, c.color));  // outside: nothing changes
    EXPECT_TRUE(SetPixelV(dc.get(), 0, -1, c.color));
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), MARK);
  }
  EXPECT_TRUE(DeleteObject(palette));
}

// Raster operations against their Win32 formulas, with a brush as pattern, through
// both entry points.
TEST(RasterOperations, FormulasOfTheNamedCodes) {
  using Formula = std::uint32_t (*)(std::uint32_t p, std::uint32_t s, std::uint32_t d);
  struct Case {
    const char* name;
    DWORD rop;
    Formula f;
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; }},
      {"SRCPAINT", SRCPAINT, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; }},
      {"SRCAND", SRCAND, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; }},
      {"SRCINVERT", SRCINVERT,
       [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; }},
      {"SRCERASE", SRCERASE,
       [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE,
       [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY,
       [](std::uint32_t p, std::uint32_t s, std::uint32_t) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT,
       [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](std::uint32_t p, std::uint32_t, std::uint32_t) { return p; }},
      {"PATPAINT", PATPAINT,
       [](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT,
       [](std::uint32_t p, std::uint32_t, std::uint32_t d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](std::uint32_t, std::uint32_t, std::uint32_t d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0u; }},
      {"WHITENESS", WHITENESS, [](std::uint32_t, std::uint32_t, std::uint32_t) { return ~0u; }},
      {"code 0", 0, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0u; }},
      {"DSPDxax", 0x00E20746,
       [](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return d ^ (s & (p ^ d)); }},
      {"PSDPSanaxx", 0x00160217,
       [](std::uint32_t p, std::uint32_t s, std::uint32_t d) {
         return p ^ (s ^ (d & ~(p & s)));  // reverse Polish: P S D P S a n a x x
       }},
  };
  const COLORREF p = RGB(0x3C, 0xF0, 0x96), s = RGB(0xA5, 0x0F, 0x6C), d = RGB(0x5A, 0xCC, 0x33);
  for (const Case& c : cases) {
    for (bool blt : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (blt ? " StretchBlt" : " StretchDIBits"));
      Dib dib(1, 1, 24, true);
      dib.Set(0, 0, s);
      Dc source = MakeDc(1, 1, s);
      Dc dc = MakeDc(1, 1, d);
      SetDCBrushColor(dc.get(), p);
      if (blt)
        StretchBlt(dc.get(), 0, 0, 1, 1, source.get(), 0, 0, 1, 1, c.rop);
      else
        DrawRect(dc.get(), 0, 0, dib, 0, 0, 1, 1, c.rop);
      EXPECT_EQ(GetPixel(dc.get(), 0, 0), c.f(p, s, d) & 0xFFFFFF);
    }
  }
}

// With pattern F0, source CC and destination AA in every channel, each result byte
// is the ternary code itself: all 256 codes behave as their definition says.
TEST(RasterOperations, EveryTernaryCode) {
  Dib dib(1, 1, 24, true);
  dib.Set(0, 0, RGB(0xCC, 0xCC, 0xCC));
  for (unsigned code = 0; code < 256; ++code) {
    Dc dc = MakeDc(1, 1, RGB(0xAA, 0xAA, 0xAA));
    SetDCBrushColor(dc.get(), RGB(0xF0, 0xF0, 0xF0));
    DrawRect(dc.get(), 0, 0, dib, 0, 0, 1, 1, code << 16);
    ASSERT_EQ(GetPixel(dc.get(), 0, 0), RGB(code, code, code)) << "code " << code;
  }
}

// Operations that do not read the source fill the whole destination rectangle,
// even where the source rectangle lies outside the source bitmap.
TEST(RasterOperations, WithoutSourceFillTheWholeRectangle) {
  Dib dib(2, 2, 24, true);
  Dc dc = MakeDc(4, 4);
  EXPECT_NE(DrawRect(dc.get(), 1, 1, dib, 50, 50, 2, 2, BLACKNESS), 0);
  ExpectPixels(dc.get(), [](int x, int y) {
    return x >= 1 && x < 3 && y >= 1 && y < 3 ? RGB(0, 0, 0) : MARK;
  });
  SetDCBrushColor(dc.get(), RGB(1, 2, 3));
  EXPECT_TRUE(StretchBlt(dc.get(), -1, -1, 2, 2, nullptr, 0, 0, 0, 0, PATCOPY));
  EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc.get(), 1, 0), MARK);
}

TEST(StretchDIBits, RefusesWhatItCannotDraw) {
  Dib dib(4, 4, 8, true);
  dib.FillCoded();
  struct Case {
    const char* what;
    void (*spoil)(BITMAPINFOHEADER&);
    int w, h;
    UINT usage;
  };
  const Case cases[] = {
      {"4 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 4; }, 4, 4, DIB_RGB_COLORS},
      {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }, 4, 4, DIB_RGB_COLORS},
      {"32 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }, 4, 4, DIB_RGB_COLORS},
      {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }, 4, 4, DIB_RGB_COLORS},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }, 4, 4, DIB_RGB_COLORS},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }, 4, 4, DIB_RGB_COLORS},
      {"odd header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }, 4, 4, DIB_RGB_COLORS},
      {"empty rectangle", [](BITMAPINFOHEADER&) {}, 0, 4, DIB_RGB_COLORS},
      {"mirrored", [](BITMAPINFOHEADER&) {}, 4, -4, DIB_RGB_COLORS},
      {"palette indexes", [](BITMAPINFOHEADER&) {}, 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dib spoilt(4, 4, 8, true);
    spoilt.FillCoded();
    c.spoil(spoilt.info()->bmiHeader);
    Dc dc = MakeDc(4, 4);
    EXPECT_EQ(StretchDIBits(dc.get(), 0, 0, c.w, c.h, 0, 0, 4, 4, spoilt.bits(), spoilt.info(),
                            c.usage, SRCCOPY),
              0);
    ExpectPixels(dc.get(), [](int, int) { return MARK; });
  }
  Dc dc = MakeDc(4, 4);
  EXPECT_EQ(StretchDIBits(dc.get(), 0, 0, 4, 4, 0, 0, 4, 4, nullptr, dib.info(), 0, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits(), dib.info(), 0, SRCCOPY), 0);
}

// A colour table shorter than the depth's (biClrUsed) shows black for the rest.
TEST(StretchDIBits, IndexesBeyondTheUsedColoursAreBlack) {
  Dib dib(2, 1, 8, true);
  dib.SetColour(0, RGB(9, 9, 9));
  dib.SetColour(1, RGB(7, 7, 7));
  dib.Set(0, 0, 0);
  dib.Set(1, 0, 1);
  dib.info()->bmiHeader.biClrUsed = 1;
  Dc dc = MakeDc(2, 1);
  DrawRect(dc.get(), 0, 0, dib, 0, 0, 2, 1);
  EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(9, 9, 9));
  EXPECT_EQ(GetPixel(dc.get(), 1, 0), RGB(0, 0, 0));
}

// A context copied onto itself: the result is what copying from an unchanged
// original gives, whichever way the rectangles overlap.
TEST(StretchBlt, OntoItselfAsFromACopy) {
  struct Case {
    int dx, dy, dw, dh, sx, sy, sw, sh;
    DWORD rop;
  };
  const Case cases[] = {
      {0, 0, 9, 5, 0, 2, 9, 5, SRCCOPY},    // the demo's scroll: whole rows up
      {0, 2, 9, 5, 0, 0, 9, 5, SRCCOPY},    // whole rows down
      {2, 1, 5, 4, 1, 0, 5, 4, SRCCOPY},    // right and down, part of each row
      {0, 0, 6, 6, 2, 1, 6, 6, SRCCOPY},    // left and up, partly outside
      {-2, 3, 9, 7, 0, 0, 9, 7, SRCCOPY},   // clipped at the left and bottom
      {0, 0, 9, 7, 1, 1, 9, 7, SRCINVERT},  // another operation, shifted by one
      {0, 0, 8, 6, 0, 0, 4, 3, SRCCOPY},    // scaled up from its own corner
      {1, 1, 3, 3, 0, 0, 9, 7, SRCCOPY},    // scaled down over its source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " " << c.dw << "x" << c.dh << " from "
                                    << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh);
    Dc dc = MakeDc(9, 7);
    FillCoded(dc.get());
    Dc copy = MakeDc(9, 7);
    FillCoded(copy.get());
    Dc expected = MakeDc(9, 7);
    FillCoded(expected.get());
    StretchBlt(expected.get(), c.dx, c.dy, c.dw, c.dh, copy.get(), c.sx, c.sy, c.sw, c.sh, c.rop);
    EXPECT_TRUE(
        StretchBlt(dc.get(), c.dx, c.dy, c.dw, c.dh, dc.get(), c.sx, c.sy, c.sw, c.sh, c.rop));
    ExpectPixels(dc.get(), [&](int x, int y) { return GetPixel(expected.get(), x, y); });
  }
}

// The demo's scroll, pixel for pixel: 608 x 416 moved 16 rows up.
TEST(StretchBlt, ScrollMovesEveryRowUp) {
  Dc dc = MakeDc(608, 416);
  const std::vector<COLORREF> before = FillCoded(dc.get());
  EXPECT_TRUE(StretchBlt(dc.get(), 0, 0, 608, 400, dc.get(), 0, 16, 608, 400, SRCCOPY));
  ExpectPixels(dc.get(), [&](int x, int y) {
    return before[static_cast<std::size_t>((y < 400 ? y + 16 : y) * 608 + x)];
  });
}

// Rows of contexts of different widths are not one block: each row is found on its own.
TEST(StretchBlt, BetweenContextsOfDifferentWidths) {
  Dc wide = MakeDc(9, 4);
  const std::vector<COLORREF> pixels = FillCoded(wide.get());
  Dc narrow = MakeDc(4, 4);
  EXPECT_TRUE(StretchBlt(narrow.get(), 0, 0, 4, 4, wide.get(), 2, 0, 4, 4, SRCCOPY));
  ExpectPixels(narrow.get(),
               [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 9 + x + 2)]; });
  Dc back = MakeDc(9, 4);
  EXPECT_TRUE(StretchBlt(back.get(), 0, 0, 9, 4, narrow.get(), 0, 0, 9, 4, SRCCOPY));
  ExpectPixels(back.get(), [&](int x, int y) {
    return x < 4 ? pixels[static_cast<std::size_t>(y * 9 + x + 2)] : MARK;
  });
}

TEST(StretchBlt, BetweenContextsThroughAnOperation) {
  Dc source = MakeDc(2, 2, RGB(0x0F, 0xF0, 0xFF));
  Dc dc = MakeDc(4, 4, RGB(0xFF, 0x3C, 0x00));
  EXPECT_TRUE(StretchBlt(dc.get(), 0, 0, 4, 4, source.get(), 0, 0, 2, 2, SRCAND));
  ExpectPixels(dc.get(), [](int, int) { return RGB(0x0F, 0x30, 0x00); });
  EXPECT_FALSE(StretchBlt(dc.get(), 0, 0, 4, 4, nullptr, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(StretchBlt(nullptr, 0, 0, 4, 4, source.get(), 0, 0, 2, 2, SRCCOPY));
}

// A pixel's fourth byte is unused: whatever was written there through the
// bitmap's rows, every call that draws the pixel writes it as 0, the colour
// unchanged.
TEST(FourthByte, EveryDrawnPixelGetsZero) {
  constexpr int W = 37, H = 3;  // blocks of 16 pixels and a tail
  auto fillRaw = [](HDC dc, std::uint32_t top) {
    for (int y = 0; y < BitmapDCHeight(dc); ++y) {
      for (int x = 0; x < BitmapDCWidth(dc); ++x)
        BitmapDCRow(dc, y)[x] = top << 24 | static_cast<std::uint32_t>(x * 7 + y) << 8 | 0x3C;
    }
  };
  Dib one(W, H, 1, true);
  one.SetColour(0, RGB(255, 255, 255));
  one.SetColour(1, RGB(0, 0, 0));
  one.Set(3, 1, 1);
  Dib eight(W, H, 8, false);
  eight.FillCoded();
  Dib twentyFour(W, H, 24, true);
  twentyFour.FillCoded();
  Dc source = MakeDc(W, H);
  fillRaw(source.get(), 0xA5);
  const struct {
    const char* name;
    std::function<void(HDC)> draw;
  } cases[] = {
      {"SetPixelV",
       [](HDC dc) {
         for (int y = 0; y < H; ++y)
           for (int x = 0; x < W; ++x) SetPixelV(dc, x, y, 0x80000000u | Coded(x, y));
       }},
      {"1-bit SRCAND", [&](HDC dc) { DrawRect(dc, 0, 0, one, 0, 0, W, H, SRCAND); }},
      {"1-bit SRCAND scaled",
       [&](HDC dc) {
         StretchDIBits(dc, 0, 0, W, H, 0, 0, 19, 2, one.bits(), one.info(), DIB_RGB_COLORS, SRCAND);
       }},
      {"1-bit SRCCOPY", [&](HDC dc) { DrawRect(dc, 0, 0, one, 0, 0, W, H); }},
      {"8-bit", [&](HDC dc) { DrawRect(dc, 0, 0, eight, 0, 0, W, H); }},
      {"24-bit", [&](HDC dc) { DrawRect(dc, 0, 0, twentyFour, 0, 0, W, H); }},
      {"StretchBlt SRCCOPY",
       [&](HDC dc) { StretchBlt(dc, 0, 0, W, H, source.get(), 0, 0, W, H, SRCCOPY); }},
      {"StretchBlt onto itself",
       [](HDC dc) { StretchBlt(dc, 0, 0, W, H, dc, 0, 0, W, H, SRCCOPY); }},
      {"StretchBlt SRCAND",
       [&](HDC dc) { StretchBlt(dc, 0, 0, W, H, source.get(), 0, 0, W, H, SRCAND); }},
      {"StretchBlt scaled",
       [&](HDC dc) { StretchBlt(dc, 0, 0, W, H, source.get(), 0, 0, 20, 2, SRCPAINT); }},
      {"DSTINVERT", [](HDC dc) { StretchBlt(dc, 0, 0, W, H, nullptr, 0, 0, 0, 0, DSTINVERT); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dc dc = MakeDc(W + 2, H);  // a wider bitmap: the rows are not one block
    fillRaw(dc.get(), 0x5A);
    c.draw(dc.get());
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W + 2; ++x)
        ASSERT_EQ(BitmapDCRow(dc.get(), y)[x] >> 24, x < W ? 0u : 0x5Au) << x << "," << y;
    }
  }
  Dc whole = MakeDc(W, H);  // the scroll: every row in one block
  fillRaw(whole.get(), 0x5A);
  StretchBlt(whole.get(), 0, 0, W, H - 1, whole.get(), 0, 1, W, H - 1, SRCCOPY);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const std::uint32_t pixel = BitmapDCRow(whole.get(), y)[x];
      ASSERT_EQ(pixel >> 24, y < H - 1 ? 0u : 0x5Au) << x << "," << y;
      if (y < H - 1) {
        ASSERT_EQ(pixel, static_cast<std::uint32_t>(x * 7 + y + 1) << 8 | 0x3C);
      }
    }
  }
}

TEST(StretchMode, SetReturnsThePreviousAndRefusesUnknownModes) {
  Dc dc = MakeDc(1, 1);
  EXPECT_EQ(GetStretchBltMode(dc.get()), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc.get(), COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc.get(), 99), 0);
  EXPECT_EQ(GetStretchBltMode(dc.get()), COLORONCOLOR);
}

HPALETTE MakePalette() {
  LOGPALETTE description{0x300, 1, {{1, 2, 3, 0}}};
  return CreatePalette(&description);
}

// A selected palette deleted by its owner lives until no context holds it.
TEST(Palettes, SelectedPaletteOutlivesItsDeletion) {
  const std::size_t start = PlatformLivePalettes();
  HPALETTE first = MakePalette();
  HPALETTE second = MakePalette();
  {
    Dc dc = MakeDc(2, 2);
    Dc other = MakeDc(2, 2);
    EXPECT_EQ(SelectPalette(dc.get(), first, FALSE), nullptr);
    EXPECT_EQ(SelectPalette(other.get(), first, FALSE), nullptr);
    EXPECT_EQ(RealizePalette(dc.get()), 1u);
    EXPECT_TRUE(DeleteObject(first));  // deferred: two contexts hold it
    EXPECT_EQ(PlatformLivePalettes(), start + 2);
    EXPECT_EQ(SelectPalette(dc.get(), first, FALSE), nullptr);  // deleted: not selectable
    EXPECT_EQ(GetSelectedPalette(dc.get()), first);
    EXPECT_EQ(SelectPalette(dc.get(), second, FALSE), first);
    EXPECT_EQ(PlatformLivePalettes(), start + 2);               // `other` still holds it
    EXPECT_EQ(SelectPalette(dc.get(), second, FALSE), second);  // again: no change
    EXPECT_TRUE(DeleteObject(second));
  }  // the contexts go: both palettes with them
  EXPECT_EQ(PlatformLivePalettes(), start);
  EXPECT_EQ(SelectPalette(nullptr, nullptr, FALSE), nullptr);
}

}  // namespace

namespace {

// A 32x16 one-bit glyph canvas whose bits follow a fixed pattern that uses every
// column, with colour 0 `zero` and colour 1 `one`.
Dib GlyphCanvas(COLORREF zero, COLORREF one, bool topDown = true) {
  Dib dib(32, 16, 1, topDown);
  dib.SetColour(0, zero);
  dib.SetColour(1, one);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) dib.Set(x, y, ((x * 7 + y * 3) % 5 < 2) ? 1u : 0u);
  return dib;
}

// The glyph path draws what StretchDIBits draws of the same columns, for both of
// its operations, white and other colours for 0 bits, and every run of bytes.
TEST(GlyphPath, SamePixelsAsStretchDIBits) {
  for (DWORD rop : {SRCCOPY, SRCAND}) {
    for (COLORREF zero : {RGB(0xFF, 0xFF, 0xFF), RGB(0x35, 0xC6, 0x9A)}) {
      for (const auto& bytes : {std::pair<int, int>{0, 1}, {0, 2}, {0, 4}, {1, 3}, {2, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << (rop == SRCAND ? "SRCAND" : "SRCCOPY") << ", zero " << std::hex << zero
                     << std::dec << ", bytes " << bytes.first << "+" << bytes.second);
        Dib dib = GlyphCanvas(zero, RGB(0x12, 0x34, 0x56));
        Dc fast = MakeDc(40, 20);
        Dc general = MakeDc(40, 20);
        FillCoded(fast.get());
        FillCoded(general.get());
        GlyphBlits blits;
        ASSERT_TRUE(PrepareGlyphBlits(fast.get(), dib.info(), rop, &blits));
        ASSERT_TRUE(BlitGlyphBytes(blits, 3, 2, static_cast<const std::uint8_t*>(dib.bits()),
                                   bytes.first, bytes.second));
        DrawRect(general.get(), 3 + 8 * bytes.first, 2, dib, 8 * bytes.first, 0, 8 * bytes.second,
                 16, rop);
        ExpectPixels(fast.get(), [&](int x, int y) { return GetPixel(general.get(), x, y); });
      }
    }
  }
}

// What the glyph path leaves to StretchDIBits: any part outside the bitmap (it
// draws nothing then), operations other than SRCCOPY and SRCAND, and bitmaps
// other than a top-down 32x16 one-bit canvas.
TEST(GlyphPath, LeavesTheUnusualToStretchDIBits) {
  Dib dib = GlyphCanvas(RGB(0x35, 0xC6, 0x9A), RGB(0x12, 0x34, 0x56));
  Dc dc = MakeDc(40, 20);
  GlyphBlits blits;
  ASSERT_TRUE(PrepareGlyphBlits(dc.get(), dib.info(), SRCCOPY, &blits));
  const auto* bits = static_cast<const std::uint8_t*>(dib.bits());
  const int places[][2] = {{-1, 0}, {9, 0}, {0, -1}, {0, 5}, {-100000, 0}};
  for (const auto& place : places) {
    EXPECT_FALSE(BlitGlyphBytes(blits, place[0], place[1], bits, 0, 4))
        << place[0] << "," << place[1];
  }
  ExpectPixels(dc.get(), [](int, int) { return MARK; });
  EXPECT_TRUE(BlitGlyphBytes(blits, 8, 4, bits, 0, 4));  // the rightmost and lowest place that fits

  EXPECT_FALSE(PrepareGlyphBlits(dc.get(), dib.info(), SRCPAINT, &blits));
  EXPECT_FALSE(PrepareGlyphBlits(nullptr, dib.info(), SRCCOPY, &blits));
  Dib bottomUp = GlyphCanvas(RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF), false);
  EXPECT_FALSE(PrepareGlyphBlits(dc.get(), bottomUp.info(), SRCCOPY, &blits));
  Dib narrow(16, 16, 1, true);
  EXPECT_FALSE(PrepareGlyphBlits(dc.get(), narrow.info(), SRCCOPY, &blits));
  Dib deep(32, 16, 8, true);
  EXPECT_FALSE(PrepareGlyphBlits(dc.get(), deep.info(), SRCCOPY, &blits));
}

}  // namespace
