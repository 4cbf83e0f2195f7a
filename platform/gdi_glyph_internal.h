// Glyph canvases (32x16 one-bit bitmaps, rows top-down) drawn one for one onto a
// context's bitmap without a StretchDIBits call a character: the context, its
// bitmap and the canvas's colours are looked at once, before a run of
// characters, and each character's rows then go straight into the bitmap. Gives
// exactly the pixels of StretchDIBits with SRCCOPY or SRCAND; anything else is
// left to StretchDIBits. For the text engine's string drawing.
#pragma once

#include <cstdint>

#include "platform/bit_expand_internal.h"
#include "platform/win32.h"

// What a run of glyphs is drawn onto, and how. Made by PrepareGlyphBlits; valid
// while the context keeps its bitmap and the canvas its colour table.
struct GlyphBlits {
  std::uint32_t* pixels = nullptr;        // the context's bitmap, rows top-down without padding
  std::int64_t width = 0;                 // pixels
  std::int64_t height = 0;                // pixels
  bool combine = false;                   // SRCAND: ANDed onto the bitmap; else stored (SRCCOPY)
  bool inkOnly = false;                   // SRCAND over a white colour 0: only 1 bits change pixels
  NibbleRowsFunction drawRows = nullptr;  // stores or ANDs the rows
  NibblePixels table{};                   // the canvas's two colours for every nibble
};

// Makes `blits` ready to draw a glyph canvas with colour table `info` onto `dc`
// with `rop`. The canvas must be 32 pixels wide, 16 rows high, top-down, one bit a
// pixel, uncompressed; the operation SRCCOPY or SRCAND. (One for one, neither the
// stretch mode nor a selected palette changes what StretchDIBits draws here.)
// Returns true when it is ready, false (and `blits` unusable) otherwise.
bool PrepareGlyphBlits(HDC dc, const BITMAPINFO* info, DWORD rop, GlyphBlits* blits);

// Draws bytes [firstByte, firstByte + byteCount) of each of the 16 rows of a
// glyph canvas (`bits`, 4 bytes a row), that is its columns 8 * firstByte
// onwards, at (x + 8 * firstByte, y) of the bitmap, as StretchDIBits would draw
// them. Needs 0 <= firstByte, firstByte + byteCount <= 4. Returns true when they
// are drawn; false, drawing nothing, when part of them would fall outside the
// bitmap (StretchDIBits then clips them).
inline bool BlitGlyphBytes(const GlyphBlits& blits, std::int64_t x, std::int64_t y,
                           const std::uint8_t* bits, int firstByte, int byteCount);

// ---------------------------------------------------------------------------
// Inline, since the string loop calls it once a character.
// ---------------------------------------------------------------------------
inline bool BlitGlyphBytes(const GlyphBlits& blits, std::int64_t x, std::int64_t y,
                           const std::uint8_t* bits, int firstByte, int byteCount) {
  constexpr int rowBytes = 4;
  constexpr std::int64_t rows = 16;
  const std::uint8_t* first = bits + firstByte;
  std::int64_t top = y;
  long height = rows;
  if (blits.inkOnly) {
    // Rows and columns without ink leave the bitmap as it is: draw from the first
    // to the last row that has some, up to the last byte that has some.
    const CanvasInk ink = FindCanvasInk(bits);
    const std::uint64_t span = (std::uint64_t{ink.columns} >> (8 * firstByte)) &
                               ((std::uint64_t{1} << (8 * byteCount)) - 1);
    if (span == 0) return true;
    byteCount = (63 - __builtin_clzll(span)) / 8 + 1;
    const int skipped = __builtin_ctz(ink.rows);
    first += skipped * rowBytes;
    top += skipped;
    height = 32 - __builtin_clz(ink.rows) - skipped;
  }
  const std::int64_t left = x + 8 * std::int64_t{firstByte};
  if (left < 0 || left + 8 * std::int64_t{byteCount} > blits.width || top < 0 ||
      top + height > blits.height) {
    return false;
  }
  blits.drawRows(BitRows{first, byteCount, rowBytes, height,
                         blits.pixels + top * blits.width + left, static_cast<long>(blits.width)},
                 blits.table);
  return true;
}
