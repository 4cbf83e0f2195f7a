/* The core used from plain C99, as a firmware would use it: fonts in arrays, a
 * 1-bit display buffer, no heap. Built with -Wall -Wextra -pedantic -Werror.
 * The fonts are made here: every Hangul initial consonant glyph is a bar over
 * columns 0..7 of row 0, every vowel the same in row 1, every final in row 2,
 * and every English glyph a dot in its top-left corner. Exits 0 when all is
 * well. */
#include <stdio.h>
#include <string.h>

#include "core/hanbitmap_core.h"

static uint8_t HanFont[11008];
static uint8_t EngFont[1536];
static uint8_t Display[128 * 64 / 8]; /* a 128x64 OLED in pages of 8 rows */

static int failures = 0;

static void Check(int ok, const char* what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

/* Pixel (x, y) of the display buffer, 0 or 1. */
static int DisplayAt(int x, int y) { return Display[y / 8 * 128 + x] >> (y % 8) & 1; }

static void MakeFonts(void) {
  int g;
  for (g = 0; g < 8 * 19; ++g) HanFont[g * 32 + 0] = 0xFF;        /* row 0 */
  for (g = 0; g < 4 * 21; ++g) HanFont[4864 + g * 32 + 2] = 0xFF; /* row 1 */
  for (g = 0; g < 4 * 27; ++g) HanFont[7552 + g * 32 + 4] = 0xFF; /* row 2 */
  for (g = 0; g < 96; ++g) EngFont[g * 16] = 0x80;                /* (0, 0) */
}

int main(void) {
  HanCoreFont font;
  HanSurface display;
  uint8_t glyph[32];
  int pen;

  MakeFonts();
  font.han = HanFont;
  font.eng = EngFont;
  display.pixels = Display;
  display.width = 128;
  display.height = 64;
  display.stride = 128;
  display.format = HAN_MONO_VLSB;

  /* 각 has all three jamo, 가 no final, ㄱ only its initial. */
  Check(han_core_glyph(&font, 0xAC01, glyph) == 16, "width of a syllable");
  Check(glyph[0] == 0xFF && glyph[2] == 0xFF && glyph[4] == 0xFF, "jamo of 각");
  Check(han_core_glyph(&font, 0xAC00, glyph) == 16 && glyph[4] == 0, "가 has no final");
  Check(han_core_glyph(&font, 0x3131, glyph) == 16 && glyph[0] == 0xFF && glyph[2] == 0,
        "ㄱ alone");
  Check(han_core_glyph(&font, 'A', glyph) == 8 && glyph[0] == 0x80 && glyph[1] == 0, "A");
  Check(han_core_glyph(&font, 0x20AC, glyph) == 0, "no glyph for the euro sign");

  /* "A가" then, on the next line, "B", into the display. */
  memset(Display, 0, sizeof Display);
  pen = han_core_draw_utf8(&font, &display, 2, 3, "A\xEA\xB0\x80\nB", 1, 0, 0);
  Check(pen == 10, "pen after the last line");
  Check(DisplayAt(2, 3) && DisplayAt(2, 19), "A and B at the start of their lines");
  Check(DisplayAt(10, 3) && DisplayAt(17, 4) && !DisplayAt(18, 4) && !DisplayAt(10, 5),
        "가 after A");
  Check(!DisplayAt(3, 3) && !DisplayAt(26, 3), "nothing beside the glyphs");
  Check(han_core_text_width("A\xEA\xB0\x80\nB") == 24, "text width");

  if (failures == 0) printf("core from C99: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
