// Output of images to an image control: glyph canvases through GlyphRop, bands
// of a picture by their top row, scaling, palettes, pixels, and empty records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "hangul/hangul_internal.h"
#include "image/image.h"
#include "platform/gdi_bitmap.h"
#include "platform/vcl_controls.h"
#include "tests/support/scoped_image.h"
#include "tests/support/test_support.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF INK = RGB(0x30, 0x90, 0xC0);

// An image control of w x h whose bitmap already exists, each pixel naming its
// position, so that any change shows.
struct Control {
  TImage image{nullptr};
  Control(int width, int height) {
    image.Width = width;
    image.Height = height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) SetPixelV(image.Canvas->Handle, x, y, Pattern(x, y));
    }
  }
  static COLORREF Pattern(int x, int y) { return RGB(4 * x + 1, 4 * y + 2, 0xE7); }
  COLORREF At(int x, int y) { return GetPixel(image.Canvas->Handle, x, y); }
};

// Sets GlyphRop for one test and puts it back.
class GlyphRopScope {
 public:
  explicit GlyphRopScope(std::uint32_t rop) : saved_(GlyphRop) { GlyphRop = rop; }
  ~GlyphRopScope() { GlyphRop = saved_; }
  GlyphRopScope(const GlyphRopScope&) = delete;
  GlyphRopScope& operator=(const GlyphRopScope&) = delete;

 private:
  std::uint32_t saved_;
};

// A 32 x 16 one-bit glyph canvas, as the text engine makes them, with a white
// background, INK and ink in column 1 of every row and in the whole of row 3.
struct Glyph : Image {
  Glyph() : Image(32, 16, 1) {
    d.bitmapInfo->bmiColors[0] = RGBQUAD{255, 255, 255, 0};
    d.bitmapInfo->bmiColors[1] = RGBQUAD{GetBValue(INK), GetGValue(INK), GetRValue(INK), 0};
    for (int y = 0; y < 16; ++y) d.pixels[y * d.stride] = 0x40;
    std::memset(d.pixels + 3 * d.stride, 0xFF, 4);
  }
  static bool Ink(int x, int y) { return x == 1 || y == 3; }
};

// The glyph through each raster operation, at positions inside and over the edges.
TEST(PutImage, GlyphCanvasThroughGlyphRop) {
  struct Case {
    const char* name;
    std::uint32_t rop;
    COLORREF (*expected)(COLORREF before, bool ink);
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, [](COLORREF, bool ink) { return ink ? INK : WHITE; }},
      {"SRCAND", SRCAND, [](COLORREF before, bool ink) { return ink ? before & INK : before; }},
      {"code 0", 0, [](COLORREF, bool) { return RGB(0, 0, 0); }},
      {"SRCPAINT", SRCPAINT, [](COLORREF before, bool ink) { return ink ? before | INK : WHITE; }},
  };
  const std::pair<int, int> positions[] = {{8, 16}, {-5, -3}, {50, 40}, {-40, 0}};
  Glyph glyph;
  for (const Case& c : cases) {
    for (auto [px, py] : positions) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << px << "," << py);
      GlyphRopScope rop(c.rop);
      Control control(64, 48);
      PutImage(&control.image, px, py, &glyph.d);
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
          const bool inCell = x >= px && x < px + 32 && y >= py && y < py + 16;
          const COLORREF before = Control::Pattern(x, y);
          const COLORREF want = inCell ? c.expected(before, Glyph::Ink(x - px, y - py)) : before;
          ASSERT_EQ(control.At(x, y), want) << "at " << x << "," << y;
        }
      }
    }
  }
}

TEST(PutImage, ChangingGlyphRopChangesOnlyLaterDrawing) {
  Glyph glyph;
  Control control(64, 16);
  {
    GlyphRopScope rop(SRCCOPY);
    PutImage(&control.image, 0, 0, &glyph.d);
    GlyphRop = SRCAND;
    PutImage(&control.image, 32, 0, &glyph.d);
  }
  EXPECT_EQ(control.At(5, 0), WHITE);                     // opaque background
  EXPECT_EQ(control.At(37, 0), Control::Pattern(37, 0));  // transparent background
  EXPECT_EQ(control.At(33, 0), Control::Pattern(33, 0) & INK);
}

// A band of a picture by its top row: rows 32..47 of a 613 x 421 picture land in
// rows 405..420, opaque even while glyphs are drawn transparent.
TEST(PutImageRect, BandByItsTopRow) {
  for (int bpp : {8, 24}) {
    SCOPED_TRACE(testing::Message() << bpp << " bits");
    Image picture(613, 421, bpp);
    auto colour = [&](int x, int y) {
      if (bpp == 8) {
        const std::uint8_t* rgb = DefaultPalette[(x + y) % 256];
        return RGB(rgb[0], rgb[1], rgb[2]);
      }
      return RGB(x & 0xFF, y & 0xFF, (x >> 8) << 4 | (y >> 8));
    };
    for (int y = 0; y < 421; ++y) {
      for (int x = 0; x < 613; ++x) {
        std::uint8_t* p = picture.d.pixels + y * picture.d.stride + x * (bpp / 8);
        if (bpp == 8) {
          *p = static_cast<std::uint8_t>((x + y) % 256);
        } else {
          p[0] = GetBValue(colour(x, y));
          p[1] = GetGValue(colour(x, y));
          p[2] = GetRValue(colour(x, y));
        }
      }
    }
    Control control(613, 421);
    GlyphRopScope rop(SRCAND);
    PutImageRect(&control.image, 0, 405, &picture.d, 0, 32, 613, 16);
    for (int y = 0; y < 421; ++y) {
      for (int x = 0; x < 613; ++x) {
        const COLORREF want = y >= 405 ? colour(x, y - 405 + 32) : Control::Pattern(x, y);
        ASSERT_EQ(control.At(x, y), want) << "at " << x << "," << y;
      }
    }
    EXPECT_EQ(GetStretchBltMode(control.image.Canvas->Handle), COLORONCOLOR);
  }
}

// The demo's start-up: a 640 x 480 picture onto 616 x 416, corners to corners.
TEST(StretchImageRect, WholePictureOntoTheControl) {
  Image picture(640, 480, 24);
  auto put = [&](int x, int y, COLORREF c) {
    std::uint8_t* p = picture.d.pixels + y * picture.d.stride + 3 * x;
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
  };
  put(0, 0, RGB(1, 0, 0));
  put(639, 0, RGB(2, 0, 0));
  put(0, 479, RGB(3, 0, 0));
  put(639, 479, RGB(4, 0, 0));
  Control control(620, 420);
  GlyphRopScope rop(SRCAND);
  StretchImageRect(&control.image, 0, 0, 616, 416, &picture.d, 0, 0, 640, 480);
  EXPECT_EQ(control.At(0, 0), RGB(1, 0, 0));
  EXPECT_EQ(control.At(615, 0), RGB(2, 0, 0));
  EXPECT_EQ(control.At(0, 415), RGB(3, 0, 0));
  EXPECT_EQ(control.At(615, 415), RGB(4, 0, 0));
  EXPECT_EQ(control.At(300, 200), RGB(0, 0, 0));  // opaque, not ANDed
  EXPECT_EQ(control.At(616, 0), Control::Pattern(616, 0));
  EXPECT_EQ(control.At(0, 416), Control::Pattern(0, 416));
  EXPECT_EQ(GetStretchBltMode(control.image.Canvas->Handle), COLORONCOLOR);
}

// The canvas holds the latest image's palette; an image freed while its palette
// is selected leaves it to the canvas, which lets it go when it no longer needs it.
TEST(RealizeImagePalette, CanvasHoldsTheLatestPalette) {
  const std::size_t start = PlatformLivePalettes();
  {
    Control control(4, 4);
    Image first(8, 8, 8);
    RealizeImagePalette(&control.image, &first.d);
    EXPECT_EQ(GetSelectedPalette(control.image.Canvas->Handle), first.d.hPalette);
    {
      Image second(8, 8, 8);
      RealizeImagePalette(&control.image, &second.d);
      EXPECT_EQ(GetSelectedPalette(control.image.Canvas->Handle), second.d.hPalette);
      HPALETTE held = second.d.hPalette;
      FreeImage(&second.d);  // its palette stays while the canvas holds it
      EXPECT_EQ(GetSelectedPalette(control.image.Canvas->Handle), held);
      control.image.Picture = control.image.Picture;  // the repaint request keeps it
      EXPECT_EQ(GetSelectedPalette(control.image.Canvas->Handle), held);
      PutImage(&control.image, 0, 0, &first.d);  // colours come from the colour table
    }
    EXPECT_EQ(PlatformLivePalettes(), start + 2);
    RealizeImagePalette(&control.image, &first.d);  // the freed image's palette goes now
    EXPECT_EQ(PlatformLivePalettes(), start + 1);
  }
  EXPECT_EQ(PlatformLivePalettes(), start);
}

TEST(PutPixel, PassesTheColourUnchanged) {
  Control control(4, 4);
  PutPixel(&control.image, 2, 3, 0x00563412);
  EXPECT_EQ(control.At(2, 3), 0x00563412u);
  EXPECT_EQ(control.image.Picture->Bitmap->ScanLine(3)[2], 0x123456u);
  PutPixel(&control.image, 4, 0, 0);  // outside: nothing
  EXPECT_EQ(control.At(3, 0), Control::Pattern(3, 0));
}

// Records that hold no image, empty or left so by a failed CreateImage, draw nothing.
TEST(CanvasOutput, RecordsWithoutImageDrawNothing) {
  DibImage empty{};
  DibImage failed{};
  PlatformFailAllocation(2);  // the header block
  EXPECT_EQ(CreateImage(&failed, 32, 16, 1), 0);
  PlatformFailAllocation(0);
  TakeMessageBoxes();
  Control control(40, 20);
  GlyphRopScope rop(0);  // would blacken a cell
  for (DibImage* image : {&empty, &failed}) {
    PutImage(&control.image, 0, 0, image);
    PutImageRect(&control.image, 0, 0, image, 0, 0, 32, 16);
    StretchImageRect(&control.image, 0, 0, 40, 20, image, 0, 0, 32, 16);
    RealizeImagePalette(&control.image, image);
  }
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(control.At(x, y), Control::Pattern(x, y));
  }
  FreeImage(&failed);
}

// A control used first by the toolkit gets its bitmap at that moment's size.
TEST(CanvasOutput, FirstDrawingMakesTheControlsBitmap) {
  TImage image(nullptr);
  image.Width = 24;
  image.Height = 16;
  Glyph glyph;
  GlyphRopScope rop(SRCCOPY);
  PutImage(&image, 0, 0, &glyph.d);
  image.Width = 64;
  ASSERT_NE(image.Picture->Bitmap, nullptr);
  EXPECT_EQ(image.Picture->Bitmap->Width, 24);
  EXPECT_EQ(GetPixel(image.Canvas->Handle, 1, 0), INK);
  EXPECT_EQ(GetPixel(image.Canvas->Handle, 23, 15), WHITE);
}

}  // namespace
