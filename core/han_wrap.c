/* Word wrap: where a line of text ends, for the library, the C++ API, the
 * tools and firmware alike, so that every door breaks lines by one rule.
 *
 * Freestanding C99 like the rest of the core: no heap, no C library call, no
 * writable static data, no division, no switch.
 *
 * The line is laid out greedily, one character at a time, remembering the
 * last place it may break at by each of three rules: the mode's own breaks,
 * breaks between characters that keep the punctuation rule, and any break
 * between characters. When a character does not fit, the line ends at the
 * best of those it has. */
#include "han_core_internal.h"

/* Closing punctuation, which never starts a line. */
static const uint32_t Closing[] = {
    '!',     '%', ')', ',', '.', ':', ';', '?', ']', '}', 0x00B7u, /* · */
    0x2019u,                                                       /* ’ */
    0x201Du,                                                       /* ” */
    0x2025u,                                                       /* ‥ */
    0x2026u,                                                       /* … */
    0x3001u,                                                       /* 、 */
    0x3002u,                                                       /* 。 */
    0x3009u,                                                       /* 〉 */
    0x300Bu,                                                       /* 》 */
    0x300Du,                                                       /* 」 */
    0x300Fu,                                                       /* 』 */
    0x3011u,                                                       /* 】 */
    0x3015u,                                                       /* 〕 */
    0xFF01u,                                                       /* ！ */
    0xFF09u,                                                       /* ） */
    0xFF0Cu,                                                       /* ， */
    0xFF0Eu,                                                       /* ． */
    0xFF1Au,                                                       /* ： */
    0xFF1Bu,                                                       /* ； */
    0xFF1Fu,                                                       /* ？ */
    0xFF3Du,                                                       /* ］ */
    0xFF5Du,                                                       /* ｝ */
};

/* Opening punctuation, which never ends a line. */
static const uint32_t Opening[] = {
    '(',     '[', '{', 0x2018u, /* ‘ */
    0x201Cu,                    /* “ */
    0x3008u,                    /* 〈 */
    0x300Au,                    /* 《 */
    0x300Cu,                    /* 「 */
    0x300Eu,                    /* 『 */
    0x3010u,                    /* 【 */
    0x3014u,                    /* 〔 */
    0xFF08u,                    /* （ */
    0xFF3Bu,                    /* ［ */
    0xFF5Bu,                    /* ｛ */
};

static int InList(const uint32_t* list, uint32_t count, uint32_t c) {
  uint32_t i;
  for (i = 0; i < count; ++i)
    if (list[i] == c) return 1;
  return 0;
}

static int IsClosing(uint32_t c) { return InList(Closing, sizeof Closing / sizeof Closing[0], c); }
static int IsOpening(uint32_t c) { return InList(Opening, sizeof Opening / sizeof Opening[0], c); }

/* A place the line may end: its length, width and where the next line starts.
 * `length` 0 with `next` 0 means none yet. */
typedef struct Break {
  uint32_t length, next;
  int width;
} Break;

static void SetBreak(Break* b, uint32_t length, uint32_t next, int width) {
  b->length = length;
  b->next = next;
  b->width = width;
}

int han_core_wrap(const char* utf8, int width_px, HanWrapMode mode, HanWidthFunction width_of,
                  const void* context, HanLine* line) {
  const uint8_t* start = (const uint8_t*)utf8;
  const uint8_t* p = start;
  Break modeBreak = {0, 0, 0}, ruleBreak = {0, 0, 0}, anyBreak = {0, 0, 0};
  uint32_t inkLength = 0; /* the line up to its last character that is not a space */
  int inkWidth = 0, pen = 0;
  int spaces = 0;        /* spaces since the last other character */
  uint32_t previous = 0; /* the last character that is not a space, 0 for none */
  const Break* chosen;
  if (line == 0) return 0;
  if (width_px < 0) width_px = 0;
  if (utf8 == 0) {
    line->length = line->next = 0;
    line->width = 0;
    return 0;
  }
  for (;;) {
    const uint32_t at = (uint32_t)(p - start);
    uint32_t c;
    int w;
    if (*p == 0) { /* the text ends: the last line */
      line->length = inkLength;
      line->next = at;
      line->width = inkWidth;
      return 0;
    }
    p += han_core_utf8_next((const char*)p, 4, &c); /* stops at the terminator */
    if (c == '\n' || (c == '\r' && *p == '\n')) {   /* a line break: \n or \r\n */
      if (c == '\r') ++p;
      line->length = inkLength;
      line->next = (uint32_t)(p - start);
      line->width = inkWidth;
      return 1;
    }
    w = width_of != 0 ? width_of(context, c) : CellWidth(c);
    if (w < 0) w = 0;
    if (c == ' ') {
      ++spaces;
      if (pen <= (int)(~0u >> 1) - w) pen += w;
      continue;
    }
    /* A break before this character: at the spaces before it, or between it
     * and the character before. */
    if (previous != 0) {
      const int allowed = !IsClosing(c) && !IsOpening(previous);
      if (spaces > 0) {
        if (allowed) SetBreak(&modeBreak, inkLength, at, inkWidth);
        SetBreak(&anyBreak, inkLength, at, inkWidth);
      } else {
        if (allowed) SetBreak(&ruleBreak, at, at, pen);
        SetBreak(&anyBreak, at, at, pen);
      }
    } else if (spaces > 0) {
      SetBreak(&anyBreak, at, at, pen); /* after spaces that start the line */
    }
    if (mode == HAN_WRAP_CHARS && ruleBreak.next > modeBreak.next) modeBreak = ruleBreak;
    if (pen > width_px - w && (previous != 0 || spaces > 0)) {
      chosen = modeBreak.next != 0 ? &modeBreak : ruleBreak.next != 0 ? &ruleBreak : &anyBreak;
      if (chosen->next != 0) {
        line->length = chosen->length;
        line->next = chosen->next;
        line->width = chosen->width;
        return 1;
      }
    }
    if (pen <= (int)(~0u >> 1) - w) pen += w;
    inkLength = (uint32_t)(p - start);
    inkWidth = pen;
    previous = c;
    spaces = 0;
  }
}
