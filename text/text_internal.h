// What the character drawing and the UTF-8 drawing share when they draw into
// images: the colours of the glyph canvases.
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
