/* The package's calls beside the page's (web/han_web.c), linked only into the
 * package's han.wasm so that the page stays within its size: the text's size, drawing
 * on a caller's picture or on a frame kept in the module's memory, and the core's
 * word wrap. The text is the one written at han_web_text_buffer's address. */
#include <stdint.h>

#include "core/hanbitmap_core.h"
#include "web/han_web_internal.h"

#define HAN_MODULE_EXPORT(name) __attribute__((export_name(#name)))

enum { LINE_HEIGHT = 16, MAX_SIDE = 32767 };

static int MeasuredWidth, MeasuredHeight;
static int KeptWidth, KeptHeight;
static const char* WrapAt;
static int WrapLength;

/* Measures the text as han_web_render draws it with no centring width, at scale 1;
 * `plain` non-zero says that it has no character the glyph pack draws, so that the
 * core alone measures it. Returns the width of its widest line in pixels
 * (han_module_measured_height gives the height), 0 when no text was written. */
HAN_MODULE_EXPORT(han_module_measure) int han_module_measure(int plain) {
  const char* text = han_web_text_start();
  int lines = 1;
  /* Counted only as far as a height can be told, so that no count overflows. */
  for (const char* at = text; at && *at && lines < 0x7FFFFFFF / LINE_HEIGHT; ++at)
    lines += *at == '\n';
  MeasuredHeight = text ? lines * LINE_HEIGHT : 0;
  MeasuredWidth = !text ? 0 : plain ? han_core_text_width(text) : han_web_text_width();
  return MeasuredWidth;
}

/* Returns the height han_module_measure found: 16 rows a line, one line more than
 * the text has line feeds. */
HAN_MODULE_EXPORT(han_module_measured_height) int han_module_measured_height(void) {
  return MeasuredHeight;
}

/* Makes room past the text for a caller's RGBA picture of width x height pixels,
 * which the caller copies there to draw on. Returns its address, or 0 when a side
 * is not 1..32,767, no text was written or memory cannot grow. */
HAN_MODULE_EXPORT(han_module_canvas) uint8_t* han_module_canvas(int width, int height) {
  if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) return 0;
  return han_web_room_after_text((size_t)width * height * 4);
}

/* Keeps a frame of width x height RGBA pixels below the text, to draw on again and
 * again without copying it (the text is forgotten: write it again). One at a time; a
 * side out of 1..32,767 keeps none. Returns its address, or 0. */
HAN_MODULE_EXPORT(han_module_keep) uint8_t* han_module_keep(int width, int height) {
  int fits = width >= 1 && height >= 1 && width <= MAX_SIDE && height <= MAX_SIDE;
  uint8_t* frame = han_web_keep_room(fits ? (size_t)width * height * 4 : 0);
  KeptWidth = frame ? width : 0;
  KeptHeight = frame ? height : 0;
  return frame;
}

/* Draws the text's lines with the core alone, each from x, 16 rows apart from y, and
 * measures them as it goes: the lines the surface shows are measured by drawing them,
 * the others by han_core_text_width. Sets MeasuredWidth and MeasuredHeight. The text
 * is the glue's own, so each line's end is marked in place while it is drawn. */
static void DrawPlain(const HanSurface* surface, int x, int y, char* text, uint32_t ink,
                      uint32_t background, int opaque) {
  HanCoreFont font = han_web_font();
  long long top = y;
  int widest = 0, lines = 0;
  for (char* line = text;; line += 1, top += LINE_HEIGHT) {
    char* end = line;
    while (*end && *end != '\n') ++end;
    char kept = *end;
    *end = 0;
    int width =
        top < surface->height && top + LINE_HEIGHT > 0
            ? han_core_draw_utf8(&font, surface, x, (int)top, line, ink, background, opaque) - x
            : han_core_text_width(line);
    *end = kept;
    if (width > widest) widest = width;
    if (lines < 0x7FFFFFFF / LINE_HEIGHT) ++lines;
    if (!kept) break;
    line = end;
  }
  MeasuredWidth = widest;
  MeasuredHeight = lines * LINE_HEIGHT;
}

/* Draws the text on a width x height RGBA picture at `pixels` (han_module_canvas's
 * room, or 0 for the kept frame), its lines each from x, 16 rows apart from y, as
 * han_web_render draws them, clipped; with `opaque` 0 only the ink pixels change;
 * `plain` as for han_module_measure (the core alone draws it). The text is measured
 * on the way, as han_module_measure measures it. Returns the text's width (its height
 * from han_module_measured_height), or -1 when there is no such picture or text. */
HAN_MODULE_EXPORT(han_module_draw)
int han_module_draw(uint8_t* pixels, int width, int height, uint32_t ink, uint32_t background,
                    int opaque, int x, int y, int plain) {
  if (!pixels) {
    pixels = han_web_kept_room();
    width = KeptWidth;
    height = KeptHeight;
  }
  char* text = han_web_text_start();
  if (!pixels || width < 1 || height < 1 || !text) return -1;
  HanSurface surface = {pixels, width, height, width * 4, HAN_RGBA8888};
  if (plain) {
    DrawPlain(&surface, x, y, text, ink, background, opaque);
  } else {
    han_web_draw_text(&surface, x, y, ink, background, opaque);
    han_module_measure(0);
  }
  return MeasuredWidth;
}

/* Breaks the text into lines of at most `width` pixels by the core's line-break rule,
 * at spaces or, with `chars` non-zero, between any two characters: one line a call,
 * `first` non-zero on the first call. Returns the line's address (its length in bytes
 * from han_module_wrap_length), or 0 when no line is left or `width` is below 1. */
HAN_MODULE_EXPORT(han_module_wrap) const char* han_module_wrap(int first, int width, int chars) {
  if (first) WrapAt = han_web_text_start();
  if (!WrapAt || width < 1) return 0;
  const char* start = WrapAt;
  HanLine line;
  int more = han_core_wrap(start, width, chars ? HAN_WRAP_CHARS : HAN_WRAP_WORDS, 0, 0, &line);
  WrapLength = (int)line.length;
  WrapAt = more ? start + line.next : 0;
  return start;
}

/* Returns the length in bytes of the line han_module_wrap gave last. */
HAN_MODULE_EXPORT(han_module_wrap_length) int han_module_wrap_length(void) { return WrapLength; }

/* Where a line `line_px` wide starts in a box `box_px` wide: han_core_line_x's rule,
 * `align` 0 left, 1 centred, 2 right-aligned (the values of HanAlign). */
HAN_MODULE_EXPORT(han_module_line_x) int han_module_line_x(int line_px, int box_px, int align) {
  return han_core_line_x(line_px, box_px, (HanAlign)align);
}
