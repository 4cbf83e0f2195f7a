// The glyph path: a glyph canvas's rows straight into a context's bitmap.
#include "platform/gdi_glyph.h"

#include <cstring>

#include "platform/gdi_internal.h"

namespace {

constexpr unsigned CODE_SRCCOPY = 0xCC;
constexpr unsigned CODE_SRCAND = 0x88;
constexpr std::uint32_t WHITE_PIXEL = 0x00FFFFFFu;
constexpr std::int64_t CANVAS_WIDTH = 32;
constexpr std::int64_t CANVAS_ROWS = 16;
constexpr int CANVAS_ROW_BYTES = 4;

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
  // SRCAND of white leaves a pixel as it is, its top byte too: all ones then.
  blits->inkOnly = blits->combine && colours[0] == WHITE_PIXEL;
  const std::uint32_t zero = blits->inkOnly ? ~std::uint32_t{0} : colours[0];
  for (unsigned nibble = 0; nibble < 16; ++nibble)
    for (unsigned b = 0; b < 4; ++b)
      blits->table.pixels[nibble][b] = (nibble >> (3 - b)) & 1u ? colours[1] : zero;
  return true;
}

bool BlitGlyphBytes(const GlyphBlits& blits, std::int64_t x, std::int64_t y,
                    const std::uint8_t* bits, int firstByte, int byteCount) {
  if (blits.inkOnly) {
    // Columns without ink in any row leave the bitmap as it is: draw up to the
    // last byte that has some.
    std::uint32_t rows[CANVAS_ROWS];
    std::memcpy(rows, bits, sizeof rows);
    std::uint32_t any = 0;
    for (std::uint32_t row : rows) any |= row;
    std::uint8_t columns[CANVAS_ROW_BYTES];
    std::memcpy(columns, &any, sizeof columns);
    while (byteCount > 0 && columns[firstByte + byteCount - 1] == 0) --byteCount;
    if (byteCount == 0) return true;
  }
  const std::int64_t left = x + 8 * std::int64_t{firstByte};
  if (left < 0 || left + 8 * std::int64_t{byteCount} > blits.width || y < 0 ||
      y + CANVAS_ROWS > blits.height) {
    return false;
  }
  const BitRows rows{bits + firstByte,
                     byteCount,
                     CANVAS_ROW_BYTES,
                     CANVAS_ROWS,
                     blits.pixels + y * blits.width + left,
                     static_cast<long>(blits.width)};
  if (blits.combine)
    AndNibbles(rows, blits.table);
  else
    StoreNibbles(rows, blits.table);
  return true;
}
