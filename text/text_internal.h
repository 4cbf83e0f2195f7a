// What the character drawing and the UTF-8 drawing share when they draw into
// images: the colours of the glyph canvases.
#pragma once

#include <cstdint>

#include "hangul/hangul_internal.h"
#include "image/image.h"

class TImage;

// The ink colour of SetHanColor (entry 1 of a glyph canvas's colour table, which
// the two canvases share; either may be missing when its memory was refused).
// Returns it, black while there is no canvas to read.
RGBQUAD HanInkColour();
// The background colour of SetHanBkColor (entry 0), the same way. Returns it,
// white while there is no canvas to read.
RGBQUAD HanBackgroundColour();

// DrawHanStringXY with, where `packGlyphs` is not null, a glyph pack's glyph for
// each byte i whose packGlyphs[i] has a width: the character there (one byte for a
// cell 8 wide, two for 16) is drawn from that glyph instead of being composed.
void DrawCellStringXY(TImage* imageControl, int x, int y, const char* string,
                      const PackGlyphRows* packGlyphs);
