// Off-screen bitmaps with their device contexts: the platform-side calls (not
// Win32) that the VCL stand-in and the window backends use to make a surface that
// the GDI calls of win32.h draw into, and to read its pixels back.
//
// Pixel layout: 32 bits a pixel, one std::uint32_t holding 0x00RRGGBB (in memory
// on a little-endian machine: blue, green, red, 0); rows are stored top-down,
// row 0 first, and each row is exactly `width` pixels, with no padding, so the
// whole bitmap is one block of width * height pixels. The top byte is always 0.
// That is SDL_PIXELFORMAT_XRGB8888 (RGB888) for a window backend.
//
// Threads: any thread may make, draw into and delete contexts, several at once
// as long as each context is used by one thread at a time (as win32.h says).
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Makes a width x height bitmap with a device context that draws into it, every
// pixel set to `fill` (a COLORREF, 0x00BBGGRR). A zero or negative size gives a
// 0 x 0 bitmap: a valid context on which every drawing call does nothing. Returns
// null when the pixels cannot be had (more than GLOBAL_ALLOC_LIMIT bytes, or no
// memory). The caller owns the context and releases it with DeleteBitmapDC.
// A new context has stretch mode BLACKONWHITE, no palette and a white brush.
HDC CreateBitmapDC(int width, int height, COLORREF fill);

// Releases the context and its bitmap, and lets go of the palette selected into
// it (a palette whose DeleteObject came while it was selected is freed now).
// Null is ignored.
void DeleteBitmapDC(HDC dc);

// The bitmap's size in pixels; 0 for a null context.
int BitmapDCWidth(HDC dc);
int BitmapDCHeight(HDC dc);

// Row `y` of the bitmap: BitmapDCWidth(dc) pixels, 0x00RRGGBB each, writable.
// Rows are contiguous (row y + 1 follows row y directly). Null for a null context
// or a row outside 0..height-1.
std::uint32_t* BitmapDCRow(HDC dc, int y);

// The context's brush: a solid colour, the pattern of the raster operations that
// use one (PATCOPY, MERGECOPY, PATINVERT, ...). Win32's names: our contexts always
// draw with their DC brush. Set returns the previous colour; both return
// CLR_INVALID for a null context.
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF GetDCBrushColor(HDC dc);

// The palette selected into the context, or null (for tests and backends).
HPALETTE GetSelectedPalette(HDC dc);

// Conversions between a COLORREF (0x00BBGGRR) and a pixel (0x00RRGGBB).
constexpr std::uint32_t PixelFromColorRef(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr COLORREF ColorRefFromPixel(std::uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
