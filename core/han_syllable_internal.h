/* Where a syllable's three jamo glyphs lie in a Hangul font: the 8x4x4 rule
 * for a syllable, written once, inline for the files that draw one without a
 * call (core/han_glyph.c, which also gives it out of line as
 * han_core_internal_syllable, and core/han_draw.c). */
#ifndef HAN_SYLLABLE_INTERNAL_H
#define HAN_SYLLABLE_INTERNAL_H

#include "han_core_internal.h"
#include "han_jamo_tables.h"

/* The set table (han_jamo_tables.h's JamoSetTable) as core/han_glyph.c keeps
 * it: read through this pointer, a firmware carries the table once. */
extern const uint8_t* const han_core_internal_jamo_sets;

/* The glyph numbers, counted in glyphs from the start of a Hangul font, of the
 * jamo glyphs of syllable `s` (counted from U+AC00, below 11,172): the
 * initial's, the vowel's and, in index[2], the final's or, without one, the
 * vowel's again; each in the set its neighbours choose, from `sets`
 * (JamoSetTable). InitialSet's, VowelSet's and FinalSet's rules and
 * JamoIndex's (core/han_glyph.c), written out for a syllable, which always has
 * an initial and a vowel. */
static HAN_INLINE void han_core_internal_syllable_glyphs(uint32_t s, const uint8_t* sets,
                                                         uint32_t index[3]) {
  /* s = (initial * 21 + vowel) * 28 + final, each counted from 0 here. The
   * quotients are multiplications and shifts: the M0 has no divide. */
  const uint32_t l = (s * 14267u) >> 23; /* s / 588, exact below 11,172 */
  const uint32_t rest = s - l * 588u;
  const uint32_t v = (rest * 2341u) >> 16; /* rest / 28 */
  const uint32_t f = rest - v * 28u;
  const uint8_t* set = sets + 1; /* by glyph number n + 1 */
  if (f != 0) {
    index[0] = set[(uint32_t)JAMO_ROW_B + v] * (uint32_t)INITIAL_GLYPHS + l;
    index[1] = VOWEL_GROUP_START + set[(uint32_t)JAMO_ROW_D + l] * (uint32_t)VOWEL_GLYPHS + v;
    index[2] = FINAL_GROUP_START - 1 + set[(uint32_t)JAMO_ROW_E + v] * (uint32_t)FINAL_GLYPHS + f;
  } else {
    index[0] = set[(uint32_t)JAMO_ROW_A + v] * (uint32_t)INITIAL_GLYPHS + l;
    index[1] = VOWEL_GROUP_START + set[(uint32_t)JAMO_ROW_C + l] * (uint32_t)VOWEL_GLYPHS + v;
    index[2] = index[1];
  }
}

#endif /* HAN_SYLLABLE_INTERNAL_H */
