/* A Cortex-M0 firmware that draws with the core, built by scripts/core_size.sh
 * to measure what the core costs in flash and stack on such a part. The two
 * font files are linked in as they are (objcopy), into read-only memory; the
 * display buffer is the firmware's own, as it would be on a device. */
#include "core/hanbitmap_core.h"

/* The font files, linked in by objcopy under these names. */
extern const uint8_t _binary_Han_Fnt_start[];
extern const uint8_t _binary_Eng_Fnt_start[];

/* A 128x64 one-bit OLED buffer, in pages of 8 rows. Volatile reads below keep
 * the drawing from being optimised away. */
static uint8_t Display[128 * 64 / 8];

/* The application may pick any format at run time, so all eight stay in;
 * built with HAN_CORE_FORMATS, only the one display's. */
#ifdef HAN_CORE_FORMATS
static const HanPixelFormat Formats[] = {HAN_MONO_VLSB};
#else
static const HanPixelFormat Formats[] = {HAN_MONO_HLSB, HAN_MONO_VLSB, HAN_GS8,      HAN_RGB565,
                                         HAN_RGB565_BE, HAN_RGB888,    HAN_BGRA8888, HAN_RGBA8888};
#endif

int main(void) {
  HanCoreFont font;
  HanSurface display;
  uint8_t glyph[32];
  unsigned i, sum = 0;
  font.han = _binary_Han_Fnt_start;
  font.eng = _binary_Eng_Fnt_start;
  font.pack = 0; /* field by field: an initialiser could call memset, which is not linked */
  font.rows = 0;
  font.read = 0;
  font.han_source = font.eng_source = 0;
  display.pixels = Display;
  display.width = 128;
  display.height = 64;
  display.stride = 128;
  for (i = 0; i < sizeof Formats / sizeof Formats[0]; ++i) {
    display.format = Formats[i];
    sum += (unsigned)han_core_draw_utf8(&font, &display, 0, 0, "\xED\x95\x9C\xEA\xB8\x80 Hangul",
                                        0xFFFFFF, 0, 1);
  }
  sum += (unsigned)han_core_text_width("abc");
  sum += (unsigned)han_core_glyph(&font, 0xAC00, glyph);
  return (int)(sum + *(volatile uint8_t*)&Display[0] + glyph[0]);
}
