// Text output: characters and strings of the library's bitmap fonts on a window's
// image control or into a DibImage, and a paragraph centred in an image control.
//
// Positions come in pairs: the plain operation takes a text cell (column, row;
// 8 x 16 pixels, cell (c, r) at pixel (8c, 16r)), its XY partner a pixel position.
// A character is passed as a cell of three bytes: lead byte, trail byte, 0; a
// single-byte character has trail byte 0. Strings are zero-terminated; a byte with
// bit 7 set is the lead byte of a double-byte character. The colours, raster
// operation, font slot and conversion flag of the text engine's settings apply.
//
// Threads: one thread only. Every call here draws through the text engine's
// module state (the font bank, the code table, the settings and the two shared
// glyph canvases; see hangul.h), which has no locks. A program that draws text
// from several threads must either draw from one thread only, or serialise every
// call of this header and of hangul.h under one lock of its own. The core's
// drawing at the end (DrawCoreUtf8, CoreDrawsWide) is the exception: it uses
// none of that state, and any thread may call it.
#pragma once

#include <cstdint>
#include <string>

#include "core/hanbitmap_core.h"
#include "image/image.h"

class TImage;

// ---------------------------------------------------------------------------
// Characters and strings (char_drawing.cpp)
// ---------------------------------------------------------------------------

// Composes `character` (Johab or single-byte, never converted) into `targetImage`
// with its top-left pixel at cell (column, row). See PutHanCharXY.
void PutHanChar(DibImage* targetImage, int column, int row, const char* character);
// The same at pixel (x, y), through a temporary image of the target's depth.
// Only the glyph's ink pixels are drawn, in the current ink colour (SetHanColor;
// black while the glyph canvases do not exist): into an 8-bit image as the index
// of its own colour table nearest to that colour (squared RGB distance, lowest
// index on a tie), into a 24-bit image as the colour itself. Every other pixel,
// and the target's colour table, stay as they were. The 8 x 16 (single-byte) or
// 16 x 16 (double-byte) cell is clipped to the image; any position is safe.
// Draws nothing for: a null image or character, an image that holds none, depths
// other than 8 and 24, a pair of a zero lead and a non-zero trail byte, and a zero
// trail with a lead of 128 or more. Any other pair of non-zero bytes is composed
// as Johab. When the temporary image cannot be made, the image toolkit's message
// is shown and nothing is drawn.
void PutHanCharXY(DibImage* targetImage, int x, int y, const char* character);

// Draws `character` on the control at cell (column, row). See DrawHanCharXY.
void DrawHanChar(TImage* imageControl, int column, int row, char* character);
// Draws `character` on the control with its top-left pixel at (x, y): the whole
// 32 x 16 glyph canvas goes on through the current raster operation, so with
// SRCCOPY the background colour fills the rest of the 32 columns. While
// conversion is on (exactly 1), a character with a non-zero trail byte is
// converted from KS C 5601 first: the zero-terminated text at `character` is
// rewritten in place with its Johab form, up to and including the result's first
// zero byte and never past the text's own terminator; it is drawn from
// ConvGlyphCanvas. Every other character is drawn as it is, from
// PlainGlyphCanvas. Draws nothing (and rewrites nothing) for a null control or
// character, or while the canvas it needs does not exist or is unusable.
void DrawHanCharXY(TImage* imageControl, int x, int y, char* character);

// Draws `string` from cell (column, row) to the right. See DrawHanStringXY.
void DrawHanString(TImage* imageControl, int column, int row, const char* string);
// Draws `string` character by character from (x, y) to the right, 8 pixels a
// single-byte and 16 a double-byte character, on one line, each through a
// private cell: `string` is not changed. A lead byte right before the terminator
// is drawn as the single-byte character (lead, 0) and ends the string. A null
// control or string draws nothing.
void DrawHanStringXY(TImage* imageControl, int x, int y, const char* string);

// ---------------------------------------------------------------------------
// Centred paragraphs (paragraph.cpp)
// ---------------------------------------------------------------------------

// Breaks `string` into lines and draws them centred on the control. With W and H
// the control's Width and Height in pixels and charsPerLine = W / 8 - 3, a line
// takes whole characters (no word wrap) and ends after the character that it
// takes while already holding charsPerLine - 1 bytes or more, or after the
// text's last character; the blanks at both ends of each line are then trimmed.
// Line k is drawn at x = (W - 8 x its length) / 2 and
// y = (H - 16 x estimate) / 2 + 1 + 16k, the estimate being the text's length
// divided by charsPerLine, rounded up.
// At most 80 lines, and only characters that begin in bytes 0..254 of the text;
// the line under way at byte 255 is finished and drawn. A line of blanks only
// draws nothing but keeps its row. Draws nothing for a null control or string,
// an empty text, or a control narrower than 32 pixels.
void DrawHanParagraph(TImage* imageControl, const char* string);

// A copy of `string` without its leading and trailing blanks (byte 32 only;
// tabs stay), whatever its length. The caller owns the result; null gives "".
std::string TrimSpaces(const char* string);

// ---------------------------------------------------------------------------
// UTF-8 text (utf8_drawing.cpp)
// ---------------------------------------------------------------------------
// For a program that holds its text in UTF-8. The text is taken to Johab as
// Utf8ToJohab does (a character the fonts do not have becomes UTF8_PLACEHOLDER,
// drawn and counted like any other character) and composed with the current
// font slot as every other call composes; the conversion setting does not
// apply. A line break ("\n", or "\r\n") starts a new line 16 pixels further
// down at the starting x; other control characters (below 32) take one cell
// and draw as a blank (a space); a byte-order mark at the very start of the
// text draws nothing. This is the control rule of the core (han_core_control).

// Draws the whole `utf8` text into an 8- or 24-bit image with the top-left
// pixel of its first character at (x, y), clipped to the image: the ink of
// each glyph in the current ink colour (SetHanColor, SetHanColorRgb) and, in
// opaque mode (SetHanDrawMode(0)), the rest of each character's cell (8 x 16
// or 16 x 16 pixels) in the background colour (SetHanBkColor,
// SetHanBkColorRgb); in transparent mode the other pixels stay as they were.
// An 8-bit image gets the entries of its own colour table nearest to the two
// colours (as PutHanCharXY), and its colour table is left alone. While the
// glyph canvases do not exist the ink is black and the background white.
// Draws nothing for a null image or text, an image that holds none, and depths
// other than 8 and 24. When the glyph's scratch image cannot be made, the image
// toolkit's message is shown and nothing is drawn.
void PutUtf8StringXY(DibImage* image, int x, int y, const char* utf8);

// Returns the width in pixels of the widest line of `utf8` as the calls here
// draw it: 8 for each single-byte character (the placeholder and blanked
// control characters included), 16 for each syllable or jamo. 0 for a null or
// empty text. Its height is 16 pixels a line (line breaks + 1).
int Utf8TextWidth(const char* utf8);

// Lays out `utf8` as DrawHanParagraph does on a control of the image's width
// and height (whole characters, lines of width / 8 - 3 bytes of Johab text,
// blanks trimmed, each line centred, the block centred by the same estimate)
// and draws it into the image as PutUtf8StringXY does, for a text of any
// length: there is no limit of 255 bytes or 80 lines, and lines that fall
// outside the image are clipped. Every control character, a line break
// included, is laid out as one blank ("\r\n" as two). Draws nothing where
// PutUtf8StringXY draws nothing, and on images narrower than 32 pixels.
void PutUtf8Paragraph(DibImage* image, const char* utf8);
// The lines PutUtf8Paragraph lays `utf8` out in on an image of width x height
// pixels, for sizing a picture to its paragraph: returns their number, 0 where
// it draws no line (a null or empty text, a width under 32 pixels), and sets
// `*top` (when not null) to the pixel row of the first line's top, which lies
// above row 0 when the block is taller than the image's height.
std::int64_t MeasureUtf8Paragraph(const char* utf8, int width, int height, std::int64_t* top);

// Draws `utf8` on the control from cell (column, row). See DrawUtf8StringXY.
void DrawUtf8String(TImage* imageControl, int column, int row, const char* utf8);
// Draws `utf8` on the control with the first character's top-left pixel at
// (x, y), each character through DrawHanCharXY as DrawHanStringXY draws it (the
// whole glyph canvas through the current raster operation), line breaks as
// above. The conversion setting is left as it was. A null control or text
// draws nothing.
void DrawUtf8StringXY(TImage* imageControl, int x, int y, const char* utf8);

// ---------------------------------------------------------------------------
// The embedded core's drawing, at this processor's best (core_choice.cpp)
// ---------------------------------------------------------------------------
// The core (core/hanbitmap_core.h) is freestanding and cannot ask the processor
// what it runs; the library can. On x86-64 it carries a second build of the
// core's drawing made for AVX2 (32-byte vectors) and calls it where the
// processor has AVX2, the portable build elsewhere. Both give the same pixels,
// rectangle and result.

// Draws as han_core_draw_utf8_ex does (the same arguments, pixels, touched
// rectangle and result), through the build of the core's drawing that suits
// this processor, chosen once. Any thread may call it, as the core.
// Returns the pen's x after the last line.
int DrawCoreUtf8(const HanCoreFont* font, const HanSurface* surface, int x, int y, const char* utf8,
                 std::uint32_t ink, std::uint32_t background, unsigned flags, HanCoreRect* touched);

// True when DrawCoreUtf8 draws with the AVX2 build of the core's drawing, false
// when with the portable one (another processor, or a library built without
// it).
bool CoreDrawsWide();
