/* The embedded core: glyphs composed from the fonts as stored, drawn into raw
 * pixel buffers.
 *
 * Freestanding C99: no heap, no C library call, no writable static data (the
 * few tables are constants, which stay in flash), no division (a Cortex-M0
 * has no divide instruction, and the compiler would pull in its runtime's
 * division routine), no switch (its Cortex-M0 jump table calls a runtime
 * helper too). Everything a call needs lives in its arguments and on its
 * stack, so every call is reentrant.
 *
 * A glyph is never copied into a buffer on its way to the surface: drawing
 * takes the up to three jamo glyphs of a syllable straight from the font and
 * ORs each row together as it goes. */
#include "han_jamo_tables.h"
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
  VOWEL_GROUP_OFFSET = 8 * INITIAL_GLYPHS * HAN_GLYPH_BYTES,                    /* 4864 */
  FINAL_GROUP_OFFSET = VOWEL_GROUP_OFFSET + 4 * VOWEL_GLYPHS * HAN_GLYPH_BYTES, /* 7552 */
  ENG_FIRST_CODE = 32,
  ENG_LAST_CODE = 127,
  ENG_GLYPH_BYTES = 16,
  PLACEHOLDER = '?' /* what a code point without a glyph draws */
};

/* ------------------------------------------------------------------------ */
/* Unicode Hangul                                                            */
/* ------------------------------------------------------------------------ */

#define SYLLABLE_FIRST 0xAC00u   /* 가 */
#define SYLLABLE_LAST 0xD7A3u    /* 힣 */
#define JAMO_FIRST 0x3131u       /* ㄱ, the first compatibility consonant */
#define JAMO_VOWEL_FIRST 0x314Fu /* ㅏ */
#define JAMO_LAST 0x3163u        /* ㅣ */
#define REPLACEMENT 0xFFFDu      /* a malformed UTF-8 sequence */
#define BYTE_ORDER_MARK 0xFEFFu
#define FINAL_ONLY 0x80u         /* flag in CompatConsonantGlyph */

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

/* How each format stores a pixel of colour 0xRRGGBB: bytes a pixel (0 for the
 * mono formats), then for red, green and blue the low bits it drops and where
 * the rest goes in the pixel (byte 0 lowest), then the FORMAT_ flags. A table,
 * not a switch: a Cortex-M0 switch table calls a runtime helper. */
enum { FORMAT_ALPHA = 1, FORMAT_SWAP = 2 }; /* A = 0xFF; 16-bit big-endian */
typedef struct FormatInfo {
  uint8_t bytes, redLoss, redShift, greenLoss, greenShift, blueLoss, blueShift, flags;
} FormatInfo;
static const FormatInfo Formats[HAN_RGBA8888 + 1] = {
    {0, 0, 0, 0, 0, 0, 0, 0},             /* HAN_MONO_HLSB */
    {0, 0, 0, 0, 0, 0, 0, 0},             /* HAN_MONO_VLSB */
    {1, 8, 0, 8, 0, 0, 0, 0},             /* HAN_GS8: blue, the low byte */
    {2, 3, 11, 2, 5, 3, 0, 0},            /* HAN_RGB565 */
    {2, 3, 11, 2, 5, 3, 0, FORMAT_SWAP},  /* HAN_RGB565_BE */
    {3, 0, 0, 0, 8, 0, 16, 0},            /* HAN_RGB888 */
    {4, 0, 16, 0, 8, 0, 0, FORMAT_ALPHA}, /* HAN_BGRA8888 */
    {4, 0, 0, 0, 8, 0, 16, FORMAT_ALPHA}, /* HAN_RGBA8888 */
};

/* True for the code points drawn 16 pixels wide. */
static int IsHangul(uint32_t c) {
  return (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) || (c >= JAMO_FIRST && c <= JAMO_LAST);
}

/* The pen's advance for a code point: depends on the code point alone, so
 * that text can be measured without a font. */
static int CellWidth(uint32_t c) { return IsHangul(c) ? 16 : 8; }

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
static int AdvancePen(int pen, int step) {
  return pen > HAN_INT_MAX - step ? HAN_INT_MAX : pen + step;
}

/* ------------------------------------------------------------------------ */
/* The rule book                                                             */
/* ------------------------------------------------------------------------ */
/* Written once, as inline functions for the drawing below and exported for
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
static HAN_INLINE int JamoOfCodepoint(uint32_t c, Jamo* jamo) {
  jamo->initial = jamo->vowel = jamo->final = 0;
  if (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) {
    /* s = (initial * 21 + vowel) * 28 + final, all counted from 0. The
     * quotients are multiplications and shifts, exact for s < 11,172. */
    const uint32_t s = c - SYLLABLE_FIRST;
    const uint32_t l = (s * 14267u) >> 23; /* s / 588 */
    const uint32_t rest = s - l * 588u;
    const uint32_t v = (rest * 2341u) >> 16; /* rest / 28 */
    jamo->initial = l + 1;
    jamo->vowel = v + 1;
    jamo->final = rest - v * 28u;
    return 1;
  }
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

/* Where the glyph of code point `c` lies in the fonts. A Hangul glyph is the
 * OR of parts[0..2], each 16 rows of 2 bytes (a missing jamo repeats one that
 * is there, which ORs to the same); an English glyph is parts[0], 16 rows of
 * 1 byte. Returns the glyph's width, 16 or 8, or 0 when the fonts have none. */
static inline int FindGlyph(const HanCoreFont* font, uint32_t c, const uint8_t* parts[3]) {
  Jamo jamo;
  const uint8_t* last = font->han; /* replaced: every code point here has a jamo */
  int hasFinal;
  if (!(c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) && c >= ENG_FIRST_CODE && c <= ENG_LAST_CODE) {
    if (font->eng == 0) return 0;
    parts[0] = font->eng + (c - ENG_FIRST_CODE) * ENG_GLYPH_BYTES;
    return 8;
  }
  if (!JamoOfCodepoint(c, &jamo) || font->han == 0) return 0;
  /* Each jamo in the variant set its neighbours choose. Every code point here
   * has at least one jamo; a missing one repeats the last found, which ORs to
   * the same. */
  hasFinal = jamo.final != 0;
  if (hasFinal)
    last = parts[2] = font->han + JamoIndex(HAN_CORE_FINAL, FinalSet(jamo.vowel), jamo.final) *
                                      HAN_GLYPH_BYTES;
  if (jamo.vowel)
    last = parts[1] = font->han + JamoIndex(HAN_CORE_VOWEL, VowelSet(jamo.initial, hasFinal),
                                            jamo.vowel) *
                                      HAN_GLYPH_BYTES;
  if (jamo.initial)
    last = parts[0] = font->han + JamoIndex(HAN_CORE_INITIAL, InitialSet(jamo.vowel, hasFinal),
                                            jamo.initial) *
                                      HAN_GLYPH_BYTES;
  if (!jamo.final) parts[2] = last;
  if (!jamo.vowel) parts[1] = last;
  if (!jamo.initial) parts[0] = last;
  return 16;
}

/* out = a | b | c, 32 bytes. `restrict` tells the compiler that the glyph
 * being written is none of the font's bytes, so it may OR whole vectors. */
static void OrGlyphs(uint8_t* restrict out, const uint8_t* restrict a, const uint8_t* restrict b,
                     const uint8_t* restrict c) {
  int i;
  for (i = 0; i < HAN_GLYPH_BYTES; ++i) out[i] = (uint8_t)(a[i] | b[i] | c[i]);
}

int han_core_glyph(const HanCoreFont* font, uint32_t codepoint, uint8_t glyph[32]) {
  const uint8_t* parts[3] = {0, 0, 0};
  int width, i;
  if (font == 0 || glyph == 0) return 0;
  width = FindGlyph(font, codepoint, parts);
  if (width == 16) {
    OrGlyphs(glyph, parts[0], parts[1], parts[2]);
  } else if (width == 8) {
    for (i = 0; i < GLYPH_ROWS; ++i) {
      glyph[2 * i] = parts[0][i];
      glyph[2 * i + 1] = 0;
    }
  }
  return width;
}

/* ------------------------------------------------------------------------ */
/* UTF-8                                                                     */
/* ------------------------------------------------------------------------ */

/* Reads the character at `p`, of which `n` bytes may be read (any large
 * number for text that ends in a 0 byte: a 0 stops every sequence). Sets *c
 * and returns the bytes taken, at least 1; n must be at least 1. A malformed
 * sequence gives REPLACEMENT and takes the longest start of a well-formed
 * sequence that breaks off, so that decoding resumes at the byte that broke
 * it. Overlong forms, surrogates and values past U+10FFFF are malformed. */
static inline int DecodeUtf8(const uint8_t* p, size_t n, uint32_t* c) {
  const uint8_t b0 = p[0];
  uint32_t value;
  int extra, taken;
  uint8_t low = 0x80, high = 0xBF; /* the second byte's range, narrowed where the
                                      lead byte alone would allow an invalid value */
  if (b0 < 0x80) {
    *c = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    value = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    value = b0 & 0x0Fu;
    if (b0 == 0xE0) low = 0xA0;  /* overlong */
    if (b0 == 0xED) high = 0x9F; /* surrogates */
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    value = b0 & 0x07u;
    if (b0 == 0xF0) low = 0x90;  /* overlong */
    if (b0 == 0xF4) high = 0x8F; /* past U+10FFFF */
  } else {
    *c = REPLACEMENT; /* a continuation byte, C0, C1 or F5..FF */
    return 1;
  }
  for (taken = 1; extra > 0; --extra, ++taken) {
    uint8_t b;
    if ((size_t)taken >= n) break;
    b = p[taken]; /* a terminating 0 fails the test and stops here */
    if (b < low || b > high) break;
    value = value << 6 | (b & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  *c = extra == 0 ? value : REPLACEMENT;
  return taken;
}

/* What a code point draws: an enum HanCoreControl. Ordinary characters, by far
 * the most frequent, take one test of each kind. */
static HAN_INLINE int ControlOf(uint32_t c) {
  if (c >= 32) return c == BYTE_ORDER_MARK ? HAN_CORE_BYTE_ORDER_MARK : HAN_CORE_CHARACTER;
  if (c == '\n') return HAN_CORE_LINE_BREAK;
  return c == '\r' ? HAN_CORE_RETURN : HAN_CORE_BLANK;
}

/* The control rule applied to the character `c` just read from a text, with
 * `next` the text after it: what it draws, as a code point (a blank cell is
 * the English font's space, as the library draws it), or LINE_BREAK; *next is
 * moved past a line feed that a \r pairs with. A text's first character is
 * seen by SkipByteOrderMark, not here. */
#define LINE_BREAK 0xFFFFFFFFu
static HAN_INLINE uint32_t Drawn(uint32_t c, const uint8_t** next) {
  const int kind = ControlOf(c);
  if (kind == HAN_CORE_CHARACTER || kind == HAN_CORE_BYTE_ORDER_MARK) return c;
  if (kind == HAN_CORE_LINE_BREAK) return LINE_BREAK;
  if (kind == HAN_CORE_RETURN && **next == '\n') {
    ++*next;
    return LINE_BREAK;
  }
  return ' ';
}

/* A text without the byte-order mark it may start with. */
static HAN_INLINE const uint8_t* SkipByteOrderMark(const uint8_t* text) {
  return text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF ? text + 3 : text;
}

/* ------------------------------------------------------------------------ */
/* Drawing                                                                   */
/* ------------------------------------------------------------------------ */

/* The bytes of one pixel of colour 0xRRGGBB in `format`, first byte lowest;
 * for the mono formats 1 for a non-zero colour, else 0. */
static uint32_t PixelOf(HanPixelFormat format, uint32_t rgb) {
  const FormatInfo* f;
  uint32_t pixel;
  if ((unsigned)format > HAN_RGBA8888) return 0; /* not drawn on; see SurfaceUsable */
  f = &Formats[format];
  if (f->bytes == 0) return (rgb & 0xFFFFFFu) != 0;
  pixel = ((rgb >> 16 & 0xFFu) >> f->redLoss) << f->redShift |
          ((rgb >> 8 & 0xFFu) >> f->greenLoss) << f->greenShift |
          ((rgb & 0xFFu) >> f->blueLoss) << f->blueShift;
  if (f->flags & FORMAT_SWAP) pixel = pixel >> 8 | (pixel & 0xFFu) << 8;
  if (f->flags & FORMAT_ALPHA) pixel |= 0xFF000000u;
  return pixel;
}

/* True when the surface can be drawn on: a known format, pixels, a positive
 * size and rows long enough for its width. */
static int SurfaceUsable(const HanSurface* s) {
  uint32_t rowBytes;
  if (s->pixels == 0 || s->width <= 0 || s->height <= 0 || (unsigned)s->format > HAN_RGBA8888)
    return 0;
  if (s->width > (HAN_INT_MAX >> 2)) return 0; /* keeps rowBytes below from overflowing */
  if (s->format == HAN_MONO_HLSB)
    rowBytes = ((uint32_t)s->width + 7) >> 3;
  else if (s->format == HAN_MONO_VLSB)
    rowBytes = (uint32_t)s->width;
  else
    rowBytes = (uint32_t)s->width * Formats[s->format].bytes;
  return s->stride > 0 && (uint32_t)s->stride >= rowBytes;
}

/* Built for speed, the four-byte formats, the usual screens, get a glyph
 * function of their own that writes whole rows without a branch on a pixel;
 * built for size (-Os, as for a microcontroller), they take the general row,
 * which keeps both the code and the stack smaller. */
#ifdef __OPTIMIZE_SIZE__
#define HAN_WORD_ROWS 0
#else
#define HAN_WORD_ROWS 1
#endif

/* On little-endian targets with vector registers (SSE2, NEON, wasm SIMD) and
 * compilers with GNU vector extensions, the four-byte formats are written four
 * pixels at once, from quads of pixels made once a call (512 bytes of stack);
 * elsewhere, and where HAN_CORE_NO_VECTORS asks for it (the tests build it
 * too), by the plain twin. */
#if HAN_WORD_ROWS && defined(__GNUC__) && defined(__BYTE_ORDER__) &&           \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ &&                               \
    (defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)) && \
    !defined(HAN_CORE_NO_VECTORS)
#define HAN_WORD_VECTORS 1
typedef uint32_t HanWords __attribute__((vector_size(16)));
#else
#define HAN_WORD_VECTORS 0
#endif

/* One call's drawing: where, with what, and the glyph under way. */
typedef struct GlyphJob {
  const HanSurface* surface; /* 0 when it cannot be drawn on: measure only */
  const uint8_t* parts[3];   /* the glyph, as FindGlyph gives it */
  uint32_t ink, background;  /* pixels as PixelOf gives them */
  int opaque;
  int columns; /* pixels of each row of the glyph inside the surface */
#if HAN_WORD_VECTORS
  HanWords quads[16]; /* four pixels for each four ink bits (bit 3 leftmost), opaque */
  HanWords masks[16]; /* the same with all ones for ink and zeros elsewhere */
#endif
} GlyphJob;

/* Row r of a glyph of `width` pixels (see FindGlyph), the leftmost pixel in
 * bit 15. */
static inline unsigned RowBits(const uint8_t* const* parts, int width, int r) {
  if (width == 8) return (unsigned)parts[0][r] << 8;
  return (unsigned)(parts[0][2 * r] | parts[1][2 * r] | parts[2][2 * r]) << 8 |
         (parts[0][2 * r + 1] | parts[1][2 * r + 1] | parts[2][2 * r + 1]);
}

/* The row functions draw `job->columns` pixels of one glyph row from (px, py)
 * rightwards; `bits` holds them from bit 15 down, 1 for ink. They are kept out
 * of line, leaves with few locals, so that the text loop and the pixel loop do
 * not share one frame: the stack stays small. */

/* A row onto a surface of whole bytes a pixel. */
HAN_NOINLINE static void DrawBytesRow(const GlyphJob* job, int px, int py, unsigned bits) {
  const HanSurface* s = job->surface;
  const int bpp = Formats[s->format].bytes;
  uint8_t* d = s->pixels + (ptrdiff_t)py * s->stride + (ptrdiff_t)px * bpp;
  int n;
  for (n = job->columns; n > 0; --n, bits <<= 1, d += bpp) {
    const int ink = (bits & 0x8000u) != 0;
    uint32_t v;
    if (!ink && !job->opaque) continue;
    v = ink ? job->ink : job->background;
    /* Byte by byte, lowest first: no alignment needed, and compilers merge
     * the stores where the target allows. */
    d[0] = (uint8_t)v;
    if (bpp >= 2) d[1] = (uint8_t)(v >> 8);
    if (bpp >= 3) d[2] = (uint8_t)(v >> 16);
    if (bpp == 4) d[3] = (uint8_t)(v >> 24);
  }
}

#if HAN_WORD_ROWS
/* Where the ink falls follows the glyph, nothing a branch predictor could
 * learn, so every pixel of a row is written: the ink where its bit is set,
 * else the background (opaque) or what was there (transparent). The vector
 * form writes four pixels at once, the plain twin one at a time; both give
 * the same bytes. */
#if HAN_WORD_VECTORS
/* Makes the job's quads and masks from its ink and background. */
static void MakeQuads(GlyphJob* job) {
  int n, k;
  for (n = 0; n < 16; ++n) {
    for (k = 0; k < 4; ++k) {
      const int set = n >> (3 - k) & 1;
      job->quads[n][k] = set ? job->ink : job->background;
      job->masks[n][k] = set ? ~0u : 0u;
    }
  }
}

/* `n` pixels from `d` on (n a multiple of 4), their ink bits from bit 15 of
 * `bits` down. The values it needs are copied out of the job first: the
 * stores may alias anything, and would make the compiler read them again. */
static inline void PutWords(uint8_t* d, unsigned bits, int n, const GlyphJob* job) {
  const HanWords* quads = job->quads;
  int i;
  if (job->opaque) {
    for (i = 0; i < n; i += 4, bits <<= 4)
      __builtin_memcpy(d + 4 * i, &quads[bits >> 12 & 15u], 16);
  } else {
    const HanWords* masks = job->masks;
    const HanWords ink = quads[15]; /* all four pixels ink */
    for (i = 0; i < n; i += 4, bits <<= 4) {
      HanWords v;
      __builtin_memcpy(&v, d + 4 * i, 16);
      v ^= (v ^ ink) & masks[bits >> 12 & 15u];
      __builtin_memcpy(d + 4 * i, &v, 16);
    }
  }
}
#else
/* The plain twin: `n` pixels, one at a time, byte by byte (lowest first). */
static inline void PutWords(uint8_t* d, unsigned bits, int n, const GlyphJob* job) {
  int i;
  for (i = 0; i < n; ++i, d += 4) {
    const uint32_t old =
        (uint32_t)d[0] | (uint32_t)d[1] << 8 | (uint32_t)d[2] << 16 | (uint32_t)d[3] << 24;
    const uint32_t v = bits << i & 0x8000u ? job->ink : job->opaque ? job->background : old;
    d[0] = (uint8_t)v;
    d[1] = (uint8_t)(v >> 8);
    d[2] = (uint8_t)(v >> 16);
    d[3] = (uint8_t)(v >> 24);
  }
}
#endif

/* Rows r .. r1 - 1 of the job's glyph of `width` pixels, each from column c0
 * on, onto a surface of four bytes a pixel: the glyph's top-left pixel at
 * (x, y). Whole rows of 16 or 8 pixels, the usual case, take the fixed-length
 * path; clipped rows the general one. */
static void DrawWordGlyph(const GlyphJob* job, int x, int y, int width, int c0, int r, int r1) {
  const HanSurface* s = job->surface;
  const int columns = job->columns, opaque = job->opaque;
  const ptrdiff_t stride = s->stride;
  uint8_t* d = s->pixels + (ptrdiff_t)(y + r) * stride + (ptrdiff_t)(x + c0) * 4;
  uint8_t glyph[HAN_GLYPH_BYTES]; /* a syllable's jamo ORed once, not row by row */
  if (width == 16) OrGlyphs(glyph, job->parts[0], job->parts[1], job->parts[2]);
  for (; r < r1; ++r, d += stride) {
    const unsigned bits = (width == 16 ? (unsigned)glyph[2 * r] << 8 | glyph[2 * r + 1]
                                       : (unsigned)job->parts[0][r] << 8)
                          << c0;
    if (bits == 0 && !opaque) continue; /* a blank row, drawn transparent */
    if (columns == 16)
      PutWords(d, bits, 16, job);
    else if (columns == 8)
      PutWords(d, bits, 8, job);
    else
      DrawBytesRow(job, x + c0, y + r, bits);
  }
}
#endif /* HAN_WORD_ROWS */

/* A row onto a mono surface: one bit a pixel, walked by its byte and mask. */
HAN_NOINLINE static void DrawMonoRow(const GlyphJob* job, int px, int py, unsigned bits) {
  const HanSurface* s = job->surface;
  const int vertical = s->format == HAN_MONO_VLSB;
  uint8_t* byte = vertical ? s->pixels + (ptrdiff_t)(py >> 3) * s->stride + px
                           : s->pixels + (ptrdiff_t)py * s->stride + (px >> 3);
  unsigned mask = vertical ? 1u << (py & 7) : 0x80u >> (px & 7);
  int n;
  for (n = job->columns; n > 0; --n, bits <<= 1) {
    const int ink = (bits & 0x8000u) != 0;
    if (ink || job->opaque) {
      if (ink ? job->ink : job->background)
        *byte = (uint8_t)(*byte | mask);
      else
        *byte = (uint8_t)(*byte & ~mask);
    }
    if (vertical) {
      ++byte;
    } else if ((mask >>= 1) == 0) {
      mask = 0x80u;
      ++byte;
    }
  }
}

/* Draws the job's glyph of `width` pixels with its top-left pixel at (x, y),
 * clipped to the surface. */
static void DrawGlyph(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
  const int bpp = Formats[s->format].bytes;
  int c0, r, r1;
  /* The tests are arranged so that no subtraction below can overflow. */
  if (x >= s->width || x <= -width || y >= s->height || y <= -GLYPH_ROWS) return;
  c0 = x < 0 ? -x : 0;
  job->columns = (s->width - x < width ? s->width - x : width) - c0;
  r = y < 0 ? -y : 0;
  r1 = s->height - y < GLYPH_ROWS ? s->height - y : GLYPH_ROWS;
#if HAN_WORD_ROWS
  if (bpp == 4) {
    DrawWordGlyph(job, x, y, width, c0, r, r1);
    return;
  }
#endif
  for (; r < r1; ++r) {
    const unsigned bits = RowBits(job->parts, width, r) << c0;
    if (bits == 0 && !job->opaque) continue; /* a blank row, drawn transparent */
    if (bpp == 0)
      DrawMonoRow(job, x + c0, y + r, bits);
    else
      DrawBytesRow(job, x + c0, y + r, bits);
  }
}

int han_core_draw_utf8(const HanCoreFont* font, const HanSurface* surface, int x, int y,
                       const char* utf8, uint32_t ink, uint32_t background, int opaque) {
  const uint8_t* text = (const uint8_t*)utf8;
  GlyphJob job;
  int pen = x;
  if (font == 0 || surface == 0 || utf8 == 0) return x;
  job.surface = SurfaceUsable(surface) ? surface : 0;
  job.ink = PixelOf(surface->format, ink);
  job.background = PixelOf(surface->format, background);
  job.opaque = opaque;
#if HAN_WORD_VECTORS
  if (job.surface != 0 && Formats[surface->format].bytes == 4) MakeQuads(&job);
#endif
  text = SkipByteOrderMark(text);
  while (*text != 0) {
    uint32_t c;
    int width;
    text += DecodeUtf8(text, (size_t)-1, &c);
    c = Drawn(c, &text);
    if (c == LINE_BREAK) {
      pen = x;
      y = AdvancePen(y, GLYPH_ROWS);
      continue;
    }
    width = FindGlyph(font, c, job.parts);
    if (width == 0) width = FindGlyph(font, PLACEHOLDER, job.parts);
    if (job.surface != 0 && width != 0) DrawGlyph(&job, pen, y, width);
    pen = AdvancePen(pen, CellWidth(c));
  }
  return pen;
}

int han_core_text_width(const char* utf8) {
  const uint8_t* text = (const uint8_t*)utf8;
  int line = 0, widest = 0;
  if (utf8 == 0) return 0;
  text = SkipByteOrderMark(text);
  while (*text != 0) {
    uint32_t c;
    text += DecodeUtf8(text, (size_t)-1, &c);
    c = Drawn(c, &text);
    if (c == LINE_BREAK) {
      line = 0;
      continue;
    }
    line = AdvancePen(line, CellWidth(c));
    if (line > widest) widest = line;
  }
  return widest;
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

int han_core_utf8_next(const char* s, size_t n, uint32_t* codepoint) {
  uint32_t c;
  int taken;
  if (s == 0 || n == 0) return 0;
  taken = DecodeUtf8((const uint8_t*)s, n, &c);
  if (codepoint != 0) *codepoint = c;
  return taken;
}

int han_core_control(uint32_t codepoint) { return ControlOf(codepoint); }
