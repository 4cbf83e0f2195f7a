// What the character drawing and the UTF-8 drawing share when they draw into
// images: the colours and the check of a target's pixels.
#pragma once

#include <cstdint>

#include "image/image.h"

// The ink colour of SetHanColor (entry 1 of a glyph canvas's colour table, which
// the two canvases share; either may be missing when its memory was refused).
// Returns it, black while there is no canvas to read.
RGBQUAD HanInkColour();
// The background colour of SetHanBkColor (entry 0), the same way. Returns it,
// white while there is no canvas to read.
RGBQUAD HanBackgroundColour();
// Returns the entry of the image's colour table nearest to `colour` (squared
// distance over red, green and blue; the lowest index wins a tie). The image
// must hold one.
std::uint8_t NearestColourIndex(const DibImage* image, RGBQUAD colour);

// True when the record holds pixels of `bytesPerPixel` bytes that can be
// addressed row by row: a positive size, its pixels and header, and a stride and
// size that hold every row.
bool ImageHoldsPixels(const DibImage* image, int bytesPerPixel);
