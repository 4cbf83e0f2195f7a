/* What the core's files share and no user sees: the fonts' layout, the
 * helpers every file inlines, and the calls from one file into another (named
 * han_core_internal_*). The rules these follow are the core's opening comment's
 * (core/han_glyph.c): freestanding C99, no heap, no C library call, no
 * writable static data, no division, no switch. */
#ifndef HAN_CORE_INTERNAL_H
#define HAN_CORE_INTERNAL_H

#include "hanbitmap_core.h"

/* ------------------------------------------------------------------------ */
/* Font file layout                                                          */
/* ------------------------------------------------------------------------ */
/* Han.Fnt: initials (8 sets of 19), vowels (4 of 21), finals (4 of 27), one
 * group after the other; within a group set after set, within a set glyph
 * number 1 first. Eng.Fnt: codes 32..127, 16 bytes (rows) each. */

enum {
  GLYPH_ROWS = 16,
  HAN_GLYPH_BYTES = 32, /* 16 rows of 2 bytes */
  INITIAL_GLYPHS = 19,
  VOWEL_GLYPHS = 21,
  FINAL_GLYPHS = 27,
  VOWEL_GROUP_START = 8 * INITIAL_GLYPHS,                   /* 152, counted in glyphs */
  FINAL_GROUP_START = VOWEL_GROUP_START + 4 * VOWEL_GLYPHS, /* 236 */
  ENG_FIRST_CODE = 32,
  ENG_LAST_CODE = 127,
  ENG_GLYPH_BYTES = 16,
  PLACEHOLDER = '?' /* what a code point without a glyph draws */
};

/* ------------------------------------------------------------------------ */
/* What a build carries                                                      */
/* ------------------------------------------------------------------------ */
/* A firmware that does without a feature leaves it out by defining, when
 * compiling the core, HAN_CORE_NO_READ (fonts only through the han/eng
 * pointers: a font with a read function alone has no glyphs), HAN_CORE_NO_PACKS
 * (a font's pack is not looked at), HAN_CORE_NO_2X (HAN_CORE_SCALE_2X draws
 * at 1x) or HAN_CORE_ONLY_16_ROWS (a font of fewer rows draws nothing). The
 * default carries everything. HAN_CORE_NO_INLINE_PATHS draws the same with less
 * code and more time: the drawing's loop calls the general reader and glyph
 * lookup for every character instead of carrying their fast paths inline.
 *
 * HAN_CORE_SIZE_FIRST builds the smallest core instead of the fastest: the
 * same calls, pixels and rules, but every glyph found and composed by one
 * composer (han_core_internal_composed) and drawn by one general path
 * (core/han_draw_small_internal.h: a pixel at a time, in each format
 * HAN_CORE_FORMATS keeps), none of the fast paths, and
 * HAN_CORE_NO_INLINE_PATHS. For a firmware short of flash that
 * draws a screen now and then; the NO_ options above leave out still more. */
#ifdef HAN_CORE_SIZE_FIRST
#define HAN_CORE_SMALL 1
#ifndef HAN_CORE_NO_INLINE_PATHS
#define HAN_CORE_NO_INLINE_PATHS
#endif
#ifndef HAN_CORE_NO_VECTORS
#define HAN_CORE_NO_VECTORS
#endif
#else
#define HAN_CORE_SMALL 0
#endif
#ifdef HAN_CORE_NO_READ
#define HAN_CORE_HAS_READ 0
#else
#define HAN_CORE_HAS_READ 1
#endif
#ifdef HAN_CORE_NO_PACKS
#define HAN_CORE_HAS_PACKS 0
#else
#define HAN_CORE_HAS_PACKS 1
#endif
#ifdef HAN_CORE_NO_2X
#define HAN_CORE_HAS_2X 0
#else
#define HAN_CORE_HAS_2X 1
#endif
#ifdef HAN_CORE_ONLY_16_ROWS
#define HAN_CORE_HAS_SHORT_ROWS 0
#else
#define HAN_CORE_HAS_SHORT_ROWS 1
#endif

/* ------------------------------------------------------------------------ */
/* Unicode                                                                   */
/* ------------------------------------------------------------------------ */

#define SYLLABLE_FIRST 0xAC00u   /* 가 */
#define SYLLABLE_LAST 0xD7A3u    /* 힣 */
#define JAMO_FIRST 0x3131u       /* ㄱ, the first compatibility consonant */
#define JAMO_VOWEL_FIRST 0x314Fu /* ㅏ */
#define JAMO_LAST 0x3163u        /* ㅣ */
#define REPLACEMENT 0xFFFDu      /* a malformed UTF-8 sequence */
#define BYTE_ORDER_MARK 0xFEFFu
#define FINAL_ONLY 0x80u /* flag in CompatConsonantGlyph */

/* What han_core_internal_next gives for a line break: no code point. */
#define LINE_BREAK 0xFFFFFFFFu

/* Keeps a function out of line where the compiler knows how. */
#if defined(__GNUC__) || defined(__clang__)
#define HAN_NOINLINE __attribute__((noinline))
#else
#define HAN_NOINLINE
#endif

/* Inlined even where the compiler optimises for size: small helpers of the
 * glyph path, whose calls would cost more stack than their code. */
#if defined(__GNUC__) || defined(__clang__)
#define HAN_INLINE inline __attribute__((always_inline))
#else
#define HAN_INLINE inline
#endif

/* The largest int, from <stdint.h> and the usual two's complement alone. */
#define HAN_INT_MAX ((int)(~0u >> 1))

/* pen + step without overflow: a pen that would pass the largest int stays
 * there, far beyond any surface. */
static HAN_INLINE int AdvancePen(int pen, int step) {
  return pen > HAN_INT_MAX - step ? HAN_INT_MAX : pen + step;
}

/* True for the code points drawn 16 pixels wide. */
static HAN_INLINE int IsHangul(uint32_t c) {
  return (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) || (c >= JAMO_FIRST && c <= JAMO_LAST);
}

/* The pen's advance for a code point: depends on the code point alone, so
 * that text can be measured without a font. */
static HAN_INLINE int CellWidth(uint32_t c) { return IsHangul(c) ? 16 : 8; }

/* `restrict` where the language has it: C99 does, C++ does not (compilers
 * give it as __restrict). */
#if defined(__cplusplus) && (defined(__GNUC__) || defined(__clang__))
#define HAN_RESTRICT __restrict
#elif defined(__cplusplus)
#define HAN_RESTRICT
#else
#define HAN_RESTRICT restrict
#endif

/* out = a | b | c, 32 bytes. `restrict` tells the compiler that the glyph
 * being written is none of the font's bytes, so it may OR whole vectors. */
static HAN_INLINE void OrGlyphs(uint8_t* HAN_RESTRICT out, const uint8_t* HAN_RESTRICT a,
                                const uint8_t* HAN_RESTRICT b, const uint8_t* HAN_RESTRICT c) {
  int i;
  for (i = 0; i < HAN_GLYPH_BYTES; ++i) out[i] = (uint8_t)(a[i] | b[i] | c[i]);
}

/* ------------------------------------------------------------------------ */
/* From one file to another                                                  */
/* ------------------------------------------------------------------------ */

/* The cell height of `font` in rows, 1..16 (0 in the struct means 16), or 0
 * when it gives another: such a font draws nothing. */
static HAN_INLINE int han_core_internal_rows(const HanCoreFont* font) {
  if (!HAN_CORE_HAS_SHORT_ROWS) return font->rows == 0 || font->rows == GLYPH_ROWS ? GLYPH_ROWS : 0;
  return font->rows == 0 ? GLYPH_ROWS : font->rows > 0 && font->rows <= GLYPH_ROWS ? font->rows : 0;
}

/* The byte offsets in a Hangul font of `bytes` bytes a glyph (at most 32) of
 * the jamo glyphs of syllable `s` (counted from U+AC00, below 11,172), each in
 * the set its neighbours choose (core/han_glyph.c): the initial's in bits
 * 0..15, the vowel's in bits 16..31, and in bits 32..47 the final's or,
 * without one, the vowel's again. Returned in registers, so that no caller
 * keeps them in memory. */
uint64_t han_core_internal_syllable(uint32_t s, uint32_t bytes);

/* han_core_internal_glyph_or_placeholder for every character (core/han_glyph.c). */
int han_core_internal_glyph(const HanCoreFont* font, int rows, uint32_t c, const uint8_t* parts[3],
                            uint8_t scratch[HAN_GLYPH_BYTES], int* advance);

/* The glyph drawn for `c` in the fonts of `rows` rows, and the pen's advance
 * over it: its own glyph, or the placeholder (U+FFFD's glyph from the pack,
 * else the English font's '?'), or none (width 0). A Hangul glyph is the OR of
 * parts[0..2], each `rows` rows of 2 bytes (a missing jamo repeats one that is
 * there, which ORs to the same); an English glyph is parts[0], `rows` rows of
 * 1 byte; a pack glyph is either, by its width, in all three. Glyphs read
 * through the font's accessor are composed into `scratch`. Returns the glyph's
 * width, 16 or 8, or 0. A syllable or compatibility jamo always advances 16
 * pixels, any other character by its own glyph's width, or the placeholder's,
 * or 8. With `parts` NULL only the advance is found; with `advance` NULL the
 * code point's own glyph, without the placeholder.
 *
 * Inlined into the drawing's loop: a syllable or an ASCII character from fonts
 * in memory, the characters of nearly every text, takes no call. */
#if HAN_CORE_SMALL
/* Built for size: the glyph that han_core_internal_glyph_or_placeholder
 * finds, composed into out[0 .. 2 * rows) (each row its left byte then its
 * right one, 0 for a glyph 8 wide) where `out` is not NULL, which also lets
 * it read through the font's accessor into `out`; with `out` NULL only the
 * width and the advance are found (core/han_glyph.c). The drawing, the
 * measuring and han_core_glyph share this one composer. */
int han_core_internal_composed(const HanCoreFont* font, int rows, uint32_t c, uint8_t* out,
                               int* advance);
static HAN_INLINE int han_core_internal_glyph_or_placeholder(const HanCoreFont* font, int rows,
                                                             uint32_t c, const uint8_t* parts[3],
                                                             uint8_t scratch[HAN_GLYPH_BYTES],
                                                             int* advance) {
  return han_core_internal_composed(font, rows, c, parts != 0 ? scratch : 0, advance);
}
#elif defined(HAN_CORE_NO_INLINE_PATHS)
static HAN_INLINE int han_core_internal_glyph_or_placeholder(const HanCoreFont* font, int rows,
                                                             uint32_t c, const uint8_t* parts[3],
                                                             uint8_t scratch[HAN_GLYPH_BYTES],
                                                             int* advance) {
  return han_core_internal_glyph(font, rows, c, parts, scratch, advance);
}
#else
static HAN_INLINE int han_core_internal_glyph_or_placeholder(const HanCoreFont* font, int rows,
                                                             uint32_t c, const uint8_t* parts[3],
                                                             uint8_t scratch[HAN_GLYPH_BYTES],
                                                             int* advance) {
  if (c - SYLLABLE_FIRST <= SYLLABLE_LAST - SYLLABLE_FIRST && font->han != 0 && parts != 0) {
    const uint64_t at = han_core_internal_syllable(c - SYLLABLE_FIRST, 2u * (uint32_t)rows);
    parts[0] = font->han + (uint16_t)at;
    parts[1] = font->han + ((uint32_t)at >> 16);
    parts[2] = font->han + (uint32_t)(at >> 32);
    if (advance != 0) *advance = 16;
    return 16;
  }
  if (c - ENG_FIRST_CODE <= ENG_LAST_CODE - ENG_FIRST_CODE && font->eng != 0 && parts != 0) {
    parts[0] = font->eng + (c - ENG_FIRST_CODE) * (uint32_t)rows;
    if (advance != 0) *advance = 8;
    return 8;
  }
  return han_core_internal_glyph(font, rows, c, parts, scratch, advance);
}
#endif

/* han_core_internal_next without its inline paths, for any character
 * (core/han_utf8.c): what the inline function calls for the rest, and what
 * the measuring calls use, where one copy matters more than speed. */
uint32_t han_core_internal_next_any(const uint8_t** text);

/* Reads the next character of a text that ends in a 0 byte, *text not at its
 * end, and moves *text past it: the code point it draws as, after the control
 * rule (a blank cell is the English font's space, as the library draws it), or
 * LINE_BREAK. A text's first character goes through han_core_internal_skip_bom
 * first. Malformed UTF-8 gives REPLACEMENT, as han_core_utf8_next reads it.
 *
 * Inlined into the drawing's loop: printable ASCII and a well-formed sequence
 * of three bytes (every Hangul syllable and jamo), the characters of nearly
 * every text, take no call. A three-byte sequence is well-formed when both
 * bytes after its lead are continuation bytes, the second's range narrowed
 * after E0 (overlong) and ED (surrogates); its value is at least U+0800, so
 * never a control, and a byte-order mark past the start is a character. */
#ifdef HAN_CORE_NO_INLINE_PATHS
static HAN_INLINE uint32_t han_core_internal_next(const uint8_t** text) {
  return han_core_internal_next_any(text);
}
#else
static HAN_INLINE uint32_t han_core_internal_next(const uint8_t** text) {
  const uint8_t* p = *text;
  const uint32_t b0 = p[0];
  if (b0 - 32u < 96u) {
    *text = p + 1;
    return b0;
  }
  if ((b0 & 0xF0u) == 0xE0u) {
    const uint32_t b1 = p[1] - 0x80u; /* 0..0x3F for a continuation byte */
    if (b1 < 0x40u && (b0 == 0xE0u ? b1 >= 0x20u : b0 != 0xEDu || b1 < 0x20u)) {
      const uint32_t b2 = p[2] - 0x80u; /* read only when p[1] was no terminating 0 */
      if (b2 < 0x40u) {
        *text = p + 3;
        return (b0 & 0x0Fu) << 12 | b1 << 6 | b2;
      }
    }
  }
  return han_core_internal_next_any(text);
}
#endif

/* A text without the byte-order mark it may start with. */
#if HAN_CORE_SMALL
const uint8_t* han_core_internal_skip_bom_any(const uint8_t* text);
static HAN_INLINE const uint8_t* han_core_internal_skip_bom(const uint8_t* text) {
  return han_core_internal_skip_bom_any(text);
}
#else
static HAN_INLINE const uint8_t* han_core_internal_skip_bom(const uint8_t* text) {
  return text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF ? text + 3 : text;
}
#endif

#endif /* HAN_CORE_INTERNAL_H */
