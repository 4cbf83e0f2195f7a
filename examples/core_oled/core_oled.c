/* Tutorial: a 128x64 one-bit OLED buffer, as an SSD1306 and its kin take it.
 *
 *   core_oled [--png OUT.png] [FONT_DIR]
 *
 * Such displays keep their pixels in 8 "pages" of 8 rows; each byte is one
 * column of a page, the top pixel in bit 0: HAN_MONO_VLSB. The 1,024 bytes
 * drawn here are what a firmware would send over I2C or SPI. Here they are
 * printed as text art (two pixel rows to a character line) and written to a
 * PNG, four times enlarged.
 *
 * The fonts are read from FONT_DIR (default: the current directory). On the
 * device they would be constant arrays in flash, 12,544 bytes for every
 * syllable, jamo and ASCII character. */
#include <stdio.h>
#include <string.h>

#include "core/hanbitmap_core.h"
#include "core_common.h"

enum { WIDTH = 128, HEIGHT = 64, PAGES = HEIGHT / 8, SCALE = 4 };

static uint8_t HanFont[11008];
static uint8_t EngFont[1536];
static uint8_t Display[PAGES * WIDTH]; /* page 0 first, column 0 first in each */

/* Pixel (x, y) of the display: 1 lit, 0 dark. */
static int Lit(int x, int y) { return Display[y / 8 * WIDTH + x] >> (y % 8) & 1; }

/* Two pixel rows a line: upper, lower or both halves of a block lit. */
static void PrintTextArt(void) {
  int x, y;
  printf("+");
  for (x = 0; x < WIDTH; ++x) printf("-");
  printf("+\n");
  for (y = 0; y < HEIGHT; y += 2) {
    printf("|");
    for (x = 0; x < WIDTH; ++x) {
      const int top = Lit(x, y), bottom = Lit(x, y + 1);
      printf("%s", top && bottom ? "\xE2\x96\x88"
                   : top         ? "\xE2\x96\x80"
                   : bottom      ? "\xE2\x96\x84"
                                 : " ");
    }
    printf("|\n");
  }
  printf("+");
  for (x = 0; x < WIDTH; ++x) printf("-");
  printf("+\n");
}

/* The display enlarged SCALE times, lit pixels in an OLED's pale blue. */
static int SavePng(const char* path) {
  static uint8_t rgb[HEIGHT * SCALE][WIDTH * SCALE * 3];
  int x, y;
  for (y = 0; y < HEIGHT * SCALE; ++y) {
    for (x = 0; x < WIDTH * SCALE; ++x) {
      const int lit = Lit(x / SCALE, y / SCALE);
      rgb[y][3 * x + 0] = lit ? 0x9E : 0x08;
      rgb[y][3 * x + 1] = lit ? 0xE0 : 0x0C;
      rgb[y][3 * x + 2] = lit ? 0xFF : 0x14;
    }
  }
  return WriteRgbPng(path, &rgb[0][0], WIDTH * SCALE, HEIGHT * SCALE, WIDTH * SCALE * 3);
}

int main(int argc, char** argv) {
  const char* png = "core_oled.png";
  const char* fontDir = ".";
  HanCoreFont font;
  HanSurface oled;
  int i;

  for (i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--png") == 0 && i + 1 < argc)
      png = argv[++i];
    else
      fontDir = argv[i];
  }

  /* 1. The fonts, as stored in their files. */
  if (!ReadFontFile(fontDir, "Han.Fnt", HanFont, sizeof HanFont) ||
      !ReadFontFile(fontDir, "Eng.Fnt", EngFont, sizeof EngFont))
    return 1;
  font.han = HanFont;
  font.eng = EngFont;

  /* 2. The display buffer as the core sees it: a page of 8 rows is `stride`
   *    bytes, one a column. */
  oled.pixels = Display;
  oled.width = WIDTH;
  oled.height = HEIGHT;
  oled.stride = WIDTH;
  oled.format = HAN_MONO_VLSB;
  memset(Display, 0, sizeof Display);

  /* 3. Four lines of 16 rows fill the 64 rows: 8 syllables or 16 letters a
   *    line. For mono formats any non-zero colour lights the pixel. */
  han_core_draw_utf8(&font, &oled, 0, 0, "안녕하세요!\n128x64 OLED", 1, 0, 0);
  /* Opaque with a lit background: dark text on a lit bar. */
  han_core_draw_utf8(&font, &oled, 0, 32, " 한글 16x16 ", 0, 1, 1);
  /* Text past the right edge is clipped, never written past the buffer. */
  han_core_draw_utf8(&font, &oled, 0, 48, "가나다라마바사아자차", 1, 0, 0);

  /* 4. Show the bytes a firmware would send, and a picture of them. */
  PrintTextArt();
  if (!SavePng(png)) return 1;
  printf("wrote %s\n", png);
  return 0;
}
