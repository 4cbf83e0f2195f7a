// Runs of a string's characters composed from the font slot and drawn straight
// into a context's bitmap in one pass, with no look at the canvas's header, ink
// or clip a character: the common case of DrawCellStringXY (every cell wholly
// inside the bitmap, ink over white or opaque). Each character's blocks are
// ORed in registers and stored into the plain glyph canvas, so the canvas holds
// the last one drawn, as when it is drawn through the canvas; its rows are read
// back from there, one word a row. AVX2 only; elsewhere no run is ever drawn
// and DrawCellStringXY draws every character itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/hangul_internal.h"

/// What a string's runs are drawn with, worked out once a string.
struct WholeCells {
  const std::uint8_t* slot = nullptr;  // the current font slot (not null)
  std::uint8_t* canvas = nullptr;      // the plain glyph canvas's 64 bytes
  std::uint32_t* pixels = nullptr;     // the bitmap, rows top-down without padding
  std::int64_t width = 0;              // of the bitmap, pixels
  std::int64_t y = 0;                  // the cells' top row, with all 16 rows in the bitmap
  bool opaque = false;                 // SRCCOPY; else SRCAND with a white colour 0
  std::uint32_t ink = 0;               // the pixel of a 1 bit
  std::uint32_t zero = 0;              // the pixel of a 0 bit
  unsigned packLead = 0x100;           // lead bytes from this on may be a pack's (0xD9 with packs)
  const PackGlyphRows* packGlyphs = nullptr;  // as DrawCellStringXY takes them, or null
};

/// Where a run ended.
struct WholeCellRun {
  std::size_t next;    // the byte of the first character not drawn
  std::int64_t penX;   // its left edge
  std::int64_t lastX;  // the left edge of the last character drawn
  int lastAdvance;     // its width, 8 or 16; 0 when none was drawn
};

/// Whether this processor draws runs at all (AVX2).
bool WholeCellsDrawn();

/// Draws the characters of `string` from byte `at` (left edge `penX`) on, each
/// exactly as DrawCellStringXY draws it through the plain canvas (colour for
/// colour; the fourth byte of every pixel of a drawn cell becomes 0), for as
/// long as each is one this path takes: a character composed from the slot (no
/// pack glyph, no lone lead byte) whose cell lies wholly inside the bitmap and,
/// drawn transparent, has no ink right of its cell. Opaque, each is drawn only
/// as wide as its cell; the rest of the last one is the caller's to draw.
/// Returns where it stopped, at the terminator or at the character it left.
WholeCellRun DrawWholeCells(const WholeCells& cells, const char* string, std::size_t at,
                            std::int64_t penX);
