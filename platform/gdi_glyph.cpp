// The glyph path's set-up: the context's bitmap and the canvas's colours.
#include "core/hanbitmap_core.h"
#include "platform/gdi_glyph_internal.h"
#include "platform/gdi_internal.h"

namespace {

constexpr unsigned CODE_SRCCOPY = 0xCC;
constexpr unsigned CODE_SRCAND = 0x88;
constexpr std::uint32_t WHITE_PIXEL = 0x00FFFFFFu;
constexpr std::int64_t CANVAS_WIDTH = 32;
constexpr std::int64_t CANVAS_ROWS = 16;

}  // namespace

bool PrepareGlyphBlits(HDC dc, const BITMAPINFO* info, DWORD rop, GlyphBlits* blits) {
  if (dc == nullptr || info == nullptr || blits == nullptr || dc->pixels == nullptr) return false;
  const unsigned code = TernaryCode(rop);
  if (code != CODE_SRCCOPY && code != CODE_SRCAND) return false;
  std::int64_t width = 0, height = 0;
  bool topDown = false;
  if (!ReadDibHeader(info->bmiHeader, &width, &height, &topDown)) return false;
  if (info->bmiHeader.biBitCount != 1 || width != CANVAS_WIDTH || height != CANVAS_ROWS ||
      !topDown) {
    return false;
  }
  std::uint32_t colours[2];
  ReadDibColours(info, colours);
  blits->pixels = dc->pixels.get();
  blits->width = dc->width;
  blits->height = dc->height;
  blits->combine = code == CODE_SRCAND;
  // SRCAND of white leaves a pixel's colour as it is: the rows and bytes
  // without ink are not drawn, those drawn get a 0 fourth byte as everywhere.
  blits->inkOnly = blits->combine && colours[0] == WHITE_PIXEL;
  blits->drawRows = ChooseNibbleRows(blits->combine);
  han_core_nibble_pixels(colours[1], colours[0], blits->table.pixels);
  return true;
}
