// Text output: characters and strings of the library's bitmap fonts on a window's
// image control or into a DibImage, and a paragraph centred in an image control.
//
// Positions come in pairs: the plain operation takes a text cell (column, row;
// 8 x 16 pixels, cell (c, r) at pixel (8c, 16r)), its XY partner a pixel position.
// A character is passed as a cell of three bytes: lead byte, trail byte, 0; a
// single-byte character has trail byte 0. Strings are zero-terminated; a byte with
// bit 7 set is the lead byte of a double-byte character. The colours, raster
// operation, font slot and conversion flag of the text engine's settings apply.
#pragma once

#include <string>

#include "image/image.h"

class TImage;

// ---------------------------------------------------------------------------
// Characters and strings (char_drawing.cpp)
// ---------------------------------------------------------------------------

// Composes `character` (Johab or single-byte, never converted) into `targetImage`
// with its top-left pixel at cell (column, row). See PutHanCharXY.
void PutHanChar(DibImage* targetImage, int column, int row, const char* character);
// The same at pixel (x, y). Into 8-bit and 24-bit images the glyph's ink pixels
// are drawn in the current ink colour (8 bits: the nearest entry of the image's
// own colour table) and every other pixel is left as it was; the target's colour
// table is not changed. A cell reaching outside the image is clipped. One-bit
// targets receive nothing. Pairs with a zero lead and non-zero trail byte, or a
// zero trail and a lead of 128 or more, draw nothing.
void PutHanCharXY(DibImage* targetImage, int x, int y, const char* character);

// Draws `character` on the control at cell (column, row). See DrawHanCharXY.
void DrawHanChar(TImage* imageControl, int column, int row, char* character);
// Draws `character` on the control with its top-left pixel at (x, y): the 32x16
// glyph canvas goes on through the current raster operation. A double-byte
// character is converted from KS C 5601 first while conversion is on, and the
// cell is rewritten in place with its Johab code. Draws nothing while the glyph
// canvases do not exist.
void DrawHanCharXY(TImage* imageControl, int x, int y, char* character);

// Draws `string` from cell (column, row) to the right. See DrawHanStringXY.
void DrawHanString(TImage* imageControl, int column, int row, const char* string);
// Draws `string` character by character from (x, y) to the right, 8 pixels a
// single-byte and 16 a double-byte character, on one line; `string` is not changed.
void DrawHanStringXY(TImage* imageControl, int x, int y, const char* string);

// ---------------------------------------------------------------------------
// Centred paragraphs (paragraph.cpp)
// ---------------------------------------------------------------------------

// Breaks `string` into lines of Width / 8 - 3 cells (whole characters, no word
// wrap), trims the blanks at both ends of each line, and draws the lines centred
// horizontally and the block centred vertically on the control.
void DrawHanParagraph(TImage* imageControl, const char* string);

// A copy of `string` without its leading and trailing blanks (byte 32 only).
std::string TrimSpaces(const char* string);
