// The text engine's module-level state. Defined in font_bank.cpp; declared here,
// apart from the public interface, for the parts of the library that read it (the
// image toolkit reads GlyphRop when it draws a whole image) and for tests.
#pragma once

#include <cstdint>

#include "hangul/hangul.h"

extern FontSlot FontBank[FONT_SLOT_COUNT];       // the loaded fonts
extern std::uint8_t CodeTable[CODE_TABLE_SIZE];  // "Code.Dat": Johab->KS, then KS->Johab
extern DibImage ConvGlyphCanvas;      // 32x16 one-bit: double-byte characters just converted
extern DibImage PlainGlyphCanvas;     // 32x16 one-bit: every other character
extern std::int32_t CurrentFontSlot;  // slot that composition reads
extern std::int32_t ConvertMode;      // 1: convert KS C 5601 before composition
extern std::uint32_t GlyphRop;        // SRCCOPY or SRCAND; 0 before SetHanDrawMode

// True when `canvas` is one of the glyph canvases and holds a usable image; the
// drawing and colour operations touch a canvas only then.
bool GlyphCanvasUsable(const DibImage& canvas);
