// Output of pixels and images to a window's image control, through the device
// context of its canvas. The control is asked for that context afresh for every
// platform call: its picture may have been replaced (the repaint request) since
// the last one.
#include <climits>

#include "image/image.h"
#include "platform/vcl_controls.h"

namespace {

// Null for a null control: every platform call then does nothing.
HDC ContextOf(TImage* control) {
  if (control == nullptr) return nullptr;
  return control->Canvas->Handle;
}

// The image's height as its header gives it: the header of a top-down image
// holds minus its height.
int HeaderHeight(const DibImage* image) { return -image->infoHeader->biHeight; }

}  // namespace

std::uint32_t GlyphRop = 0;  // no mode chosen yet: drawn with raster operation 0

void RealizeImagePalette(TImage* control, const DibImage* image) {
  if (image == nullptr) return;
  SelectPalette(ContextOf(control), image->hPalette, FALSE);
  RealizePalette(ContextOf(control));
}

void PutPixel(TImage* control, int x, int y, COLORREF color) {
  SetPixelV(ContextOf(control), x, y, color);
}

void PutImage(TImage* control, int x, int y, const DibImage* image) {
  if (!ImageHoldsPixels(image)) return;
  StretchDIBits(ContextOf(control), x, y, image->width, image->height, 0,
                HeaderHeight(image) - image->height, image->width, image->height, image->pixels,
                image->bitmapInfo, DIB_RGB_COLORS, GlyphRop);
}

void PutImageRect(TImage* control, int x, int y, const DibImage* image, int sx, int sy, int w,
                  int h) {
  StretchImageRect(control, x, y, w, h, image, sx, sy, w, h);
}

void StretchImageRect(TImage* control, int dx, int dy, int dw, int dh, const DibImage* image,
                      int sx, int sy, int sw, int sh) {
  if (!ImageHoldsPixels(image)) return;
  SetStretchBltMode(ContextOf(control), COLORONCOLOR);
  // The platform counts the source's vertical origin from the image's bottom row.
  // An origin beyond the range of int lies far outside the image: nothing to draw.
  const long long origin = static_cast<long long>(HeaderHeight(image)) - sh - sy;
  if (origin < INT_MIN || origin > INT_MAX) return;
  StretchDIBits(ContextOf(control), dx, dy, dw, dh, sx, static_cast<int>(origin), sw, sh,
                image->pixels, image->bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}
