// Device contexts on 32-bit off-screen bitmaps, and the calls that set or read
// their state and single pixels: SetStretchBltMode, SelectPalette,
// RealizePalette, SetPixelV, GetPixel.
#include "platform/gdi_bitmap.h"

#include <algorithm>
#include <new>

#include "platform/gdi_internal.h"
#include "platform/palette_internal.h"

namespace {

bool Inside(HDC dc, int x, int y) {
  return dc != nullptr && x >= 0 && y >= 0 && x < dc->width && y < dc->height;
}

// Win32's default logical palette: the twenty static colours, red, green, blue.
constexpr BYTE DEFAULT_PALETTE_COLOURS[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// The RGB colour that a COLORREF stands for on this context. Bit 24 makes it a
// palette index (PALETTEINDEX, or any top byte with that bit, such as 0xFF): its
// low 16 bits name an entry of the selected palette (of the default palette when
// none is; entry 0 for an index past its end). Every other value is the RGB of
// its low 24 bits, whatever the rest of its top byte (PALETTERGB among them).
COLORREF ResolveColor(HDC dc, COLORREF color) {
  if ((color & 0x01000000u) == 0) return color & 0x00FFFFFFu;
  const unsigned index = color & 0xFFFFu;
  if (dc->palette != nullptr) {
    const PALETTEENTRY& e = dc->palette->entries[index < dc->palette->count ? index : 0];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  const BYTE* e = DEFAULT_PALETTE_COLOURS[index < 20 ? index : 0];
  return RGB(e[0], e[1], e[2]);
}

}  // namespace

HDC CreateBitmapDC(int width, int height, COLORREF fill) {
  if (width <= 0 || height <= 0) width = height = 0;
  // Tested by division so that no size can overflow the product.
  const std::size_t limit = GLOBAL_ALLOC_LIMIT / sizeof(std::uint32_t);
  if (width > 0 && static_cast<std::size_t>(height) > limit / static_cast<std::size_t>(width))
    return nullptr;
  auto* dc = new (std::nothrow) HDC__;
  if (dc == nullptr) return nullptr;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count > 0) {
    dc->pixels.reset(new (std::nothrow) std::uint32_t[count]);
    if (dc->pixels == nullptr) {
      delete dc;
      return nullptr;
    }
    std::fill_n(dc->pixels.get(), count, PixelFromColorRef(fill & 0x00FFFFFFu));
  }
  dc->width = width;
  dc->height = height;
  return dc;
}

void DeleteBitmapDC(HDC dc) {
  if (dc == nullptr) return;
  ReleasePalette(dc->palette);
  delete dc;
}

int BitmapDCWidth(HDC dc) { return dc != nullptr ? dc->width : 0; }

int BitmapDCHeight(HDC dc) { return dc != nullptr ? dc->height : 0; }

std::uint32_t* BitmapDCRow(HDC dc, int y) {
  if (dc == nullptr || y < 0 || y >= dc->height || dc->width == 0) return nullptr;
  return dc->Row(y);
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  const COLORREF previous = ColorRefFromPixel(dc->brush);
  dc->brush = PixelFromColorRef(color & 0x00FFFFFFu);
  return previous;
}

COLORREF GetDCBrushColor(HDC dc) {
  return dc != nullptr ? ColorRefFromPixel(dc->brush) : CLR_INVALID;
}

HPALETTE GetSelectedPalette(HDC dc) { return dc != nullptr ? dc->palette : nullptr; }

int SetStretchBltMode(HDC dc, int mode) {
  if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC dc) { return dc != nullptr ? dc->stretchMode : 0; }

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*forceBackground*/) {
  // A palette whose deletion is pending counts as deleted: it may not be selected again.
  // Retained before the release: selecting the same palette again is safe.
  if (dc == nullptr || !RetainPalette(palette)) return nullptr;
  HPALETTE previous = dc->palette;
  dc->palette = palette;
  ReleasePalette(previous);
  // The previous palette may just have been freed (its deletion was pending): the
  // handle is returned as Win32 returns it, only to be compared or selected back.
  return previous;
}

UINT RealizePalette(HDC dc) {
  // Our bitmaps are true colour: realising maps nothing into a system palette.
  // The number of entries of the selected palette is reported as mapped.
  if (dc == nullptr || dc->palette == nullptr) return 0;
  return dc->palette->count;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
  if (dc == nullptr) return FALSE;
  // As on Win32, a point outside the bitmap is clipped away, which is no failure.
  if (!Inside(dc, x, y)) return TRUE;
  dc->Row(y)[x] = PixelFromColorRef(ResolveColor(dc, color));
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!Inside(dc, x, y)) return CLR_INVALID;
  return ColorRefFromPixel(dc->Row(y)[x]);
}
