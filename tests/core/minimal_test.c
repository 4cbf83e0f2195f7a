/* The core built as small as a firmware may build it: HAN_MONO_VLSB alone,
 * without the read function, packs, 2x and fonts of fewer rows. What it keeps
 * draws as before; what it leaves out draws nothing (or, for 2x, at 1x).
 * Exits 0 when all is well. */
#include <stdio.h>
#include <string.h>

#include "core/hanbitmap_core.h"

static uint8_t HanFont[11008];
static uint8_t EngFont[1536];
static uint8_t Pixels[64 * 4];
static int Reads;

static int Read(const void* source, uint32_t offset, uint8_t* out, uint32_t size) {
  (void)source;
  (void)offset;
  memset(out, 0xFF, size);
  ++Reads;
  return 1;
}

/* Draws `text` at (0, 0) into a cleared 64x32 surface; returns the pen and
 * sets *inked to the number of bytes drawn on. */
static int Draw(const HanCoreFont* font, const char* text, unsigned flags, int* inked) {
  HanSurface surface;
  size_t i;
  int pen;
  memset(Pixels, 0, sizeof Pixels);
  surface.pixels = Pixels;
  surface.width = 64;
  surface.height = 32;
  surface.stride = 64;
  surface.format = HAN_MONO_VLSB;
  pen = han_core_draw_utf8_ex(font, &surface, 0, 0, text, 0xFFFFFF, 0, flags, 0);
  for (*inked = 0, i = 0; i < sizeof Pixels; ++i) *inked += Pixels[i] != 0;
  return pen;
}

int main(void) {
  static const uint8_t pack[] = {'H', 'B', 'G', 'P', 1, 16, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                 0x00, 0x03, 0, 8, 24, 0, 0, 0, /* U+0300, 8 wide, at 24 */
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  HanCoreFont font, viaRead;
  uint8_t glyph[32];
  int failures = 0, inked, pen;
  memset(&font, 0, sizeof font);
  memset(HanFont, 0xFF, sizeof HanFont);
  memset(EngFont, 0xFF, sizeof EngFont);
  font.han = HanFont;
  font.eng = EngFont;
  /* Kept: the fonts in memory, 16 rows, 1x: a syllable and a letter, 16 + 8 wide. */
  pen = Draw(&font, "\xEA\xB0\x80" "a", HAN_CORE_OPAQUE, &inked);
  if (pen != 24 || inked != 2 * 24) {
    printf("FAILED: drawn with the fonts in memory: pen %d, %d bytes\n", pen, inked);
    ++failures;
  }
  /* 2x: drawn at 1x. */
  pen = Draw(&font, "\xEA\xB0\x80", HAN_CORE_SCALE_2X, &inked);
  if (pen != 16 || inked != 2 * 16) {
    printf("FAILED: 2x left out: pen %d, %d bytes\n", pen, inked);
    ++failures;
  }
  /* A 12-row font: nothing. */
  font.rows = 12;
  pen = Draw(&font, "\xEA\xB0\x80", 0, &inked);
  if (inked != 0 || han_core_glyph(&font, 0xAC00, glyph) != 0) {
    printf("FAILED: a 12-row font drew %d bytes\n", inked);
    ++failures;
  }
  font.rows = 0;
  /* A pack: not looked at, its character has no glyph, the placeholder from Eng. */
  if (han_core_pack_check(pack, sizeof pack) == 1) {
    font.pack = pack;
    if (han_core_glyph(&font, 0x300, glyph) != 0) {
      printf("FAILED: a pack's glyph drawn\n");
      ++failures;
    }
    font.pack = 0;
  } else {
    printf("FAILED: the test's pack is malformed\n");
    ++failures;
  }
  /* The read function: never called, nothing drawn. */
  memset(&viaRead, 0, sizeof viaRead);
  viaRead.read = Read;
  viaRead.han_source = HanFont;
  viaRead.eng_source = EngFont;
  Draw(&viaRead, "\xEA\xB0\x80" "a", HAN_CORE_OPAQUE, &inked);
  if (Reads != 0 || inked != 0) {
    printf("FAILED: the read function called %d times, %d bytes drawn\n", Reads, inked);
    ++failures;
  }
  if (failures == 0) printf("minimal core: all checks passed\n");
  return failures != 0;
}
