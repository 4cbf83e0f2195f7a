/* A firmware of the kind the core is for, the same program on a Cortex-M0
 * (run under qemu by scripts/core_qemu.sh) and on the host: both fonts in its
 * read-only memory, a few texts drawn into a 128x64 HAN_MONO_VLSB OLED buffer
 * and a 240x135 HAN_RGB565_BE display drawn in bands of 16 rows (the whole
 * frame would not fit a small part's RAM), through the plain pointers and
 * through a read function, every buffer written out as it is finished. The
 * two builds must write the same bytes. On the M0 it then counts what a glyph
 * costs in instructions, for each format. */
#include "tests/core/firmware/firmware.h"

enum { OLED_W = 128, OLED_H = 64, TFT_W = 240, TFT_H = 135, BAND = 16 };

static uint8_t Oled[OLED_W * OLED_H / 8];
static uint8_t Band[128 * 16 * 4]; /* a display band, or a line of 128 pixels of any format */

static const char* const Texts[] = {
    "\xED\x95\x9C\xEA\xB8\x80 Hangul\r\n"                           /* 한글 */
    "\xEB\x8B\xAD\xEC\x9D\x98 \xEB\xAA\xA9\xEC\x9D\x84 \xEB\xB9\x84\xED\x8B\x80\xEC\x96\xB4\n" /* 닭의 목을 비틀어 */
    "1 + 1 = 2\t\xE3\x84\xB1\xE3\x85\x8F!\n"                          /* ㄱㅏ */
    "\xEF\xBF\xBE\xF0\x9F\x98\x80 \xC0\xAF end",                   /* no glyphs, malformed */
    "\xEB\xB7\x81\xEA\xB8\x80 \xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4 The quick brown fox", /* 뷁글 가나다 */
};

/* The fonts as if in SPI flash: `source` is the font's start in the image. */
static int ReadFlash(const void* source, uint32_t offset, uint8_t* out, uint32_t size) {
  const uint8_t* from = (const uint8_t*)source + offset;
  uint32_t i;
  for (i = 0; i < size; ++i) out[i] = from[i];
  return 1;
}

static void Clear(uint8_t* p, uint32_t n) {
  uint32_t i;
  for (i = 0; i < n; ++i) p[i] = 0;
}

/* Every text onto the OLED (1x and 2x) and the display (in bands), written out. */
static void DrawAll(const HanCoreFont* font) {
  HanSurface oled, band;
  unsigned t, flags;
  int top;
  oled.pixels = Oled;
  oled.width = OLED_W;
  oled.height = OLED_H;
  oled.stride = OLED_W;
  oled.format = HAN_MONO_VLSB;
  for (t = 0; t < sizeof Texts / sizeof Texts[0]; ++t) {
    for (flags = 0; flags < 4; ++flags) {
      HanCoreRect touched;
      Clear(Oled, sizeof Oled);
      han_core_draw_utf8_ex(font, &oled, (int)t - 2, (int)t * 3 - 4, Texts[t], 0xFFFFFF, 0, flags,
                            &touched);
      FirmwareWrite(Oled, sizeof Oled);
      FirmwareWrite(&touched, sizeof touched);
    }
    /* On page boundaries, at pens aligned to words: the lines of whole
     * syllables, light on dark and dark on light. */
    for (flags = 0; flags < 2; ++flags) {
      HanCoreRect touched;
      Clear(Oled, sizeof Oled);
      han_core_draw_utf8_ex(font, &oled, (int)t * 4, (int)t * 8, Texts[t], flags ? 0 : 0xFFFFFF,
                            flags ? 0xFFFFFF : 0, HAN_CORE_OPAQUE, &touched);
      FirmwareWrite(Oled, sizeof Oled);
      FirmwareWrite(&touched, sizeof touched);
    }
  }
  band.pixels = Band;
  band.width = TFT_W;
  band.height = BAND;
  band.stride = TFT_W * 2;
  band.format = HAN_RGB565_BE;
  for (top = 0; top < TFT_H; top += BAND) {
    if (TFT_H - top < BAND) band.height = TFT_H - top;
    Clear(Band, sizeof Band);
    /* The band is the display from row `top` on: the texts move up by it. */
    han_core_draw_utf8(font, &band, 3, 1 - top, Texts[0], 0xFFE000, 0x102040, 1);
    han_core_draw_utf8_ex(font, &band, 0, 70 - top, Texts[1], 0x00FFFF, 0x400000,
                          HAN_CORE_OPAQUE | HAN_CORE_SCALE_2X, 0);
    han_core_draw_utf8(font, &band, 5, 110 - top, Texts[1], 0xFF00FF, 0, 0);
    FirmwareWrite(Band, (uint32_t)band.stride * (uint32_t)band.height);
  }
}

/* Instructions a glyph costs, from `count` glyphs drawn `repeat` times. */
static void Count(const HanCoreFont* font, const char* path, HanPixelFormat format, unsigned flags,
                  int ascii) {
  static const char syllables[] = "\xEB\xB7\x81\xEA\xB8\x80\xEA\xB0\x80\xED\x9E\xA3"
                                  "\xEB\xB7\x81\xEA\xB8\x80\xEA\xB0\x80\xED\x9E\xA3";
  static const char letters[] = "Hangul, quick fox";
  HanSurface s;
  const int repeat = 20, count = ascii ? 16 : 8;
  /* On a one-bit surface every colour but black is ink: its background is black. */
  const uint32_t background = format == HAN_MONO_HLSB || format == HAN_MONO_VLSB ? 0 : 0x123456;
  uint32_t start, empty, full;
  int i;
  s.pixels = Band;
  s.width = 128;
  s.height = 16;
  s.stride = format == HAN_MONO_HLSB ? 16 : format == HAN_MONO_VLSB ? 128 : 128 * 4;
  s.format = format;
  start = FirmwareInstructions();
  for (i = 0; i < repeat; ++i) han_core_draw_utf8_ex(font, &s, 0, 0, "", 0xFFFFFF, 0, flags, 0);
  empty = FirmwareInstructions() - start;
  start = FirmwareInstructions();
  for (i = 0; i < repeat; ++i)
    han_core_draw_utf8_ex(font, &s, 0, 0, ascii ? letters + 1 : syllables, 0xFFFFFF, background,
                          flags, 0);
  full = FirmwareInstructions() - start;
  FirmwareReport(path, format, flags, ascii, (full - empty) / (uint32_t)(repeat * count));
}

/* Instructions a glyph costs before any pixel: reading it from the text,
 * finding its glyph in the fonts and the drawing's loop around them (up to the
 * clipping test). Count's texts drawn from the right edge of the surface on,
 * so that every glyph is clipped away whole. */
static void CountFinding(const HanCoreFont* font, const char* path, int ascii) {
  static const char syllables[] = "\xEB\xB7\x81\xEA\xB8\x80\xEA\xB0\x80\xED\x9E\xA3"
                                  "\xEB\xB7\x81\xEA\xB8\x80\xEA\xB0\x80\xED\x9E\xA3";
  static const char letters[] = "angul, quick fox";
  HanSurface s;
  const int repeat = 20, count = ascii ? 16 : 8;
  uint32_t start, empty, full;
  int i;
  s.pixels = Band;
  s.width = 128;
  s.height = 16;
  s.stride = 128;
  s.format = HAN_MONO_VLSB;
  start = FirmwareInstructions();
  for (i = 0; i < repeat; ++i) han_core_draw_utf8_ex(font, &s, 128, 0, "", 0xFFFFFF, 0, 0, 0);
  empty = FirmwareInstructions() - start;
  start = FirmwareInstructions();
  for (i = 0; i < repeat; ++i)
    han_core_draw_utf8_ex(font, &s, 128, 0, ascii ? letters : syllables, 0xFFFFFF, 0, 0, 0);
  full = FirmwareInstructions() - start;
  FirmwareReport(path, HAN_MONO_VLSB, 0, ascii, (full - empty) / (uint32_t)(repeat * count));
}

int FirmwareMain(const uint8_t* han, const uint8_t* eng) {
  HanCoreFont font;
  int format, ascii;
  Clear((uint8_t*)&font, sizeof font);
  font.han = han;
  font.eng = eng;
  DrawAll(&font);
  font.han = font.eng = 0;
  font.read = ReadFlash;
  font.han_source = han;
  font.eng_source = eng;
  DrawAll(&font);
  if (!FirmwareCounts()) return 0;
  for (ascii = 0; ascii < 2; ++ascii) {
    for (format = HAN_MONO_HLSB; format <= HAN_RGBA8888; ++format)
      Count(&font, "read function", (HanPixelFormat)format, HAN_CORE_OPAQUE, ascii);
    Count(&font, "read function", HAN_MONO_VLSB, 0, ascii);
    CountFinding(&font, "read function, all clipped: reading, finding, the loop", ascii);
  }
  font.han = han;
  font.eng = eng;
  font.read = 0;
  for (ascii = 0; ascii < 2; ++ascii) {
    for (format = HAN_MONO_HLSB; format <= HAN_RGBA8888; ++format)
      Count(&font, "pointers", (HanPixelFormat)format, HAN_CORE_OPAQUE, ascii);
    Count(&font, "pointers", HAN_MONO_VLSB, 0, ascii);
    CountFinding(&font, "pointers, all clipped: reading, finding, the loop", ascii);
  }
  return 0;
}
