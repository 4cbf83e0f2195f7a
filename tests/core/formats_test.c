/* The core built with HAN_CORE_FORMATS keeping only HAN_MONO_VLSB, as a
 * firmware for one OLED builds it: that format draws, every other one draws
 * nothing (and the pen still moves). Exits 0 when all is well. */
#include <stdio.h>
#include <string.h>

#include "core/hanbitmap_core.h"

static uint8_t HanFont[11008];
static uint8_t EngFont[1536];
static uint8_t Pixels[64 * 16 * 4];

int main(void) {
  HanCoreFont font;
  HanSurface surface;
  int format, failures = 0;
  memset(&font, 0, sizeof font);
  memset(HanFont, 0xFF, sizeof HanFont);
  memset(EngFont, 0xFF, sizeof EngFont);
  font.han = HanFont;
  font.eng = EngFont;
  for (format = HAN_MONO_HLSB; format <= HAN_RGBA8888; ++format) {
    size_t i, inked = 0;
    memset(Pixels, 0, sizeof Pixels);
    surface.pixels = Pixels;
    surface.width = 64;
    surface.height = 16;
    surface.stride = 64 * 4;
    surface.format = (HanPixelFormat)format;
    if (han_core_draw_utf8(&font, &surface, 0, 0, "\xEA\xB0\x80" "a", 0xFFFFFF, 0, 0) != 24) {
      printf("FAILED: the pen of format %d\n", format);
      ++failures;
    }
    for (i = 0; i < sizeof Pixels; ++i) inked += Pixels[i] != 0;
    if ((inked != 0) != (format == HAN_MONO_VLSB)) {
      printf("FAILED: format %d drew %u bytes\n", format, (unsigned)inked);
      ++failures;
    }
  }
  if (failures == 0) printf("core with one format: all checks passed\n");
  return failures != 0;
}
