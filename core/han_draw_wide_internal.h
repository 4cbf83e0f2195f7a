/* The core's drawing with 32-byte vectors, for a build whose target has them
 * (AVX2: -mavx2, or -march= a processor that has it). Included by han_draw.c
 * alone; elsewhere it adds nothing, and han_draw.c draws as it always does.
 *
 * A glyph's row goes to the surface eight pixels of the four-byte formats,
 * sixteen of the two-byte ones or sixteen to thirty-two of HAN_GS8 a store,
 * with no branch on a pixel and no table: each lane shifts (or tests) its own
 * bit of the row, which is broadcast to every lane, and the result picks ink
 * or background. A whole 16x16 glyph at 1x, the usual case, takes two rows a
 * broadcast; clipped glyphs, fonts of fewer rows and 2x take the general row,
 * whose last, partial group of a four-byte row is a masked store, so nothing
 * outside the glyph's visible cell is written. The formats of three bytes a
 * pixel and the mono ones are left to han_draw.c, and so are the two-byte and
 * one-byte rows that are clipped left or right.
 *
 * The intrinsics are the compiler's own header, which a freestanding build
 * has: no C library. The tests check that this build draws every format,
 * clipped, transparent, opaque and at 2x, byte for byte as the portable one. */
#ifndef HAN_DRAW_WIDE_INTERNAL_H
#define HAN_DRAW_WIDE_INTERNAL_H

#if defined(__AVX2__) && defined(__GNUC__) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && !defined(HAN_CORE_NO_VECTORS)
#define HAN_CORE_WIDE 1
#include <immintrin.h>

/* What DrawWide needs of a glyph on its way to the surface, as han_draw.c's
 * DrawGlyph has worked it out. */
typedef struct WideGlyph {
  const HanSurface* surface;
  const uint8_t* const* parts; /* as han_core_internal_glyph_or_placeholder gives them */
  int width;                   /* of the glyph, 8 or 16 */
  int rows;                    /* of the glyph, 1..16 */
  int shift;                   /* 0 at 1x, 1 at 2x */
  int x, y;                    /* the glyph's top-left pixel on the surface */
  int c0, columns;             /* the columns drawn: c0 .. c0 + columns - 1 of the scaled cell */
  int r, r1;                   /* the rows drawn, of the scaled cell */
  uint32_t ink, background;    /* pixels, as PixelOf gives them */
  int opaque;
} WideGlyph;

/* Row r (unscaled) of the glyph, its leftmost pixel in bit 15. */
static HAN_INLINE unsigned WideRowBits(const WideGlyph* g, int r) {
  const uint8_t* const* p = g->parts;
  if (g->width == 8) return (unsigned)p[0][r] << 8;
  return (unsigned)(p[0][2 * r] | p[1][2 * r] | p[2][2 * r]) << 8 |
         (p[0][2 * r + 1] | p[1][2 * r + 1] | p[2][2 * r + 1]);
}

/* Eight pixels of four bytes at `d`: where the sign bit of a lane of `m` is
 * set the ink, elsewhere the background (opaque) or what was there. */
static HAN_INLINE void WidePut8(uint8_t* d, __m256i m, __m256 ink, __m256 background, int opaque) {
  __m256i* at = (__m256i*)(void*)d;
  const __m256 old = opaque ? background : _mm256_castsi256_ps(_mm256_loadu_si256(at));
  _mm256_storeu_si256(at, _mm256_castps_si256(_mm256_blendv_ps(old, ink, _mm256_castsi256_ps(m))));
}

/* A whole glyph of 16 rows at 1x onto four bytes a pixel, its parts as
 * han_core_internal_glyph_or_placeholder gives them: their OR made once in a
 * register, then two rows a broadcast of four of its bytes (each lane shifts
 * its pixel's bit up to the sign bit). */
static HAN_INLINE void WideWholeWordsOf(const uint8_t* const* parts, int width, uint8_t* d,
                                        ptrdiff_t stride, __m256 ink, __m256 background,
                                        const int opaque) {
  const __m256i s3 = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i s2 = _mm256_add_epi32(s3, _mm256_set1_epi32(8));
  const __m256i s1 = _mm256_add_epi32(s3, _mm256_set1_epi32(16));
  const __m256i s0 = _mm256_add_epi32(s3, _mm256_set1_epi32(24));
  uint32_t words[8]; /* the glyph's 32 or 16 bytes, four a word, the first lowest */
  int i;
  if (width == 16) {
    const __m256i a = _mm256_loadu_si256((const __m256i*)(const void*)parts[0]);
    const __m256i b = _mm256_loadu_si256((const __m256i*)(const void*)parts[1]);
    const __m256i c = _mm256_loadu_si256((const __m256i*)(const void*)parts[2]);
    _mm256_storeu_si256((__m256i*)(void*)words, _mm256_or_si256(_mm256_or_si256(a, b), c));
    /* A word holds a row's left and right byte, then the next row's. */
    for (i = 0; i < 8; ++i, d += 2 * stride) {
      const __m256i all = _mm256_set1_epi32((int)words[i]);
      if (!opaque && words[i] == 0) continue; /* two blank rows, drawn transparent */
      WidePut8(d, _mm256_sllv_epi32(all, s0), ink, background, opaque);
      WidePut8(d + 32, _mm256_sllv_epi32(all, s1), ink, background, opaque);
      WidePut8(d + stride, _mm256_sllv_epi32(all, s2), ink, background, opaque);
      WidePut8(d + stride + 32, _mm256_sllv_epi32(all, s3), ink, background, opaque);
    }
  } else {
    _mm_storeu_si128((__m128i*)(void*)words,
                     _mm_loadu_si128((const __m128i*)(const void*)parts[0]));
    /* A word holds four rows of one byte. */
    for (i = 0; i < 4; ++i, d += 4 * stride) {
      const __m256i all = _mm256_set1_epi32((int)words[i]);
      if (!opaque && words[i] == 0) continue; /* four blank rows, drawn transparent */
      WidePut8(d, _mm256_sllv_epi32(all, s0), ink, background, opaque);
      WidePut8(d + stride, _mm256_sllv_epi32(all, s1), ink, background, opaque);
      WidePut8(d + 2 * stride, _mm256_sllv_epi32(all, s2), ink, background, opaque);
      WidePut8(d + 3 * stride, _mm256_sllv_epi32(all, s3), ink, background, opaque);
    }
  }
}

/* WideWholeWordsOf made twice, for each value of `opaque`, so that neither
 * has a branch on it. Kept out of line: its caller's frame stays small. */
HAN_NOINLINE static void WideWholeWords(const uint8_t* const* parts, int width, uint8_t* d,
                                        ptrdiff_t stride, uint32_t ink, uint32_t background,
                                        int opaque) {
  const __m256 i = _mm256_castsi256_ps(_mm256_set1_epi32((int)ink));
  const __m256 b = _mm256_castsi256_ps(_mm256_set1_epi32((int)background));
  if (opaque)
    WideWholeWordsOf(parts, width, d, stride, i, b, 1);
  else
    WideWholeWordsOf(parts, width, d, stride, i, b, 0);
}

/* A line of text that WideRun can draw on: a surface of four bytes a pixel,
 * drawn at 1x, with both fonts in memory and of 16 rows. */
typedef struct WideLine {
  uint8_t* row;             /* the surface's row at the line's top, or 0 (see WideRun) */
  const uint8_t *han, *eng; /* the fonts, or han 0 when no line of the call can take a run */
  ptrdiff_t stride;         /* the surface's */
  int width;                /* the surface's, in pixels */
  uint32_t ink, background; /* pixels, as PixelOf gives them */
  int opaque;
} WideLine;

/* WideRun's loop, made for each value of `opaque`. */
static HAN_INLINE uint64_t WideRunOf(WideLine* line, const uint8_t* text, int pen,
                                     const int opaque) {
  const __m256 ink = _mm256_castsi256_ps(_mm256_set1_epi32((int)line->ink));
  const __m256 background = _mm256_castsi256_ps(_mm256_set1_epi32((int)line->background));
  const uint8_t *p = text, *const han = line->han, *const eng = line->eng;
  uint8_t* const row = line->row;
  const ptrdiff_t stride = line->stride;
  const int width = line->width;
  const int first = pen;
  for (;;) {
    const uint32_t b0 = p[0];
    const uint8_t* parts[3];
    int w, length;
    if (b0 - ENG_FIRST_CODE <= ENG_LAST_CODE - ENG_FIRST_CODE) {
      parts[0] = eng + (b0 - ENG_FIRST_CODE) * ENG_GLYPH_BYTES;
      w = 8;
      length = 1;
    } else {
      /* A syllable is three bytes, EA..ED and two continuation bytes, of a
       * value from U+AC00 to U+D7A3 (which leaves out ED's surrogates). */
      const uint32_t lead = b0 - 0xEAu;
      uint32_t b1, b2, s, index[3];
      if (lead > 3u) break; /* the end of the text among them */
      b1 = p[1] - 0x80u;
      if (b1 > 0x3Fu) break;
      b2 = p[2] - 0x80u;
      if (b2 > 0x3Fu) break;
      s = (lead << 12 | b1 << 6 | b2) - (SYLLABLE_FIRST - 0xA000u);
      if (s > SYLLABLE_LAST - SYLLABLE_FIRST) break;
      han_core_internal_syllable_glyphs(s, index);
      parts[0] = han + HAN_GLYPH_BYTES * index[0];
      parts[1] = han + HAN_GLYPH_BYTES * index[1];
      parts[2] = han + HAN_GLYPH_BYTES * index[2];
      w = 16;
      length = 3;
    }
    if (pen > width - w) {
      line->row = 0; /* past the line's end: the pen only moves on along a line */
      break;
    }
    WideWholeWordsOf(parts, w, row + 4 * (ptrdiff_t)pen, stride, ink, background, opaque);
    p += length;
    pen += w;
  }
  if (pen == first) line->row = 0; /* none drawn: the caller draws the text the long way */
  return (uint64_t)(uint32_t)pen << 32 | (uint32_t)(p - text);
}

/* Draws the text from its start, from the pen on (not negative), while each
 * character is a syllable or an ASCII character from the space on, well-formed
 * and whole inside the surface, with no step between the font and the
 * surface: the glyph composed in registers, as WideWholeWords draws it.
 * Returns the bytes taken in bits 0..31 and the pen after them in bits
 * 32..63, in registers. Stops at anything else, which the caller draws the
 * long way (and so a line break, whose next line the caller sets); once a
 * character does not fit, nothing more of this line will, and the line's row
 * is cleared, as it is when none was drawn, so that the caller cannot loop. */
HAN_NOINLINE static uint64_t WideRun(WideLine* line, const uint8_t* text, int pen) {
  if (line->opaque) return WideRunOf(line, text, pen, 1);
  return WideRunOf(line, text, pen, 0);
}

/* Any glyph onto four bytes a pixel: clipped, of any rows, at 1x or 2x. The
 * lanes of group q take pixel (c0 + 8q + lane) >> shift of the row, the row's
 * bits from bit 31 down; a last group of fewer than eight is a masked store. */
HAN_NOINLINE static void WideWords(const WideGlyph* g, uint8_t* d) {
  const __m256 ink = _mm256_castsi256_ps(_mm256_set1_epi32((int)g->ink));
  const __m256 background = _mm256_castsi256_ps(_mm256_set1_epi32((int)g->background));
  const ptrdiff_t stride = g->surface->stride;
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const int whole = g->columns >> 3, rest = g->columns & 7, opaque = g->opaque;
  const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), lane);
  __m256i counts[4];
  int q, r;
  for (q = 0; q < whole + (rest != 0); ++q)
    counts[q] =
        _mm256_srli_epi32(_mm256_add_epi32(lane, _mm256_set1_epi32(g->c0 + 8 * q)), g->shift);
  for (r = g->r; r < g->r1; ++r, d += stride) {
    const unsigned bits = WideRowBits(g, r >> g->shift);
    const __m256i all = _mm256_set1_epi32((int)(bits << 16));
    if (!opaque && bits == 0) continue; /* a blank row, drawn transparent */
    for (q = 0; q < whole; ++q)
      WidePut8(d + 32 * q, _mm256_sllv_epi32(all, counts[q]), ink, background, opaque);
    if (rest != 0) {
      /* Only the lanes inside the cell are written. */
      const __m256 m = _mm256_castsi256_ps(_mm256_sllv_epi32(all, counts[q]));
      int* at = (int*)(void*)(d + 32 * q);
      if (opaque)
        _mm256_maskstore_epi32(at, inside,
                               _mm256_castps_si256(_mm256_blendv_ps(background, ink, m)));
      else
        _mm256_maskstore_epi32(at, _mm256_and_si256(inside, _mm256_castps_si256(m)),
                               _mm256_castps_si256(ink));
    }
  }
}

/* The rows drawn of the glyph, unscaled, each with its leftmost pixel in bit
 * 15: a whole 16-row glyph 16 wide ORed in a register and each row's two
 * bytes swapped into place there, any other a row at a time. */
static HAN_INLINE void WideRows(const WideGlyph* g, uint16_t rows[16]) {
  int r;
  if (g->width == 16 && g->rows == GLYPH_ROWS) {
    const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1,
                                          0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    const __m256i a = _mm256_loadu_si256((const __m256i*)(const void*)g->parts[0]);
    const __m256i b = _mm256_loadu_si256((const __m256i*)(const void*)g->parts[1]);
    const __m256i c = _mm256_loadu_si256((const __m256i*)(const void*)g->parts[2]);
    _mm256_storeu_si256((__m256i*)(void*)rows,
                        _mm256_shuffle_epi8(_mm256_or_si256(_mm256_or_si256(a, b), c), swap));
    return;
  }
  for (r = g->r >> g->shift; r <= (g->r1 - 1) >> g->shift; ++r)
    rows[r] = (uint16_t)WideRowBits(g, r);
}

/* Rows of 8, 16 or 32 whole pixels of two bytes, sixteen a store: lane k of
 * store q tests the row's bit for pixel (16q + k) >> shift, the row's bits
 * from bit 15 down (AVX2 shifts no 16-bit lane by its own count, so each lane
 * ANDs its own bit and compares); a row of 16 is the first store alone, one
 * of 8 its low half. */
HAN_NOINLINE static void WideHalves(const WideGlyph* g, uint8_t* d) {
  const ptrdiff_t stride = g->surface->stride;
  const __m256i ink = _mm256_set1_epi16((short)g->ink);
  const __m256i background = _mm256_set1_epi16((short)g->background);
  const int opaque = g->opaque, shift = g->shift;
  /* The bit of each lane's pixel: at 1x pixel k, at 2x pixel k / 2 (the first
   * store) and 8 + k / 2 (the second). */
  const __m256i single =
      _mm256_setr_epi16((short)0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100,
                        0x0080, 0x0040, 0x0020, 0x0010, 0x0008, 0x0004, 0x0002, 0x0001);
  const __m256i left =
      _mm256_setr_epi16((short)0x8000, (short)0x8000, 0x4000, 0x4000, 0x2000, 0x2000, 0x1000,
                        0x1000, 0x0800, 0x0800, 0x0400, 0x0400, 0x0200, 0x0200, 0x0100, 0x0100);
  const __m256i right = _mm256_srli_epi16(left, 8);
  const __m256i first = shift ? left : single;
  uint16_t rows[16];
  int r;
  WideRows(g, rows);
  for (r = g->r; r < g->r1; ++r, d += stride) {
    const unsigned bits = rows[r >> shift];
    const __m256i all = _mm256_set1_epi16((short)bits);
    __m256i* at = (__m256i*)(void*)d;
    if (!opaque && bits == 0) continue; /* a blank row, drawn transparent */
    if (g->columns == 8) {              /* the low half of the first store */
      __m128i* half = (__m128i*)(void*)d;
      const __m128i m =
          _mm256_castsi256_si128(_mm256_cmpeq_epi16(_mm256_and_si256(all, first), first));
      _mm_storeu_si128(
          half, _mm_blendv_epi8(opaque ? _mm256_castsi256_si128(background) : _mm_loadu_si128(half),
                                _mm256_castsi256_si128(ink), m));
      continue;
    }
    _mm256_storeu_si256(
        at, _mm256_blendv_epi8(opaque ? background : _mm256_loadu_si256(at), ink,
                               _mm256_cmpeq_epi16(_mm256_and_si256(all, first), first)));
    if (g->columns == 32)
      _mm256_storeu_si256(
          at + 1, _mm256_blendv_epi8(opaque ? background : _mm256_loadu_si256(at + 1), ink,
                                     _mm256_cmpeq_epi16(_mm256_and_si256(all, right), right)));
  }
}

/* Rows of 8, 16 or 32 whole pixels of one byte, one store a row (a row of
 * 16 from the low half of a register, one of 8 from its low quarter). Byte
 * lane k tests the row's bit for pixel k >> shift: the row's two bytes are
 * broadcast, each lane picks the byte of its pixel (the high one, the row's
 * left byte, for pixels 0..7, the lanes of the low half at 2x) and ANDs its
 * bit. */
HAN_NOINLINE static void WideBytes(const WideGlyph* g, uint8_t* d) {
  const ptrdiff_t stride = g->surface->stride;
  const __m256i ink = _mm256_set1_epi8((char)g->ink);
  const __m256i background = _mm256_set1_epi8((char)g->background);
  const int opaque = g->opaque, shift = g->shift;
  const __m256i tests =
      shift ? _mm256_setr_epi8((char)0x80, (char)0x80, 0x40, 0x40, 0x20, 0x20, 0x10, 0x10, 8, 8, 4,
                               4, 2, 2, 1, 1, (char)0x80, (char)0x80, 0x40, 0x40, 0x20, 0x20, 0x10,
                               0x10, 8, 8, 4, 4, 2, 2, 1, 1)
            : _mm256_setr_epi8((char)0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1, (char)0x80, 0x40, 0x20,
                               0x10, 8, 4, 2, 1, (char)0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1,
                               (char)0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1);
  const __m256i picks = shift ? _mm256_setr_epi8(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
                              : _mm256_setr_epi8(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  uint16_t rows[16];
  int r;
  WideRows(g, rows);
  for (r = g->r; r < g->r1; ++r, d += stride) {
    const unsigned bits = rows[r >> shift];
    const __m256i row = _mm256_shuffle_epi8(_mm256_set1_epi16((short)bits), picks);
    const __m256i m = _mm256_cmpeq_epi8(_mm256_and_si256(row, tests), tests);
    if (!opaque && bits == 0) continue; /* a blank row, drawn transparent */
    if (g->columns == 32) {
      __m256i* at = (__m256i*)(void*)d;
      _mm256_storeu_si256(at,
                          _mm256_blendv_epi8(opaque ? background : _mm256_loadu_si256(at), ink, m));
    } else {
      __m128i* at = (__m128i*)(void*)d;
      const __m128i old = opaque            ? _mm256_castsi256_si128(background)
                          : g->columns == 8 ? _mm_loadl_epi64(at)
                                            : _mm_loadu_si128(at);
      const __m128i v =
          _mm_blendv_epi8(old, _mm256_castsi256_si128(ink), _mm256_castsi256_si128(m));
      if (g->columns == 8)
        _mm_storel_epi64(at, v);
      else
        _mm_storeu_si128(at, v);
    }
  }
}

/* Draws the glyph if this build has a wide path for it. Returns 1 when it
 * did, 0 when han_draw.c's own paths are to draw it. Inlined, so that the
 * usual glyph takes its fields from registers; the other paths get a copy. */
static HAN_INLINE int DrawWide(const WideGlyph* g, int bpp) {
  const HanSurface* s = g->surface;
  uint8_t* d = s->pixels + (ptrdiff_t)(g->y + g->r) * s->stride + (ptrdiff_t)(g->x + g->c0) * bpp;
  WideGlyph copy;
  if (bpp == 4 && g->shift == 0 && g->rows == GLYPH_ROWS && g->r == 0 && g->r1 == GLYPH_ROWS &&
      g->columns == g->width) {
    WideWholeWords(g->parts, g->width, d, s->stride, g->ink, g->background, g->opaque);
    return 1;
  }
  copy = *g;
  if (bpp == 4) {
    WideWords(&copy, d);
    return 1;
  }
  if ((bpp == 2 || bpp == 1) && g->c0 == 0 && g->columns == g->width << g->shift &&
      (g->columns == 8 || g->columns == 16 || g->columns == 32)) {
    if (bpp == 2)
      WideHalves(&copy, d);
    else
      WideBytes(&copy, d);
    return 1;
  }
  return 0;
}

#endif /* __AVX2__ */
#endif /* HAN_DRAW_WIDE_INTERNAL_H */
