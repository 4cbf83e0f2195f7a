/* Where a syllable's three jamo glyphs lie in a Hangul font: the 8x4x4 rule
 * for a syllable, written once, inline for the files that draw one without a
 * call (core/han_glyph.c, which also gives it out of line as
 * han_core_internal_syllable, and core/han_draw.c). */
#ifndef HAN_SYLLABLE_INTERNAL_H
#define HAN_SYLLABLE_INTERNAL_H

#include "han_core_internal.h"
#include "han_jamo_tables.h"

/* The set table (han_jamo_tables.h's JamoSetTable) as core/han_glyph.c keeps
 * it: read through this pointer, a firmware carries the table once. The rule
 * below reads HAN_SYLLABLE_SETS, this pointer unless the file including this
 * header names its own table (core/han_glyph.c: JamoSetTable itself). */
extern const uint8_t* const han_core_internal_jamo_sets;
#ifndef HAN_SYLLABLE_SETS
#define HAN_SYLLABLE_SETS han_core_internal_jamo_sets
#endif

/* The glyph numbers, counted in glyphs from the start of a Hangul font, of the
 * jamo glyphs of syllable `s` (counted from U+AC00, below 11,172): the
 * initial's, the vowel's and, in index[2], the final's or, without one, the
 * vowel's again; each in the set its neighbours choose. InitialSet's,
 * VowelSet's, FinalSet's and JamoIndex's rules (core/han_glyph.c), written out
 * for a syllable, which always has an initial and a vowel. */
static HAN_INLINE void han_core_internal_syllable_glyphs(uint32_t s, uint32_t index[3]) {
  /* s = (initial * 21 + vowel) * 28 + final, each counted from 0 here. The
   * quotients are multiplications and shifts: the M0 has no divide. */
  const uint32_t l = (s * 14267u) >> 23; /* s / 588, exact below 11,172 */
  const uint32_t rest = s - l * 588u;
  const uint32_t v = (rest * 2341u) >> 16; /* rest / 28 */
  const uint32_t f = rest - v * 28u;
  const int hasFinal = f != 0;
#define HAN_SET(row, n) \
  ((uint32_t)HAN_SYLLABLE_SETS[(uint32_t)(row) + 1 + (n)]) /* by glyph number n + 1 */
  index[0] = HAN_SET(hasFinal ? JAMO_ROW_B : JAMO_ROW_A, v) * INITIAL_GLYPHS + l;
  index[1] = VOWEL_GROUP_START + HAN_SET(hasFinal ? JAMO_ROW_D : JAMO_ROW_C, l) * VOWEL_GLYPHS + v;
  index[2] =
      hasFinal ? FINAL_GROUP_START - 1 + HAN_SET(JAMO_ROW_E, v) * FINAL_GLYPHS + f : index[1];
#undef HAN_SET
}

#endif /* HAN_SYLLABLE_INTERNAL_H */
