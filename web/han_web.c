/* The playground's WebAssembly glue: the page writes the fonts and a UTF-8 text into
 * this module's memory, and these calls draw the text through the core into RGBA
 * pixels that the page puts on its canvas as they are, and tell the inspector how a
 * syllable is composed.
 *
 * Built freestanding for wasm32 (no C library, no heap): the fonts sit in static
 * arrays, the text and the pictures in the memory past the module's data, which
 * grows as a larger picture needs it. One page uses one instance on one thread, so
 * the glue keeps the last picture's layout in module-level state. */
#include "web/han_web.h"

#include <stddef.h>
#include <stdint.h>

#include "core/hanbitmap_core.h"
#include "core/hanbitmap_ime.h"
#include "web/han_web_internal.h"

/* Exported under their own names: the page calls nothing else. */
#define HAN_WEB_EXPORT(name) __attribute__((export_name(#name)))

enum {
  HAN_FILE_SIZE = 11008,    /* Han.Fnt: 8x19 + 4x21 + 4x27 glyphs of 32 bytes */
  ENG_FILE_SIZE = 1536,     /* Eng.Fnt: 96 glyphs of 16 bytes */
  LINE_HEIGHT = 16,         /* rows of a text line */
  WASM_PAGE = 65536,        /* bytes of one page of WebAssembly memory */
  MAX_PICTURE_SIDE = 32767, /* the largest canvas side a browser draws */
  MAX_PICTURE_BYTES = 512 * 1024 * 1024
};

static uint8_t HanFont[HAN_FILE_SIZE];
static uint8_t EngFont[ENG_FILE_SIZE];
static uint8_t GlyphScratch[32];
static uint8_t InspectScratch[HAN_WEB_INSPECT_SIZE];

/* The last picture: its size at scale 1, its scale, and where its pixels are. */
static int PictureWidth;
static int PictureHeight;
static int PictureScale;
static int PictureCentreWidth;
static uint8_t* PicturePixels;

/* Memory kept for the package's calls below the text (han_web_keep_room). */
static size_t KeptBytes;

/* Memory past the static data: the glyph pack (when the page fetched one), the text,
 * then the pictures. */
extern unsigned char __heap_base;
static size_t PackCapacity;
static const uint8_t* Pack; /* a checked pack, or 0 */
static size_t TextCapacity;

static HanCoreFont PageFont(void) {
  HanCoreFont font = {HanFont, EngFont, Pack, 0, 0, 0, 0};
  return font;
}

/* Grows the module's memory so that `end` bytes from address 0 exist. Returns 1, or 0
 * when the browser refuses more memory. */
static int ReserveMemory(size_t end) {
  size_t have = __builtin_wasm_memory_size(0) * (size_t)WASM_PAGE;
  if (end <= have) return 1;
  size_t pages = (end - have + WASM_PAGE - 1) / WASM_PAGE;
  return __builtin_wasm_memory_grow(0, pages) != (size_t)-1;
}

static size_t AlignUp(size_t value) { return (value + 15) & ~(size_t)15; }

static uint8_t* PackStart(void) { return (uint8_t*)AlignUp((size_t)&__heap_base); }

static uint8_t* KeptStart(void) { return PackStart() + PackCapacity; }

static char* TextStart(void) { return (char*)(KeptStart() + KeptBytes); }

/* Sets `count` RGBA pixels to `colour` (0xRRGGBB), or to transparent black. */
static void FillPixels(uint8_t* pixels, size_t count, uint32_t colour, int opaque) {
  /* RGBA in memory is A << 24 | B << 16 | G << 8 | R in a little-endian word. */
  uint32_t word =
      opaque ? 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF) : 0;
  uint32_t* to = (uint32_t*)pixels;
  for (size_t i = 0; i < count; ++i) to[i] = word;
}

/* Enlarges `source` (width x height RGBA) by `scale` into `target`, each pixel a
 * scale x scale block. */
static void ScalePixels(const uint8_t* source, int width, int height, int scale, uint8_t* target) {
  const uint32_t* from = (const uint32_t*)source;
  uint32_t* to = (uint32_t*)target;
  size_t targetWidth = (size_t)width * scale;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = to + (size_t)y * scale * targetWidth;
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = from[(size_t)y * width + x];
      for (int k = 0; k < scale; ++k) row[(size_t)x * scale + k] = pixel;
    }
    for (int k = 1; k < scale; ++k) {
      uint32_t* copy = row + (size_t)k * targetWidth;
      for (size_t i = 0; i < targetWidth; ++i) copy[i] = row[i];
    }
  }
}

HAN_WEB_EXPORT(han_web_han_font) uint8_t* han_web_han_font(void) { return HanFont; }

HAN_WEB_EXPORT(han_web_eng_font) uint8_t* han_web_eng_font(void) { return EngFont; }

HAN_WEB_EXPORT(han_web_text_buffer) char* han_web_text_buffer(int length) {
  if (length < 0) return 0;
  size_t capacity = AlignUp((size_t)length + 1);
  if (!ReserveMemory((size_t)TextStart() + capacity)) return 0;
  if (capacity > TextCapacity) TextCapacity = capacity;
  PicturePixels = 0;
  return TextStart();
}

HAN_WEB_EXPORT(han_web_pack_buffer) uint8_t* han_web_pack_buffer(int size) {
  if (size < 0 || !ReserveMemory((size_t)PackStart() + AlignUp((size_t)size))) return 0;
  PackCapacity = AlignUp((size_t)size);
  Pack = 0;
  TextCapacity = 0; /* the text moved: the page writes it again */
  KeptBytes = 0;    /* and so does any memory kept below it */
  PicturePixels = 0;
  return PackStart();
}

HAN_WEB_EXPORT(han_web_pack_ready) uint32_t han_web_pack_ready(int size) {
  uint32_t glyphs = 0;
  if (size >= 0 && (size_t)size <= PackCapacity)
    glyphs = han_core_pack_check(PackStart(), (uint32_t)size);
  Pack = glyphs ? PackStart() : 0;
  return glyphs;
}

/* Reads one character of the text as the core draws it (strict UTF-8: a malformed
 * sequence is one U+FFFD); returns its code point and moves `text` past it. Called
 * only before the text's terminating 0. */
static uint32_t NextCodePoint(const char** text) {
  size_t n = 0;
  while (n < 4 && (*text)[n] != 0) ++n; /* a sequence is at most 4 bytes */
  uint32_t c = 0;
  *text += han_core_utf8_next(*text, n, &c);
  return c;
}

HAN_WEB_EXPORT(han_web_drawable_text) int han_web_drawable_text(int centred) {
  if (!TextCapacity) return -1;
  char* text = TextStart();
  const char* from = text;
  char* to = text;
  if (from[0] == '\xEF' && from[1] == '\xBB' && from[2] == '\xBF') from += 3;
  while (*from) {
    const char* start = from;
    const uint32_t c = NextCodePoint(&from);
    switch (han_core_control(c)) {
      case HAN_CORE_CHARACTER:
      case HAN_CORE_BYTE_ORDER_MARK: /* past the start, a character */
        while (start < from) *to++ = *start++;
        break;
      case HAN_CORE_LINE_BREAK: *to++ = centred ? ' ' : '\n'; break;
      case HAN_CORE_RETURN:
        if (centred || *from != '\n') *to++ = ' '; /* before a line feed, that stands for both */
        break;
      default: *to++ = ' '; break; /* a blank cell */
    }
  }
  *to = 0;
  return (int)(to - text);
}

/* The width the core gives a code point: its glyph's, or the '?' it draws instead. */
static int DrawnWidth(uint32_t codepoint) {
  HanCoreFont font = PageFont();
  return han_core_advance(&font, codepoint);
}

/* One line of the picture: its characters from `start` to `end` (exclusive), drawn
 * from pixel column `x`; `next` is where the following line begins. Start with all
 * three pointers at the text and the rest 0. */
typedef struct TextLine {
  char* start;
  char* end;
  char* next;
  int x;
  int done; /* the last line has been given */
} TextLine;

/* A code point's advance for the line breaker: what the page draws for it. */
static int WrapWidth(const void* context, uint32_t codepoint) {
  (void)context;
  return codepoint < 32 ? 8 : DrawnWidth(codepoint);
}

/* Moves `line` to the next line of the text. Without a centring width a line ends at
 * a line feed and starts at column 0. With one, the text is broken by the library's
 * line-break rule (han_core_wrap, between words, as hantext --width breaks it), each
 * line centred on the width. Returns 1, or 0 when the text has no line left. */
static int NextLine(TextLine* line, int centreWidth) {
  char* at = line->next;
  if (line->done) return 0;
  if (!centreWidth) {
    /* One line more than the text has line feeds, an empty text too. */
    line->start = at;
    while (*at && *at != '\n') ++at;
    line->end = at;
    line->done = !*at;
    line->next = line->done ? at : at + 1;
    line->x = 0;
    return 1;
  }
  HanLine broken;
  const int more = han_core_wrap(at, centreWidth, HAN_WRAP_WORDS, WrapWidth, 0, &broken);
  line->start = at;
  line->end = at + broken.length;
  line->next = at + broken.next;
  line->done = !more;
  line->x = han_core_centre(broken.width, centreWidth);
  return 1;
}

HAN_WEB_EXPORT(han_web_render)
uint8_t* han_web_render(uint32_t ink, uint32_t background, int opaque, int scale, int centreWidth) {
  PictureWidth = PictureHeight = 0;
  PicturePixels = 0;
  if (!TextCapacity || scale < 1 || scale > HAN_WEB_MAX_SCALE) return 0;
  if (centreWidth && (centreWidth < HAN_WEB_MIN_CENTRE || centreWidth > HAN_WEB_MAX_CENTRE))
    return 0;
  char* text = TextStart();
  HanCoreFont measured = PageFont();
  int width = centreWidth ? centreWidth : han_core_text_width_font(&measured, text);
  int lines = 0;
  TextLine line = {text, text, text, 0, 0};
  /* Counted only as far as a picture can reach, so that no count overflows. */
  while (lines <= MAX_PICTURE_SIDE / LINE_HEIGHT && NextLine(&line, centreWidth)) ++lines;
  int height = lines * LINE_HEIGHT;
  if ((size_t)width * scale > MAX_PICTURE_SIDE || (size_t)height * scale > MAX_PICTURE_SIDE)
    return 0;
  size_t plain = (size_t)width * height * 4;
  size_t scaled = plain * scale * scale;
  if (scaled > MAX_PICTURE_BYTES) return 0;
  uint8_t* pixels = (uint8_t*)(TextStart() + TextCapacity);
  uint8_t* output = scale > 1 ? pixels + AlignUp(plain) : pixels;
  if (!ReserveMemory((size_t)output + scaled)) return 0;

  FillPixels(pixels, (size_t)width * height, background, opaque);
  HanCoreFont font = PageFont();
  HanSurface surface = {pixels, width, height, width * 4, HAN_RGBA8888};
  line.next = text;
  line.done = 0;
  for (int y = 0; NextLine(&line, centreWidth); y += LINE_HEIGHT) {
    /* Each line on its own: the text is the glue's, so its end is marked in place. */
    char kept = *line.end;
    *line.end = 0;
    han_core_draw_utf8(&font, &surface, line.x, y, line.start, ink, background, opaque);
    *line.end = kept;
  }
  if (scale > 1) ScalePixels(pixels, width, height, scale, output);
  PictureWidth = width;
  PictureHeight = height;
  PictureScale = scale;
  PictureCentreWidth = centreWidth;
  PicturePixels = output;
  return output;
}

/* ------------------------------------------------------------------------ */
/* For the package's own calls (han_web_internal.h); unused by the page, so its */
/* build leaves them out.                                                    */
/* ------------------------------------------------------------------------ */

HanCoreFont han_web_font(void) { return PageFont(); }

char* han_web_text_start(void) { return TextCapacity ? TextStart() : 0; }

int han_web_text_width(void) {
  HanCoreFont font = PageFont();
  return TextCapacity ? han_core_text_width_font(&font, TextStart()) : 0;
}

uint8_t* han_web_room_after_text(size_t bytes) {
  PicturePixels = 0;
  if (!TextCapacity) return 0;
  uint8_t* room = (uint8_t*)(TextStart() + TextCapacity);
  return ReserveMemory((size_t)room + bytes) ? room : 0;
}

uint8_t* han_web_keep_room(size_t bytes) {
  TextCapacity = 0;
  PicturePixels = 0;
  KeptBytes = 0;
  if (bytes && ReserveMemory((size_t)KeptStart() + AlignUp(bytes))) KeptBytes = AlignUp(bytes);
  return KeptBytes ? KeptStart() : 0;
}

uint8_t* han_web_kept_room(void) { return KeptBytes ? KeptStart() : 0; }

void han_web_draw_text(const HanSurface* surface, int x, int y, uint32_t ink, uint32_t background,
                       int opaque) {
  if (!TextCapacity) return;
  HanCoreFont font = PageFont();
  char* text = TextStart();
  TextLine line = {text, text, text, 0, 0};
  for (int top = y; top < surface->height && NextLine(&line, 0); top += LINE_HEIGHT) {
    /* Each line on its own: the text is the glue's, so its end is marked in place. */
    char kept = *line.end;
    *line.end = 0;
    han_core_draw_utf8(&font, surface, x, top, line.start, ink, background, opaque);
    *line.end = kept;
  }
}

HAN_WEB_EXPORT(han_web_picture_width) int han_web_picture_width(void) {
  return PictureWidth * PictureScale;
}

HAN_WEB_EXPORT(han_web_picture_height) int han_web_picture_height(void) {
  return PictureHeight * PictureScale;
}

HAN_WEB_EXPORT(han_web_char_at) uint32_t han_web_char_at(int x, int y) {
  if (!PicturePixels || x < 0 || y < 0) return 0;
  x /= PictureScale;
  y /= PictureScale;
  char* text = TextStart();
  TextLine line = {text, text, text, 0, 0};
  for (int row = y / LINE_HEIGHT; NextLine(&line, PictureCentreWidth); --row) {
    if (row > 0) continue;
    if (x < line.x) return 0;
    int left = line.x;
    for (const char* at = line.start; at < line.end;) {
      uint32_t codepoint = NextCodePoint(&at);
      left += DrawnWidth(codepoint);
      if (x < left) return codepoint;
    }
    return 0;
  }
  return 0;
}

HAN_WEB_EXPORT(han_web_glyph) uint8_t* han_web_glyph(uint32_t codepoint) {
  HanCoreFont font = PageFont();
  return han_core_glyph(&font, codepoint, GlyphScratch) ? GlyphScratch : 0;
}

HAN_WEB_EXPORT(han_web_jamo) uint8_t* han_web_jamo(int group, int set, int number) {
  uint32_t offset = han_core_jamo_offset(group, set, number);
  return offset == HAN_CORE_NO_OFFSET ? 0 : HanFont + offset;
}

static void CopyGlyph(uint8_t* target, const uint8_t* source) {
  for (int i = 0; i < 32; ++i) target[i] = source ? source[i] : 0;
}

HAN_WEB_EXPORT(han_web_inspect) uint8_t* han_web_inspect(uint32_t codepoint) {
  if (codepoint < 0xAC00 || codepoint > 0xD7A3) return 0;
  /* The core's rule book: the syllable's jamo and the sets their neighbours choose. */
  HanCoreJamo jamo;
  han_core_jamo_of_codepoint(codepoint, &jamo);
  uint8_t* out = InspectScratch;
  out[0] = jamo.initial;
  out[1] = jamo.vowel;
  out[2] = jamo.final;
  han_core_jamo_sets(&jamo, out + 3);
  CopyGlyph(out + 8, han_web_jamo(HAN_CORE_INITIAL, out[3], jamo.initial));
  CopyGlyph(out + 40, han_web_jamo(HAN_CORE_VOWEL, out[4], jamo.vowel));
  CopyGlyph(out + 72, jamo.final ? han_web_jamo(HAN_CORE_FINAL, out[5], jamo.final) : 0);
  HanCoreFont font = PageFont();
  han_core_glyph(&font, codepoint, out + 104);
  return out;
}

/* ------------------------------------------------------------------------ */
/* Typing with the 2-set layout: the core's input automaton                  */
/* ------------------------------------------------------------------------ */

static HanIme Typing; /* layout 0 until the first call sets it up */
static uint32_t TypingText[HAN_IME_COMMIT_MAX];

static HanIme* TypingState(void) {
  if (!Typing.layout) han_ime_init(&Typing, &han_ime_2set);
  return &Typing;
}

HAN_WEB_EXPORT(han_web_ime_text) uint32_t* han_web_ime_text(void) { return TypingText; }

HAN_WEB_EXPORT(han_web_ime_key) int han_web_ime_key(int key) {
  return han_ime_key(TypingState(), key, TypingText);
}

HAN_WEB_EXPORT(han_web_ime_backspace) int han_web_ime_backspace(void) {
  return han_ime_backspace(TypingState());
}

HAN_WEB_EXPORT(han_web_ime_preedit) int han_web_ime_preedit(void) {
  return han_ime_preedit(TypingState(), TypingText);
}

HAN_WEB_EXPORT(han_web_ime_flush) int han_web_ime_flush(void) {
  return han_ime_flush(TypingState(), TypingText);
}
