// Drawing settings: font slot, glyph colours, brush colour, conversion, draw mode.
#include "hangul/hangul_state.h"
#include "platform/vcl_controls.h"

namespace {

constexpr int INK_ENTRY = 1;         // colour-table entry of a 1 bit
constexpr int BACKGROUND_ENTRY = 0;  // colour-table entry of a 0 bit

bool ColorIndexInRange(int colorIndex) { return colorIndex >= 0 && colorIndex < 256; }

// Writes DefaultPalette entry `colorIndex` into colour-table entry `entry` of the
// canvas's bitmap header, the table that drawing reads. The canvas's `rgb` list,
// its logical palette and the reserved byte are left alone. A canvas that holds
// no image (never made, released, or its memory refused) is not touched.
void SetCanvasColor(DibImage* canvas, int entry, int colorIndex) {
  if (!GlyphCanvasUsable(*canvas)) return;
  RGBQUAD& quad = canvas->bitmapInfo->bmiColors[entry];
  quad.rgbRed = DefaultPalette[colorIndex][0];
  quad.rgbGreen = DefaultPalette[colorIndex][1];
  quad.rgbBlue = DefaultPalette[colorIndex][2];
}

void SetCanvasesColor(int entry, int colorIndex) {
  if (!ColorIndexInRange(colorIndex)) return;
  SetCanvasColor(&ConvGlyphCanvas, entry, colorIndex);
  SetCanvasColor(&PlainGlyphCanvas, entry, colorIndex);
}

}  // namespace

void SelectHanFont(int slot) {
  if (slot >= 0 && slot < FONT_SLOT_COUNT) CurrentFontSlot = slot;
}

void SetHanColor(int colorIndex) { SetCanvasesColor(INK_ENTRY, colorIndex); }

void SetHanBkColor(int colorIndex) { SetCanvasesColor(BACKGROUND_ENTRY, colorIndex); }

void SetHanBrush(TImage* imageControl, int colorIndex) {
  if (imageControl == nullptr || !ColorIndexInRange(colorIndex)) return;
  TCanvas* canvas = imageControl->Canvas;  // gives an empty control its bitmap
  if (canvas == nullptr) return;
  const std::uint8_t* rgb = DefaultPalette[colorIndex];
  canvas->Brush->Color = static_cast<TColor>(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
}

void SetHanConvert(int convertOn) { ConvertMode = convertOn; }

void SetHanDrawMode(int transparent) { GlyphRop = transparent != 0 ? SRCAND : SRCCOPY; }
