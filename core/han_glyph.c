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
#define HAN_SYLLABLE_SETS JamoSetTable /* this file's own copy, the one a firmware carries */
#include "han_syllable_internal.h"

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
static const uint16_t GroupStart[3] = {0, VOWEL_GROUP_START, FINAL_GROUP_START};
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

/* True when the glyphs `source` holds can be read through the font's accessor. */
#define READABLE(font, source) (HAN_CORE_HAS_READ && (font)->read != 0 && (font)->source != 0)

/* The glyph of an ASCII character 32..127 from the English font, in memory or
 * read through the accessor into `scratch`. Returns 8, 0 when there is no
 * English font, or -8 when its read failed. */
#if HAN_CORE_SMALL
#define ENG_GLYPH static HAN_INLINE /* one caller there, FindGlyph */
#else
#define ENG_GLYPH HAN_NOINLINE static
#endif
ENG_GLYPH int EngGlyph(const HanCoreFont* font, int rows, uint32_t c, const uint8_t* parts[3],
                       uint8_t scratch[HAN_GLYPH_BYTES]) {
  const uint32_t offset = (c - ENG_FIRST_CODE) * (uint32_t)rows;
  if (font->eng != 0) {
    if (parts != 0) parts[0] = font->eng + offset;
    return 8;
  }
  if (!READABLE(font, eng_source)) return 0;
  if (parts == 0) return 8;
  if (!font->read(font->eng_source, offset, scratch, (uint32_t)rows)) return -8;
  parts[0] = scratch;
  return 8;
}

/* The glyph of `c` in the font's pack, when it has one of the fonts' height.
 * Returns the glyph's width, 8 or 16, or 0. */
static HAN_INLINE int PackGlyph(const HanCoreFont* font, int rows, uint32_t c,
                                const uint8_t* parts[3]) {
  const uint8_t* found;
  int width;
  if (!HAN_CORE_HAS_PACKS || font->pack == 0 || han_core_pack_height(font->pack) != rows) return 0;
  width = han_core_pack_glyph(font->pack, c, &found);
  if (width != 0 && parts != 0) parts[0] = parts[1] = parts[2] = found;
  return width;
}

#if !HAN_CORE_SMALL
/* Where the compiler lets a word store go into a caller's bytes (may_alias),
 * a read glyph is ORed into an aligned `scratch` a word at a time: a quarter of
 * the steps of the byte loop, on the path that already pays for three reads. */
#if (defined(__GNUC__) || defined(__clang__)) && !HAN_CORE_SMALL
#define HAN_WORD_OR 1
typedef uint32_t HanOrWord __attribute__((may_alias));
#else
#define HAN_WORD_OR 0
#endif

/* out[0..n) |= more[0..n), `more` word-aligned. */
static void OrRead(uint8_t* out, const uint32_t* more, uint32_t n) {
  uint32_t i = 0;
#if HAN_WORD_OR
  if (((uintptr_t)out & 3u) == 0)
    for (; i + 4 <= n; i += 4) *(HanOrWord*)(void*)(out + i) |= more[i >> 2];
#endif
  for (; i < n; ++i) out[i] = (uint8_t)(out[i] | ((const uint8_t*)more)[i]);
}

/* Composes into `scratch` the Hangul glyph whose jamo glyphs lie at byte
 * offsets o0, o1, o2 of the Hangul font, read through the font's accessor one
 * glyph a call (an offset that repeats the one before it is read once).
 * Returns non-zero when every read did. Out of line: the glyph path of fonts in
 * memory keeps its frame small. */
HAN_NOINLINE static int ReadHanGlyph(const HanCoreFont* font, int rows, uint32_t o0, uint32_t o1,
                                     uint32_t o2, uint8_t scratch[HAN_GLYPH_BYTES]) {
  const uint32_t bytes = 2u * (uint32_t)rows, offset[3] = {o0, o1, o2};
  uint32_t more[HAN_GLYPH_BYTES / 4];
  int k;
  for (k = 0; k < 3; ++k) {
    if (k != 0 && offset[k] == offset[k - 1]) continue;
    if (!font->read(font->han_source, offset[k], k == 0 ? scratch : (uint8_t*)more, bytes))
      return 0;
    if (k != 0) OrRead(scratch, more, bytes);
  }
  return 1;
}
#endif

/* See han_core_internal.h: han_syllable_internal.h's rule, out of line, a
 * leaf that every caller shares. */
const uint8_t* const han_core_internal_jamo_sets = JamoSetTable;
static HAN_INLINE void SyllableGlyphs(uint32_t s, uint32_t index[3]) {
  han_core_internal_syllable_glyphs(s, index);
}
uint64_t han_core_internal_syllable(uint32_t s, uint32_t bytes) {
  uint32_t index[3];
  SyllableGlyphs(s, index);
  return (uint64_t)(index[2] * bytes) << 32 | (index[1] * bytes) << 16 | index[0] * bytes;
}

/* The placeholder's glyph, for a character without one of its own: U+FFFD's
 * from the pack, else the English font's '?'; and the pen's advance over the
 * character. Inlined into its one caller, which saves a frame on the deepest
 * path of the stack. */
static HAN_INLINE int Placeholder(const HanCoreFont* font, int rows, uint32_t c,
                                  const uint8_t* parts[3], uint8_t scratch[HAN_GLYPH_BYTES],
                                  int* advance) {
  int width;
  if (advance == 0) return 0; /* the character's own glyph was asked for */
  width = PackGlyph(font, rows, REPLACEMENT, parts);
  if (width == 0) width = EngGlyph(font, rows, PLACEHOLDER, parts, scratch);
  if (HAN_CORE_HAS_READ && width < 0) width = 0; /* the '?' could not be read */
  *advance = IsHangul(c) ? 16 : width != 0 ? width : 8;
  return width;
}

#if !HAN_CORE_SMALL
/* See han_core_internal_glyph_or_placeholder (han_core_internal.h), whose
 * inlined paths come here for everything else. The glyph of a syllable or a
 * compatibility jamo is composed from the Hangul font, an ASCII character's
 * taken from the English font, anything else's from the pack. Compatibility
 * jamo come from the pack when it has them: drawings made to stand alone,
 * where jamo glyphs are made to be combined. */
int han_core_internal_glyph(const HanCoreFont* font, int rows, uint32_t c, const uint8_t* parts[3],
                            uint8_t scratch[HAN_GLYPH_BYTES], int* advance) {
  const uint8_t* han = font->han;
  const uint32_t bytes = 2u * (uint32_t)rows; /* of a Hangul glyph */
  uint32_t o0 = 0, o1 = 0, o2 = 0; /* the byte offsets of the jamo glyphs in the Hangul font */
  int width = 0, composed = 0;
  Jamo jamo;
  if (c - SYLLABLE_FIRST <= SYLLABLE_LAST - SYLLABLE_FIRST) {
    const uint64_t at = han_core_internal_syllable(c - SYLLABLE_FIRST, bytes);
    o0 = (uint16_t)at;
    o1 = (uint32_t)at >> 16;
    o2 = (uint32_t)(at >> 32);
    composed = 1;
  } else if (c - ENG_FIRST_CODE <= ENG_LAST_CODE - ENG_FIRST_CODE) {
    width = EngGlyph(font, rows, c, parts, scratch);
    if (HAN_CORE_HAS_READ && width < 0) {
      /* A letter whose read failed keeps its cell, empty. The advance is the
       * rule measuring and drawing share, and it depends on the fonts given,
       * never on a read, which is known to fail only when drawing: so a letter
       * of an English font read through the accessor advances 8 whatever its
       * read gives, as a syllable advances 16 (a syllable's cell has room for
       * the placeholder, and shows it). */
      if (advance != 0) *advance = 8;
      return 0;
    }
  } else if ((width = PackGlyph(font, rows, c, parts)) == 0 && JamoOfCompatibilityJamo(c, &jamo)) {
    /* A jamo alone, in the set its rows give for no neighbour. */
    o0 = o1 = o2 =
        (uint32_t)(jamo.initial ? JamoIndex(HAN_CORE_INITIAL, InitialSet(0, 0), jamo.initial)
                   : jamo.vowel ? JamoIndex(HAN_CORE_VOWEL, VowelSet(0, 0), jamo.vowel)
                                : JamoIndex(HAN_CORE_FINAL, FinalSet(0), jamo.final)) *
        bytes;
    composed = 1;
  }
  if (composed && han != 0) {
    if (parts != 0) {
      parts[0] = han + o0;
      parts[1] = han + o1;
      parts[2] = han + o2;
    }
    width = 16;
  } else if (composed && READABLE(font, han_source) &&
             (parts == 0 || ReadHanGlyph(font, rows, o0, o1, o2, scratch))) {
    if (parts != 0) parts[0] = parts[1] = parts[2] = scratch;
    width = 16;
  }
  if (width == 0) return Placeholder(font, rows, c, parts, scratch, advance);
  if (advance != 0) *advance = width;
  return width;
}
#endif

#if HAN_CORE_SMALL
/* Built for size, JamoSetTable's rows as SyllableGlyphs reads them, packed
 * for a syllable: entry i holds, for vowel glyph number i + 1, its initial's
 * set without a final (row A, bits 0..2) and with one (row B, bits 3..5) and
 * its final's set (row E, bits 6..7); bit i of VOWEL_SETS_C tells the vowel's
 * set, 0 or 1, after initial glyph number i + 1 without a final (row C), and
 * bit i of VOWEL_SETS_D, 2 or 3, with one (row D). 21 bytes and two words for
 * the table's 106; the tests hold every syllable composed so to the
 * library's. */
static const uint8_t SyllableSets[21] = {
    0x28, 0xA8, 0x28, 0xA8, 0x68, 0xA8, 0x68, 0xA8, 0xF1, 0x3B, 0xBB,
    0x7B, 0xF1, 0xF2, 0x7C, 0xBC, 0x7C, 0xF2, 0xF1, 0x7B, 0x68,
};
#define VOWEL_SETS_C 0x3BFFEu
#define VOWEL_SETS_D 0x77FFEu
/* SyllableGlyphs with the packed sets: the row a set comes from chosen by a
 * shift rather than a branch. */
static HAN_INLINE void PackedSyllableGlyphs(uint32_t s, uint32_t index[3]) {
  const uint32_t l = (s * 14267u) >> 23; /* s / 588, exact below 11,172 */
  const uint32_t rest = s - l * 588u;
  const uint32_t v = (rest * 2341u) >> 16; /* rest / 28 */
  const uint32_t f = rest - v * 28u, final = f != 0;
  const uint32_t bv = (uint32_t)SyllableSets[v] >> (3 * final);
  index[0] = (bv & 7u) * INITIAL_GLYPHS + l;
  index[1] = VOWEL_GROUP_START +
             (((final ? VOWEL_SETS_D : VOWEL_SETS_C) >> l & 1u) + 2 * final) * VOWEL_GLYPHS + v;
  index[2] = final ? FINAL_GROUP_START - 1 + (bv >> 3 & 3u) * FINAL_GLYPHS + f : index[1];
}

/* ReadHanGlyph built for size: the jamo glyphs given by their indices in the
 * Hangul font, of `bytes` bytes each, read and ORed into `out`. */
HAN_NOINLINE static int ReadJamoGlyphs(const HanCoreFont* font, uint32_t bytes,
                                       const uint32_t at[3], uint8_t* out) {
  uint8_t more[HAN_GLYPH_BYTES];
  uint32_t i;
  int k;
  for (k = 0; k < 3; ++k) {
    if (k != 0 && at[k] == at[k - 1]) continue;
    if (!font->read(font->han_source, at[k] * bytes, k == 0 ? out : more, bytes)) return 0;
    if (k != 0)
      for (i = 0; i < bytes; ++i) out[i] = (uint8_t)(out[i] | more[i]);
  }
  return 1;
}

/* The glyph of `c` itself, without the placeholder: its width (16 or 8), or
 * 0. Its parts are set as han_core_internal_glyph sets them; where they are
 * read through the font's accessor, they are read into `out` (and parts point
 * there), or with `out` NULL not read at all. */
HAN_NOINLINE static int FindGlyph(const HanCoreFont* font, int rows, uint32_t c,
                                const uint8_t* parts[3], uint8_t* out) {
  const uint8_t* han = font->han;
  const uint32_t bytes = HAN_CORE_HAS_SHORT_ROWS ? 2u * (uint32_t)rows : (uint32_t)HAN_GLYPH_BYTES;
  uint32_t at[3];                             /* the jamo glyphs' indices in the Hangul font */
  int width;
  if (c - SYLLABLE_FIRST <= SYLLABLE_LAST - SYLLABLE_FIRST) {
    PackedSyllableGlyphs(c - SYLLABLE_FIRST, at);
  } else if (c - ENG_FIRST_CODE <= ENG_LAST_CODE - ENG_FIRST_CODE) {
    return EngGlyph(font, rows, c, out != 0 ? parts : 0, out);
  } else if ((width = PackGlyph(font, rows, c, parts)) != 0 || c - JAMO_FIRST > JAMO_LAST - JAMO_FIRST) {
    return width;
  } else {
    /* A jamo alone, in the set its rows give for no neighbour: a vowel, or a
     * consonant as JamoOfCompatibilityJamo reads it. */
    const unsigned glyph = c >= JAMO_VOWEL_FIRST ? 0 : CompatConsonantGlyph[c - JAMO_FIRST];
    at[0] = at[1] = at[2] =
        (uint32_t)(c >= JAMO_VOWEL_FIRST
                       ? JamoIndex(HAN_CORE_VOWEL, VowelSet(0, 0), c - JAMO_VOWEL_FIRST + 1)
                   : glyph & FINAL_ONLY ? JamoIndex(HAN_CORE_FINAL, FinalSet(0), glyph & ~FINAL_ONLY)
                                        : JamoIndex(HAN_CORE_INITIAL, InitialSet(0, 0), glyph));
  }
  if (han != 0) {
    parts[0] = han + at[0] * bytes;
    parts[1] = han + at[1] * bytes;
    parts[2] = han + at[2] * bytes;
    return 16;
  }
  if (!READABLE(font, han_source)) return 0;
  if (out != 0) {
    if (!ReadJamoGlyphs(font, bytes, at, out)) return 0;
    parts[0] = parts[1] = parts[2] = out;
  }
  return 16;
}

/* See han_core_internal.h. */
int han_core_internal_composed(const HanCoreFont* font, int rows, uint32_t c, uint8_t* out,
                               int* advance) {
  const uint8_t* parts[3];
  int width, i, step;
  if (!HAN_CORE_HAS_SHORT_ROWS) rows = GLYPH_ROWS; /* the only rows a font has */
  width = step = FindGlyph(font, rows, c, parts, out);
  if (HAN_CORE_HAS_READ && width < 0) {
    /* A letter whose read failed keeps its cell of 8, empty (see
     * han_core_internal_glyph). */
    width = 0;
    step = 8;
  } else if (width == 0 && advance != 0) {
    /* The placeholder (see Placeholder): U+FFFD's from the pack, else the
     * English font's '?', which is 8 wide or none. */
    if (HAN_CORE_HAS_PACKS) width = step = FindGlyph(font, rows, REPLACEMENT, parts, out);
    if (width == 0) {
      width = FindGlyph(font, rows, PLACEHOLDER, parts, out);
      step = 8;
    }
    if (HAN_CORE_HAS_READ && width < 0) width = 0; /* the '?' could not be read */
    if (IsHangul(c)) step = 16;
  }
  if (advance != 0) *advance = step;
  /* From the last byte back: out[i] comes from byte i or i / 2 of the parts,
   * and later steps read only bytes before i, so that a glyph read into `out`
   * itself is composed in place. */
  if (out != 0 && width != 0)
    for (i = 2 * rows - 1; i >= 0; --i)
      out[i] = width == 16 ? (uint8_t)(parts[0][i] | parts[1][i] | parts[2][i])
               : i & 1     ? 0
                           : parts[0][i >> 1];
  return width;
}
#endif

/* The glyph that han_core_internal_glyph gave as `parts`, of `width` pixels
 * and `rows` rows, into out[0 .. 2 * rows): each row its left byte then its
 * right one (0 for a glyph 8 wide). From the last byte back: out[i] comes from
 * byte i or i / 2 of the parts, and later steps read only bytes before i, so
 * a glyph read into `out` itself is composed in place. */
static HAN_INLINE void ComposeParts(const uint8_t* const parts[3], int width, int rows,
                                    uint8_t* out) {
  int i;
  for (i = 2 * rows - 1; i >= 0; --i)
    out[i] = width == 16 ? (uint8_t)(parts[0][i] | parts[1][i] | parts[2][i])
             : i & 1     ? 0
                         : parts[0][i >> 1];
}

int han_core_glyph(const HanCoreFont* font, uint32_t codepoint, uint8_t glyph[32]) {
  const uint8_t* parts[3] = {0, 0, 0};
  uint32_t scratch[HAN_GLYPH_BYTES / 4]; /* aligned for OrRead */
  int width, rows;
  if (font == 0 || glyph == 0) return 0;
  rows = han_core_internal_rows(font);
  if (rows == 0) return 0;
#ifndef __OPTIMIZE_SIZE__
  /* Built for speed, a syllable of a 16-row font in memory, the usual case,
   * is found inline and ORed whole; built for size, it takes the general
   * lookup and the loop below. */
  if (codepoint - SYLLABLE_FIRST <= SYLLABLE_LAST - SYLLABLE_FIRST && font->han != 0 &&
      rows == GLYPH_ROWS) {
    uint32_t index[3];
    SyllableGlyphs(codepoint - SYLLABLE_FIRST, index);
    OrGlyphs(glyph, font->han + index[0] * HAN_GLYPH_BYTES, font->han + index[1] * HAN_GLYPH_BYTES,
             font->han + index[2] * HAN_GLYPH_BYTES);
    return 16;
  }
#endif
#if HAN_CORE_SMALL
  /* Built for size, composed by the drawing's composer: straight into `glyph`
   * where nothing is read, else into the scratch, since a read that fails
   * leaves `glyph` as it was. Copied two bytes a step (a plain byte loop
   * would become a call of the C library's memcpy). */
  (void)parts;
  if (!HAN_CORE_HAS_READ) return han_core_internal_composed(font, rows, codepoint, glyph, 0);
  width = han_core_internal_composed(font, rows, codepoint, (uint8_t*)scratch, 0);
  for (rows = width != 0 ? 2 * rows : 0; (rows -= 2) >= 0;) {
    glyph[rows] = ((uint8_t*)scratch)[rows];
    glyph[rows + 1] = ((uint8_t*)scratch)[rows + 1];
  }
#else
  width = han_core_internal_glyph(font, rows, codepoint, parts, (uint8_t*)scratch, 0);
  if (width != 0) ComposeParts(parts, width, rows, glyph);
#endif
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

