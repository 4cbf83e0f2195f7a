// The device context of our GDI: a 32-bit off-screen bitmap and the drawing
// state that the calls of win32.h keep on it. Shared by the gdi_*.cpp files only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32.h"

struct HDC__ {
  int width = 0;   // pixels, 0 or more
  int height = 0;  // pixels, 0 or more
  // width * height pixels, 0x00RRGGBB, rows top-down without padding; null for
  // a 0 x 0 bitmap.
  std::unique_ptr<std::uint32_t[]> pixels;
  int stretchMode = BLACKONWHITE;     // SetStretchBltMode; Win32's default
  HPALETTE palette = nullptr;         // selected, held with RetainPalette
  std::uint32_t brush = 0x00FFFFFFu;  // the pattern of brush raster operations, a pixel

  std::uint32_t* Row(int y) { return pixels.get() + static_cast<std::size_t>(y) * width; }
};

// The ternary raster-operation code (bits 16..23 of a raster operation): bit
// (P << 2 | S << 1 | D) of it is the result for brush bit P, source bit S and
// destination bit D.
inline unsigned TernaryCode(DWORD rop) { return (rop >> 16) & 0xFFu; }

// True when the result of the code does not depend on the source.
inline bool IgnoresSource(unsigned code) { return ((code >> 2) & 0x33u) == (code & 0x33u); }

// Evaluates the ternary code bit by bit over the 24 colour bits of three pixels;
// the top byte of the result is 0.
inline std::uint32_t ApplyTernary(unsigned code, std::uint32_t p, std::uint32_t s,
                                  std::uint32_t d) {
  std::uint32_t result = 0;
  for (unsigned term = 0; term < 8; ++term) {
    if ((code >> term & 1u) == 0) continue;
    result |= ((term & 4u) ? p : ~p) & ((term & 2u) ? s : ~s) & ((term & 1u) ? d : ~d);
  }
  return result & 0x00FFFFFFu;
}

// Reads the sizes of a device-independent bitmap that StretchDIBits draws (1, 8
// or 24 bits a pixel, uncompressed, a known header size); a negative biHeight
// makes it top-down. Returns false when it is none of those, and sets nothing.
bool ReadDibHeader(const BITMAPINFOHEADER& header, std::int64_t* width, std::int64_t* height,
                   bool* topDown);

// Writes the colour table of a bitmap of 1 or 8 bits a pixel (read by
// ReadDibHeader) as 2 or 256 pixels 0x00RRGGBB into `colours`; entries beyond
// biClrUsed are black.
void ReadDibColours(const BITMAPINFO* info, std::uint32_t* colours);
