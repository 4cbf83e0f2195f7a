// The text engine's module-level state, the font loaders, OpenHan and CloseHan.
#include "hangul/hangul_state.h"

// All of it is static and zero at program start; nothing else initialises it.
FontSlot FontBank[FONT_SLOT_COUNT];
std::uint8_t CodeTable[CODE_TABLE_SIZE];
DibImage ConvGlyphCanvas;
DibImage PlainGlyphCanvas;
std::int32_t CurrentFontSlot = 0;
std::int32_t ConvertMode = 0;
std::uint32_t GlyphRop = 0;  // no mode chosen yet: drawn with raster operation 0

bool GlyphCanvasUsable(const DibImage& canvas) {
  return canvas.width > 0 && canvas.pixels != nullptr && canvas.bitmapInfo != nullptr;
}

// Not written yet: LoadHanFont, LoadEngFont, OpenHan, CloseHan.
