// Drawing settings: font slot, glyph colours, brush colour, conversion, draw mode.
#include "hangul/hangul_internal.h"
#include "platform/vcl_controls.h"

namespace {

constexpr int INK_ENTRY = 1;         // colour-table entry of a 1 bit
constexpr int BACKGROUND_ENTRY = 0;  // colour-table entry of a 0 bit

// Both a palette index and a colour component run 0..255.
bool ColorIndexInRange(int colorIndex) { return colorIndex >= 0 && colorIndex < 256; }

// Writes the colour `rgb` (red, green, blue) into colour-table entry `entry` of the
// canvas's bitmap header, the table that drawing reads. The canvas's `rgb` list,
// its logical palette and the reserved byte are left alone. A canvas that holds
// no image (never made, released, or its memory refused) is not touched.
void SetCanvasColor(DibImage* canvas, int entry, const std::uint8_t* rgb) {
  if (!ImageHoldsPixels(canvas)) return;
  RGBQUAD& quad = canvas->bitmapInfo->bmiColors[entry];
  quad.rgbRed = rgb[0];
  quad.rgbGreen = rgb[1];
  quad.rgbBlue = rgb[2];
}

void SetCanvasesRgb(int entry, const std::uint8_t* rgb) {
  SetCanvasColor(&ConvGlyphCanvas, entry, rgb);
  SetCanvasColor(&PlainGlyphCanvas, entry, rgb);
}

void SetCanvasesRgb(int entry, int red, int green, int blue) {
  if (!ColorIndexInRange(red) || !ColorIndexInRange(green) || !ColorIndexInRange(blue)) return;
  const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                               static_cast<std::uint8_t>(blue)};
  SetCanvasesRgb(entry, rgb);
}

void SetCanvasesColor(int entry, int colorIndex) {
  if (!ColorIndexInRange(colorIndex)) return;
  SetCanvasesRgb(entry, DefaultPalette[colorIndex]);
}

}  // namespace

void SelectHanFont(int slot) {
  if (slot >= 0 && slot < FONT_SLOT_COUNT) CurrentFontSlot = slot;
}

void SetHanColor(int colorIndex) { SetCanvasesColor(INK_ENTRY, colorIndex); }

void SetHanBkColor(int colorIndex) { SetCanvasesColor(BACKGROUND_ENTRY, colorIndex); }

void SetHanColorRgb(int red, int green, int blue) { SetCanvasesRgb(INK_ENTRY, red, green, blue); }

void SetHanBkColorRgb(int red, int green, int blue) {
  SetCanvasesRgb(BACKGROUND_ENTRY, red, green, blue);
}

void SetHanBrush(TImage* imageControl, int colorIndex) {
  if (imageControl == nullptr || !ColorIndexInRange(colorIndex)) return;
  TCanvas* canvas = imageControl->Canvas;  // gives an empty control its bitmap
  if (canvas == nullptr) return;
  const std::uint8_t* rgb = DefaultPalette[colorIndex];
  canvas->Brush->Color = static_cast<TColor>(RGB(rgb[0], rgb[1], rgb[2]));
}

void SetHanConvert(int convertOn) { ConvertMode = convertOn; }

void SetHanDrawMode(int transparent) { GlyphRop = transparent != 0 ? SRCAND : SRCCOPY; }
