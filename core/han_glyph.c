/* The embedded core's glyphs and its rule book: which jamo make a character,
 * the variant set each takes from its neighbours, where their glyphs lie in a
 * Hangul font file, and the glyph of a code point composed from the fonts as
 * stored.
 *
 * The whole core (han_glyph.c, han_utf8.c, han_draw.c, and beside them the
 * pack reader han_pack.c) keeps these rules: freestanding C99, no heap, no C
 * library call, no writable static data (the few tables are constants, which
 * stay in flash), no division (a Cortex-M0 has no divide instruction, and the
 * compiler would pull in its runtime's division routine), no switch (its
 * Cortex-M0 jump table calls a runtime helper too). Everything a call needs
 * lives in its arguments and on its stack, so every call is reentrant. It
 * compiles as C++ as well.
 *
 * The tables of the 8x4x4 layout are han_jamo_tables.h's, shared with the
 * C++ composer and the font maker; only this file reads them, so a firmware
 * carries them once. */
#include "han_core_internal.h"
#include "han_jamo_tables.h"

/* The glyph of each compatibility consonant U+3131..U+314E: its initial glyph
 * number (1..19) where it can begin a syllable, else FINAL_ONLY with its final
 * glyph number (1..27), as the converter to Johab chooses. */
static const uint8_t CompatConsonantGlyph[30] = {
    1,               /* ㄱ */
    2,               /* ㄲ */
    FINAL_ONLY | 3,  /* ㄳ */
    3,               /* ㄴ */
    FINAL_ONLY | 5,  /* ㄵ */
    FINAL_ONLY | 6,  /* ㄶ */
    4,               /* ㄷ */
    5,               /* ㄸ */
    6,               /* ㄹ */
    FINAL_ONLY | 9,  /* ㄺ */
    FINAL_ONLY | 10, /* ㄻ */
    FINAL_ONLY | 11, /* ㄼ */
    FINAL_ONLY | 12, /* ㄽ */
    FINAL_ONLY | 13, /* ㄾ */
    FINAL_ONLY | 14, /* ㄿ */
    FINAL_ONLY | 15, /* ㅀ */
    7,               /* ㅁ */
    8,               /* ㅂ */
    9,               /* ㅃ */
    FINAL_ONLY | 18, /* ㅄ */
    10,              /* ㅅ */
    11,              /* ㅆ */
    12,              /* ㅇ */
    13,              /* ㅈ */
    14,              /* ㅉ */
    15,              /* ㅊ */
    16,              /* ㅋ */
    17,              /* ㅌ */
    18,              /* ㅍ */
    19,              /* ㅎ */
};

/* ------------------------------------------------------------------------ */
/* The rule book                                                             */
/* ------------------------------------------------------------------------ */
/* Written once, as inline functions for the glyphs below and exported for
 * everyone else (see the header). */

/* Where each jamo group starts in a Hangul font file, in glyphs, and the
 * glyphs of each of its sets. */
static const uint16_t GroupStart[3] = {0, 8 * INITIAL_GLYPHS, 8 * INITIAL_GLYPHS + 4 * VOWEL_GLYPHS};
static const uint8_t GroupGlyphs[3] = {INITIAL_GLYPHS, VOWEL_GLYPHS, FINAL_GLYPHS};
static const uint8_t GroupSets[3] = {8, 4, 4};

/* The jamo of code point `c`; 0 (and no jamo) for a code point that is
 * neither a syllable nor a compatibility jamo. Syllables, the most frequent,
 * are tested first. */
typedef struct Jamo {
  size_t initial, vowel, final; /* as wide as a pointer: addresses need no widening */
} Jamo;
static HAN_INLINE void JamoOfSyllable(uint32_t c, Jamo* jamo) {
  /* s = (initial * 21 + vowel) * 28 + final, all counted from 0. The
   * quotients are multiplications and shifts, exact for s < 11,172. */
  const uint32_t s = c - SYLLABLE_FIRST;
  const uint32_t l = (s * 14267u) >> 23; /* s / 588 */
  const uint32_t rest = s - l * 588u;
  const uint32_t v = (rest * 2341u) >> 16; /* rest / 28 */
  jamo->initial = l + 1;
  jamo->vowel = v + 1;
  jamo->final = rest - v * 28u;
}
static HAN_INLINE int JamoOfCompatibilityJamo(uint32_t c, Jamo* jamo) {
  jamo->initial = jamo->vowel = jamo->final = 0;
  if (c >= JAMO_FIRST && c < JAMO_VOWEL_FIRST) {
    const unsigned glyph = CompatConsonantGlyph[c - JAMO_FIRST];
    if (glyph & FINAL_ONLY)
      jamo->final = glyph & ~FINAL_ONLY;
    else
      jamo->initial = glyph;
    return 1;
  }
  if (c >= JAMO_VOWEL_FIRST && c <= JAMO_LAST) {
    jamo->vowel = c - JAMO_VOWEL_FIRST + 1;
    return 1;
  }
  return 0;
}
static HAN_INLINE int JamoOfCodepoint(uint32_t c, Jamo* jamo) {
  if (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) {
    JamoOfSyllable(c, jamo);
    return 1;
  }
  return JamoOfCompatibilityJamo(c, jamo);
}

/* The variant set of an initial, a vowel and a final, from the glyph numbers
 * of their neighbours (0 for none): the 8x4x4 rules. */
static HAN_INLINE size_t InitialSet(size_t vowel, int hasFinal) {
  return JamoSetTable[(size_t)(hasFinal ? JAMO_ROW_B : JAMO_ROW_A) + vowel];
}
static HAN_INLINE size_t VowelSet(size_t initial, int hasFinal) {
  return JamoSetTable[(size_t)(hasFinal ? JAMO_ROW_D : JAMO_ROW_C) + initial];
}
static HAN_INLINE size_t FinalSet(size_t vowel) {
  return JamoSetTable[(size_t)JAMO_ROW_E + vowel];
}

/* The index in a Hangul font file, counted in glyphs, of glyph number
 * `glyph` (1 and up) of set `set` of `group`; all assumed in range. */
static HAN_INLINE size_t JamoIndex(int group, size_t set, size_t glyph) {
  return GroupStart[group] + set * GroupGlyphs[group] + glyph - 1;
}

/* ------------------------------------------------------------------------ */
/* Glyphs                                                                    */
/* ------------------------------------------------------------------------ */

/* Composes into `scratch` the Hangul glyph of jamo glyphs `index[0..2]`
 * (counted in glyphs; NO_JAMO for none) read through the font's accessor, one
 * glyph of `bytes` bytes a call. Returns 16, or 0 when a read fails. Out of
 * line: the glyph path of fonts in memory keeps its frame small. */
#define NO_JAMO ((size_t)-1)
HAN_NOINLINE static int ReadHanGlyph(const HanCoreFont* font, const size_t index[3],
                                     uint32_t bytes, const uint8_t* parts[3],
                                     uint8_t scratch[HAN_GLYPH_BYTES]) {
  uint8_t more[HAN_GLYPH_BYTES];
  int k, first = 1;
  for (k = 0; k < 3; ++k) {
    if (index[k] == NO_JAMO) continue;
    if (!font->read(font->han_source, (uint32_t)index[k] * bytes, first ? scratch : more, bytes))
      return 0;
    if (!first) OrInto(scratch, more, bytes);
    first = 0;
  }
  parts[0] = parts[1] = parts[2] = scratch;
  return 16;
}

/* See han_core_internal_glyph_or_placeholder, which gives what this finds or
 * the placeholder: inlined into han_core_glyph. The glyph of a syllable or a
 * compatibility jamo is composed from the Hangul font, an ASCII character's
 * taken from the English font, anything else's from the pack. Compatibility
 * jamo come from the pack when it has them: drawings made to stand alone,
 * where jamo glyphs are made to be combined. */
#ifdef __OPTIMIZE_SIZE__
#define FIND_GLYPH_INLINE HAN_NOINLINE /* called from several places: once is smaller */
#else
#define FIND_GLYPH_INLINE HAN_INLINE
#endif
static FIND_GLYPH_INLINE int FindGlyph(const HanCoreFont* font, int rows, uint32_t c, const uint8_t* parts[3],
                            uint8_t scratch[HAN_GLYPH_BYTES]) {
  Jamo jamo;
  size_t index[3];
  const size_t bytes = 2u * (size_t)rows; /* of a Hangul glyph */
  int hasFinal;
  if (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) { /* the most frequent, tested first */
    JamoOfSyllable(c, &jamo);
  } else if (c >= ENG_FIRST_CODE && c <= ENG_LAST_CODE) {
    const uint32_t offset = (c - ENG_FIRST_CODE) * (uint32_t)rows;
    if (font->eng != 0) {
      if (parts != 0) parts[0] = font->eng + offset;
      return 8;
    }
    if (!HAN_CORE_HAS_READ || font->read == 0 || font->eng_source == 0) return 0;
    if (parts == 0) return 8;
    if (!font->read(font->eng_source, offset, scratch, (uint32_t)rows)) return 0;
    parts[0] = scratch;
    return 8;
  } else {
    if (HAN_CORE_HAS_PACKS && font->pack != 0 && han_core_pack_height(font->pack) == rows) {
      const uint8_t* found;
      const int width = han_core_pack_glyph(font->pack, c, &found);
      if (width != 0) {
        if (parts != 0) parts[0] = parts[1] = parts[2] = found;
        return width;
      }
    }
    if (!JamoOfCompatibilityJamo(c, &jamo)) return 0;
  }
  hasFinal = jamo.final != 0;
  if (font->han != 0) {
    /* Each jamo in the variant set its neighbours choose. Every code point
     * here has at least one jamo; a missing one repeats one that is there,
     * which ORs to the same. */
    const uint8_t* last = font->han; /* replaced: there is a jamo */
    if (parts == 0) return 16;
    if (hasFinal)
      last = parts[2] =
          font->han + JamoIndex(HAN_CORE_FINAL, FinalSet(jamo.vowel), jamo.final) * bytes;
    if (jamo.vowel)
      last = parts[1] = font->han + JamoIndex(HAN_CORE_VOWEL, VowelSet(jamo.initial, hasFinal),
                                              jamo.vowel) *
                                        bytes;
    if (jamo.initial)
      last = parts[0] = font->han + JamoIndex(HAN_CORE_INITIAL, InitialSet(jamo.vowel, hasFinal),
                                              jamo.initial) *
                                        bytes;
    if (!hasFinal) parts[2] = last;
    if (!jamo.vowel) parts[1] = last;
    if (!jamo.initial) parts[0] = last;
    return 16;
  }
  if (!HAN_CORE_HAS_READ || font->read == 0 || font->han_source == 0) return 0;
  if (parts == 0) return 16;
  index[0] = jamo.initial ? JamoIndex(HAN_CORE_INITIAL, InitialSet(jamo.vowel, hasFinal),
                                      jamo.initial)
                          : NO_JAMO;
  index[1] = jamo.vowel ? JamoIndex(HAN_CORE_VOWEL, VowelSet(jamo.initial, hasFinal), jamo.vowel)
                        : NO_JAMO;
  index[2] = hasFinal ? JamoIndex(HAN_CORE_FINAL, FinalSet(jamo.vowel), jamo.final) : NO_JAMO;
  return ReadHanGlyph(font, index, (uint32_t)bytes, parts, scratch);
}

/* FindGlyph with the usual cell height made a constant where the compiler
 * specialises: the glyph offsets become shifts. */
static HAN_INLINE int FindAnyGlyph(const HanCoreFont* font, int rows, uint32_t c,
                                   const uint8_t* parts[3], uint8_t scratch[HAN_GLYPH_BYTES]) {
#ifdef __OPTIMIZE_SIZE__
  return FindGlyph(font, HAN_CORE_HAS_SHORT_ROWS ? rows : GLYPH_ROWS, c, parts, scratch);
#else
  return rows == GLYPH_ROWS ? FindGlyph(font, GLYPH_ROWS, c, parts, scratch)
                            : FindGlyph(font, rows, c, parts, scratch);
#endif
}

/* The placeholder's glyph, out of line where the glyph search is inlined:
 * it is rarely drawn, and the search inlined once more would only add code.
 * Built for size the search is out of line already, and this adds no frame. */
#ifdef __OPTIMIZE_SIZE__
#define PLACEHOLDER_INLINE HAN_INLINE
#else
#define PLACEHOLDER_INLINE HAN_NOINLINE
#endif
static PLACEHOLDER_INLINE int FindPlaceholder(const HanCoreFont* font, int rows, const uint8_t* parts[3],
                                        uint8_t scratch[HAN_GLYPH_BYTES]) {
  const int width = FindAnyGlyph(font, rows, REPLACEMENT, parts, scratch);
  return width != 0 ? width : FindAnyGlyph(font, rows, PLACEHOLDER, parts, scratch);
}

int han_core_internal_glyph_or_placeholder(const HanCoreFont* font, int rows, uint32_t c,
                                           const uint8_t* parts[3],
                                           uint8_t scratch[HAN_GLYPH_BYTES], int* advance) {
  int width = FindAnyGlyph(font, rows, c, parts, scratch);
  if (width != 0) {
    *advance = width;
    return width;
  }
  width = FindPlaceholder(font, rows, parts, scratch);
  *advance = IsHangul(c) ? 16 : width != 0 ? width : 8;
  return width;
}

int han_core_glyph(const HanCoreFont* font, uint32_t codepoint, uint8_t glyph[32]) {
  const uint8_t* parts[3] = {0, 0, 0};
  uint8_t scratch[HAN_GLYPH_BYTES];
  int width, rows, i;
  if (font == 0 || glyph == 0) return 0;
  rows = han_core_internal_rows(font);
  if (rows == 0) return 0;
  width = FindAnyGlyph(font, rows, codepoint, parts, scratch);
  if (width == 16 && rows == GLYPH_ROWS) {
    OrGlyphs(glyph, parts[0], parts[1], parts[2]);
  } else if (width == 16) {
    for (i = 0; i < 2 * rows; ++i) glyph[i] = (uint8_t)(parts[0][i] | parts[1][i] | parts[2][i]);
  } else if (width == 8) {
    for (i = 0; i < rows; ++i) {
      glyph[2 * i] = parts[0][i];
      glyph[2 * i + 1] = 0;
    }
  }
  return width;
}

/* ------------------------------------------------------------------------ */
/* The rule book, exported                                                   */
/* ------------------------------------------------------------------------ */

int han_core_jamo_of_codepoint(uint32_t codepoint, HanCoreJamo* jamo) {
  Jamo found;
  const int known = JamoOfCodepoint(codepoint, &found);
  if (jamo != 0) {
    jamo->initial = (uint8_t)found.initial;
    jamo->vowel = (uint8_t)found.vowel;
    jamo->final = (uint8_t)found.final;
  }
  return known;
}

int han_core_jamo_of_johab(uint32_t johab, HanCoreJamo* jamo) {
  HanCoreJamo found;
  found.initial = found.vowel = found.final = 0;
  if (johab <= 0xFFFFu) {
    found.initial = InitialIndexTable[johab >> 10 & 31u];
    found.vowel = VowelIndexTable[johab >> 5 & 31u];
    found.final = FinalIndexTable[johab & 31u];
  }
  if (jamo != 0) *jamo = found;
  return (found.initial | found.vowel | found.final) != 0;
}

void han_core_jamo_sets(const HanCoreJamo* jamo, uint8_t sets[3]) {
  size_t found[3] = {0, 0, 0};
  Jamo valid;
  if (sets == 0) return;
  if (jamo != 0) {
    /* Glyph numbers past a group's end have no set; they count as absent. */
    valid.initial = jamo->initial <= INITIAL_GLYPHS ? jamo->initial : 0;
    valid.vowel = jamo->vowel <= VOWEL_GLYPHS ? jamo->vowel : 0;
    valid.final = jamo->final <= FINAL_GLYPHS ? jamo->final : 0;
    if (valid.initial) found[0] = InitialSet(valid.vowel, valid.final != 0);
    if (valid.vowel) found[1] = VowelSet(valid.initial, valid.final != 0);
    if (valid.final) found[2] = FinalSet(valid.vowel);
  }
  sets[0] = (uint8_t)found[0];
  sets[1] = (uint8_t)found[1];
  sets[2] = (uint8_t)found[2];
}

uint32_t han_core_jamo_offset(int group, int set, int glyph) {
  if (group < 0 || group > 2 || set < 0 || set >= GroupSets[group] || glyph < 1 ||
      glyph > GroupGlyphs[group])
    return HAN_CORE_NO_OFFSET;
  return (uint32_t)JamoIndex(group, (size_t)set, (size_t)glyph) * HAN_GLYPH_BYTES;
}

