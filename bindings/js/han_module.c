/* The package's calls beside the page's glue (web/han_web.c), linked only into the
 * package's han.wasm so that the page stays within its size: the core's word wrap. */
#include <stdint.h>

#include "core/hanbitmap_core.h"

#define HAN_MODULE_EXPORT(name) __attribute__((export_name(#name)))

/* Where the next line of the text being wrapped starts (0: none left), and the
 * length of the last line given. */
static const char* WrapAt;
static int WrapLength;

/* Breaks the UTF-8 text at `text` (the address han_web_text_buffer gave, its text
 * written there) into lines of at most `width` pixels by the core's line-break rule,
 * at spaces or, with `chars` non-zero, between any two characters: one line a call,
 * `text` given on the first call and 0 on the rest. Returns the line's address (its
 * length in bytes from han_module_wrap_length), or 0 when no line is left or `width`
 * is below 1. */
HAN_MODULE_EXPORT(han_module_wrap) const char* han_module_wrap(const char* text, int width, int chars) {
  if (text) WrapAt = text;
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
