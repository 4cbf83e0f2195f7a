/* The embedded core's reading of text: strict UTF-8 and the control rule
 * (what a line break, a carriage return, a tab or other control, and a
 * byte-order mark draw), which the library and the page draw by too, and the
 * width of a text measured by them. The core's rules are han_glyph.c's. */
#include "han_core_internal.h"

/* The width of a text's widest line: each character's advance with `font` (of
 * `rows` rows), or with no font the advance of the fonts without a pack
 * (CellWidth). The one loop of han_core_text_width and han_core_text_width_font,
 * inlined into each so that neither carries the other's branch. */
static HAN_INLINE int WidestLine(const uint8_t* text, const HanCoreFont* font, int rows);

/* Reads the character at `p`, of which `n` bytes may be read (any large
 * number for text that ends in a 0 byte: a 0 stops every sequence). Sets *c
 * and returns the bytes taken, at least 1; n must be at least 1. A malformed
 * sequence gives REPLACEMENT and takes the longest start of a well-formed
 * sequence that breaks off, so that decoding resumes at the byte that broke
 * it. Overlong forms, surrogates and values past U+10FFFF are malformed. */
static HAN_INLINE int DecodeUtf8(const uint8_t* p, size_t n, uint32_t* c) {
  uint32_t value = p[0], extra, taken;
  *c = value;
  if (value < 0x80) return 1;
  *c = REPLACEMENT;
  if (value - 0xC2u > 0xF4u - 0xC2u) return 1; /* a continuation byte, C0, C1 or F5..FF */
  extra = 0xE5u >> ((value >> 4) - 0xCu) * 2u & 3u; /* C, D: 1; E: 2; F: 3, two bits each */
  value &= 0x3Fu >> extra;
  for (taken = 1; taken <= extra; ++taken) {
    uint32_t b;
    if (taken >= n) return (int)taken; /* n cuts the sequence short */
    b = (uint32_t)p[taken] - 0x80u;    /* a terminating 0 fails the test and stops here */
    if (b > 0x3Fu) return (int)taken;
    value = value << 6 | b;
    /* The second byte's range, narrowed where the lead byte alone would allow
     * an invalid value: the sequence's first bits tell overlong forms (below
     * 0x20 of three bytes, 0x10 of four), surrogates (0x360..0x37F of three)
     * and values past U+10FFFF (above 0x10F of four). */
    if (taken == 1 && (value < 0x80u >> extra || (extra == 2 && value >> 5 == 0x1Bu) ||
                       (extra == 3 && value > 0x10Fu)))
      return 1;
  }
  *c = value;
  return (int)taken;
}

/* What a code point draws: an enum HanCoreControl. Ordinary characters, by far
 * the most frequent, take one test of each kind. */
static HAN_INLINE int ControlOf(uint32_t c) {
  if (c >= 32) return c == BYTE_ORDER_MARK ? HAN_CORE_BYTE_ORDER_MARK : HAN_CORE_CHARACTER;
  if (c == '\n') return HAN_CORE_LINE_BREAK;
  return c == '\r' ? HAN_CORE_RETURN : HAN_CORE_BLANK;
}

/* See han_core_internal.h: any character, the control rule first. */
uint32_t han_core_internal_next_any(const uint8_t** text) {
  const uint8_t* p = *text;
  uint32_t c = p[0];
  if (c < 32) {
    /* The control rule (ControlOf) for the controls. */
    *text = p + 1;
    if (c == '\n') return LINE_BREAK;
    if (c == '\r' && p[1] == '\n') {
      *text = p + 2;
      return LINE_BREAK;
    }
    return ' ';
  }
  /* Whatever else is no control: ASCII from 32 on, at least U+0080, or REPLACEMENT. */
  *text = p + DecodeUtf8(p, (size_t)-1, &c);
  return c;
}

#if HAN_CORE_SMALL
const uint8_t* han_core_internal_skip_bom_any(const uint8_t* text) {
  return text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF ? text + 3 : text;
}
#endif

int han_core_text_width(const char* utf8) {
  if (utf8 == 0) return 0;
  return WidestLine((const uint8_t*)utf8, 0, 0);
}

int han_core_text_width_font(const HanCoreFont* font, const char* utf8) {
  int rows;
  if (font == 0 || utf8 == 0) return 0;
  rows = han_core_internal_rows(font);
  if (rows == 0) return 0;
  return WidestLine((const uint8_t*)utf8, font, rows);
}

static HAN_INLINE int WidestLine(const uint8_t* text, const HanCoreFont* font, int rows) {
  int line = 0, widest = 0;
  text = han_core_internal_skip_bom(text);
  while (*text != 0) {
    const uint32_t c = han_core_internal_next_any(&text);
    int advance = CellWidth(c);
    if (c == LINE_BREAK) {
      line = 0;
      continue;
    }
    if (font != 0) han_core_internal_glyph_or_placeholder(font, rows, c, 0, 0, &advance);
    line = AdvancePen(line, advance);
    if (line > widest) widest = line;
  }
  return widest;
}

int han_core_advance(const void* font, uint32_t codepoint) {
  const HanCoreFont* f = (const HanCoreFont*)font;
  int rows, advance;
  if (f == 0) return 0;
  rows = han_core_internal_rows(f);
  if (rows == 0) return 0;
  if (codepoint == '\n') return 0;
  if (codepoint < 32) codepoint = ' ';
  han_core_internal_glyph_or_placeholder(f, rows, codepoint, 0, 0, &advance);
  return advance;
}

int han_core_utf8_next(const char* s, size_t n, uint32_t* codepoint) {
  uint32_t c;
  int taken;
  if (s == 0 || n == 0) return 0;
  taken = DecodeUtf8((const uint8_t*)s, n, &c);
  if (codepoint != 0) *codepoint = c;
  return taken;
}

int han_core_utf8_put(uint32_t codepoint, char* out) {
  const uint32_t c = codepoint;
  if (out == 0 || (c >= 0xD800u && c <= 0xDFFFu) || c > 0x10FFFFu) return 0;
  if (c < 0x80u) {
    out[0] = (char)c;
    return 1;
  }
  if (c < 0x800u) {
    out[0] = (char)(0xC0u | c >> 6);
    out[1] = (char)(0x80u | (c & 0x3Fu));
    return 2;
  }
  if (c < 0x10000u) {
    out[0] = (char)(0xE0u | c >> 12);
    out[1] = (char)(0x80u | (c >> 6 & 0x3Fu));
    out[2] = (char)(0x80u | (c & 0x3Fu));
    return 3;
  }
  out[0] = (char)(0xF0u | c >> 18);
  out[1] = (char)(0x80u | (c >> 12 & 0x3Fu));
  out[2] = (char)(0x80u | (c >> 6 & 0x3Fu));
  out[3] = (char)(0x80u | (c & 0x3Fu));
  return 4;
}

int han_core_control(uint32_t codepoint) { return ControlOf(codepoint); }
