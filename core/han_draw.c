/* The embedded core's raster drawing: glyphs into a caller's pixel buffer of
 * any of the eight formats, clipped, ink over or with the background, at 1x
 * or 2x. The core's rules are han_glyph.c's.
 *
 * HAN_CORE_FORMATS, defined when compiling this file as a mask of
 * (1u << HAN_...) bits, keeps only those formats (default: all eight); a
 * surface of a format left out draws nothing. A firmware that drives one
 * display carries the code of its format alone.
 *
 * A glyph is never copied into a buffer on its way to the surface: drawing
 * takes the up to three jamo glyphs of a syllable straight from the font and
 * ORs each row together as it goes. */
#include "han_core_internal.h"
#include "han_draw_wide_internal.h" /* where the target has 32-byte vectors */

#ifndef HAN_CORE_FORMATS
#define HAN_CORE_FORMATS 0xFFu
#endif
#define HAS_FORMAT(f) ((HAN_CORE_FORMATS) >> (unsigned)(f) & 1u)
#define MONO_FORMATS (1u << HAN_MONO_HLSB | 1u << HAN_MONO_VLSB)
#define BYTE_FORMATS ((HAN_CORE_FORMATS) & ~MONO_FORMATS & 0xFFu) /* those kept */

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

/* The bytes of one pixel of colour 0xRRGGBB in `format`, first byte lowest;
 * for the mono formats 1 for a non-zero colour, else 0. */
static uint32_t PixelOf(HanPixelFormat format, uint32_t rgb) {
  const FormatInfo* f;
  uint32_t pixel;
  if ((unsigned)format > HAN_RGBA8888) return 0; /* not drawn on; see SurfaceUsable */
  if (!BYTE_FORMATS) return (rgb & 0xFFFFFFu) != 0;
  f = &Formats[format];
  if (f->bytes == 0) return (rgb & 0xFFFFFFu) != 0;
  pixel = ((rgb >> 16 & 0xFFu) >> f->redLoss) << f->redShift |
          ((rgb >> 8 & 0xFFu) >> f->greenLoss) << f->greenShift |
          ((rgb & 0xFFu) >> f->blueLoss) << f->blueShift;
  if (f->flags & FORMAT_SWAP) pixel = pixel >> 8 | (pixel & 0xFFu) << 8;
  if (f->flags & FORMAT_ALPHA) pixel |= 0xFF000000u;
  return pixel;
}

/* Bytes a pixel of `format`: 0 for the mono formats. */
static HAN_INLINE int BytesPerPixel(HanPixelFormat format) {
  return BYTE_FORMATS ? Formats[format].bytes : 0;
}

/* True when the surface can be drawn on: a known format this build keeps,
 * pixels, a positive size and rows long enough for its width. */
static int SurfaceUsable(const HanSurface* s) {
  uint32_t rowBytes;
  if (s->pixels == 0 || s->width <= 0 || s->height <= 0 || (unsigned)s->format > HAN_RGBA8888 ||
      !HAS_FORMAT(s->format))
    return 0;
  if (s->width > (HAN_INT_MAX >> 2)) return 0; /* keeps rowBytes below from overflowing */
  if (s->format == HAN_MONO_HLSB)
    rowBytes = ((uint32_t)s->width + 7) >> 3;
  else if (s->format == HAN_MONO_VLSB)
    rowBytes = (uint32_t)s->width;
  else
    rowBytes = (uint32_t)s->width * (uint32_t)BytesPerPixel(s->format);
  return s->stride > 0 && (uint32_t)s->stride >= rowBytes;
}

/* Built for speed, the four-byte formats, the usual screens, get a glyph
 * function of their own that writes whole rows without a branch on a pixel;
 * built for size (-Os, as for a microcontroller), they take the general row,
 * which keeps both the code and the stack smaller; built with the wide paths
 * (han_draw_wide_internal.h), those draw them. */
#if defined(__OPTIMIZE_SIZE__) || defined(HAN_CORE_WIDE)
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

/* The one- and two-byte formats, drawn opaque, write two pixels at a time,
 * a halfword or a word from a table of the four pairs of pixels made once a
 * call, where the compiler lets such a store go into the caller's bytes
 * (may_alias) and the pixels are aligned for it; elsewhere a byte at a time.
 * The format names are no macros, so the build's mask is tested in code. */
#define PAIR_FORMATS ((HAN_CORE_FORMATS) & (1u << HAN_GS8 | 1u << HAN_RGB565 | 1u << HAN_RGB565_BE))
#if defined(__GNUC__)
#define HAN_PAIRS 1
typedef uint32_t HanWord __attribute__((may_alias));
typedef uint16_t HanHalf __attribute__((may_alias));
#else
#define HAN_PAIRS 0
#endif

/* One call's drawing: where, with what, and the glyph under way. */
typedef struct GlyphJob {
  const HanSurface* surface; /* 0 when it cannot be drawn on: measure only */
  const uint8_t* parts[3];   /* the glyph, as han_core_internal_glyph_or_placeholder gives it */
  uint32_t ink, background;  /* pixels as PixelOf gives them */
  int opaque;
  int rows;    /* of a glyph, 1..16 */
  int scale;   /* 1 or 2 */
  int columns; /* pixels of each row of the glyph inside the surface */
  int left, top, right, bottom; /* what was drawn: x, y up to but not including right, bottom */
  uint8_t scratch[HAN_GLYPH_BYTES]; /* a glyph read through the font's accessor */
#if HAN_PAIRS
  /* For each two ink bits (bit 1 leftmost), the two pixels of a one- or
   * two-byte format, opaque, as the surface holds them (a halfword's worth
   * for one byte a pixel). */
  HanWord pairs[4];
#endif
#if HAN_WORD_VECTORS
  HanWords quads[16]; /* four pixels for each four ink bits (bit 3 leftmost), opaque */
  HanWords masks[16]; /* the same with all ones for ink and zeros elsewhere */
#endif
} GlyphJob;

/* Row r of a glyph of `width` pixels (see han_core_internal_glyph_or_placeholder),
 * leftmost pixel in bit 15. */
static inline unsigned RowBits(const uint8_t* const* parts, int width, int r) {
  if (width == 8) return (unsigned)parts[0][r] << 8;
  return (unsigned)(parts[0][2 * r] | parts[1][2 * r] | parts[2][2 * r]) << 8 |
         (parts[0][2 * r + 1] | parts[1][2 * r + 1] | parts[2][2 * r + 1]);
}

/* A job's glyph rows and scale, constant where the build carries only one. */
#define JOB_ROWS(job) (HAN_CORE_HAS_SHORT_ROWS ? (job)->rows : GLYPH_ROWS)
#define JOB_SCALE(job) (HAN_CORE_HAS_2X ? (job)->scale : 1)

/* Row bits of 16 pixels doubled: each pixel twice, from bit 31 down. */
static HAN_INLINE uint32_t Doubled(unsigned bits) {
  uint32_t x = bits & 0xFFFFu;
  x = (x | x << 8) & 0x00FF00FFu;
  x = (x | x << 4) & 0x0F0F0F0Fu;
  x = (x | x << 2) & 0x33333333u;
  x = (x | x << 1) & 0x55555555u;
  return x | x << 1;
}

/* The row functions draw `job->columns` pixels of one glyph row from (px, py)
 * rightwards; `bits` holds them from bit 31 down, 1 for ink. They are kept out
 * of line, leaves with few locals, so that the text loop and the pixel loop do
 * not share one frame: the stack stays small. */

/* One pixel `v` (first byte lowest) at `d`, byte by byte: no alignment
 * needed, and compilers merge the stores where the target allows. */
static HAN_INLINE void PutPixel(uint8_t* d, uint32_t v, int bpp) {
  d[0] = (uint8_t)v;
  if (bpp >= 2) d[1] = (uint8_t)(v >> 8);
  if (bpp >= 3) d[2] = (uint8_t)(v >> 16);
  if (bpp == 4) d[3] = (uint8_t)(v >> 24);
}

/* `n` pixels of a row onto a surface of whole bytes a pixel, from `d` on;
 * `bits` holds them from bit 31 down, 1 for ink. */
HAN_NOINLINE static void DrawBytes(const GlyphJob* job, uint8_t* d, uint32_t bits, int n) {
  const int bpp = BytesPerPixel(job->surface->format), opaque = job->opaque;
  const uint32_t ink = job->ink, background = job->background; /* the stores may alias the job */
#if HAN_PAIRS
  if (PAIR_FORMATS && opaque && bpp <= 2) {
    /* Up to a boundary of two pixels one at a time (the whole row where the
     * pixels never reach one), then two a step from the table. */
    const uintptr_t align = 2u * (uintptr_t)bpp - 1u;
    for (; n > 0 && ((uintptr_t)d & align) != 0; --n, bits <<= 1, d += bpp)
      PutPixel(d, bits & 0x80000000u ? ink : background, bpp);
    for (; n >= 2; n -= 2, bits <<= 2, d += 2 * bpp) {
      const HanWord* pair = &job->pairs[bits >> 30];
      if (bpp == 2)
        *(HanWord*)(void*)d = *pair;
      else
        *(HanHalf*)(void*)d = *(const HanHalf*)(const void*)pair;
    }
  }
#endif
  for (; n > 0; --n, bits <<= 1, d += bpp) {
    if (bits & 0x80000000u)
      PutPixel(d, ink, bpp);
    else if (opaque)
      PutPixel(d, background, bpp);
  }
}

/* A row onto a surface of whole bytes a pixel: job->columns pixels from (px, py). */
static HAN_INLINE void DrawBytesRow(const GlyphJob* job, int px, int py, uint32_t bits) {
  const HanSurface* s = job->surface;
  DrawBytes(job,
            s->pixels + (ptrdiff_t)py * s->stride + (ptrdiff_t)px * BytesPerPixel(s->format),
            bits, job->columns);
}

#if HAN_PAIRS
/* Makes the job's table of the four pairs of pixels. */
static void MakePairs(GlyphJob* job, int bpp) {
  int n, k, b;
  for (n = 0; n < 4; ++n) {
    uint8_t* bytes = (uint8_t*)&job->pairs[n];
    for (k = 0; k < 2; ++k) {
      const uint32_t v = n >> (1 - k) & 1 ? job->ink : job->background;
      for (b = 0; b < bpp; ++b) bytes[k * bpp + b] = (uint8_t)(v >> (8 * b));
    }
  }
}

/* The pair of pixels at byte `index` of the table (the pair's number times 4). */
#define PAIR(table, index) (*(const HanWord*)(const void*)((table) + (index)))

/* Rows r .. r1 - 1 of the job's glyph of `width` pixels, whole and opaque,
 * onto a surface of one or two bytes a pixel whose rows are aligned for
 * stores of two pixels, the glyph's row r at `d`. */
HAN_NOINLINE static void DrawPairGlyph(const GlyphJob* job, uint8_t* d, int width, int r, int r1) {
  const ptrdiff_t stride = job->surface->stride;
  const uint8_t* table = (const uint8_t*)job->pairs;
  const unsigned entry = 3u << 2; /* a pair's byte offset, from its ink bits */
  int n = r1 - r;
  if (BytesPerPixel(job->surface->format) == 2 && width == 16) {
    /* The usual case, kept apart so that its rows are straight code. */
    const uint8_t *a = job->parts[0] + 2 * r, *b = job->parts[1] + 2 * r,
                  *c = job->parts[2] + 2 * r;
    for (; n > 0; --n, a += 2, b += 2, c += 2, d += stride) {
      const unsigned bits = (unsigned)(a[0] | b[0] | c[0]) << 8 | (a[1] | b[1] | c[1]);
      HanWord* w = (HanWord*)(void*)d;
      w[0] = PAIR(table, bits >> 12 & entry);
      w[1] = PAIR(table, bits >> 10 & entry);
      w[2] = PAIR(table, bits >> 8 & entry);
      w[3] = PAIR(table, bits >> 6 & entry);
      w[4] = PAIR(table, bits >> 4 & entry);
      w[5] = PAIR(table, bits >> 2 & entry);
      w[6] = PAIR(table, bits & entry);
      w[7] = PAIR(table, bits << 2 & entry);
    }
    return;
  }
  for (; n > 0; --n, ++r, d += stride) {
    const int wide = BytesPerPixel(job->surface->format) == 2;
    uint32_t bits = (uint32_t)RowBits(job->parts, width, r) << 16;
    uint8_t* p = d;
    int k;
    for (k = width; k > 0; k -= 2, bits <<= 2) {
      const unsigned index = bits >> 28 & entry;
      if (wide) {
        *(HanWord*)(void*)p = PAIR(table, index);
        p += 4;
      } else {
        *(HanHalf*)(void*)p = *(const HanHalf*)(const void*)(table + index);
        p += 2;
      }
    }
  }
}
#endif


#if HAN_WORD_ROWS
/* Where the ink falls follows the glyph, nothing a branch predictor could
 * learn, so every pixel of a row is written: the ink where its bit is set,
 * else the background (opaque) or what was there (transparent). The vector
 * form writes four pixels at once, the plain twin one at a time; both give
 * the same bytes. */
#if HAN_WORD_VECTORS
/* Makes the job's quads and masks from its ink and background. */
static void MakeQuads(GlyphJob* job) {
  /* Vector types alias their lanes, so the table is filled through them. */
  han_core_nibble_pixels(job->ink, job->background, (uint32_t(*)[4])job->quads);
  han_core_nibble_pixels(~0u, 0u, (uint32_t(*)[4])job->masks);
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
  if (width == 16) {
    if (JOB_ROWS(job) == GLYPH_ROWS) {
      OrGlyphs(glyph, job->parts[0], job->parts[1], job->parts[2]);
    } else {
      int i;
      for (i = 0; i < 2 * JOB_ROWS(job); ++i)
        glyph[i] = (uint8_t)(job->parts[0][i] | job->parts[1][i] | job->parts[2][i]);
    }
  }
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
      DrawBytesRow(job, x + c0, y + r, (uint32_t)bits << 16);
  }
}
#endif /* HAN_WORD_ROWS */

/* A row onto a mono surface: one bit a pixel, walked by its byte and mask. */
HAN_NOINLINE static void DrawMonoRow(const GlyphJob* job, int px, int py, uint32_t bits) {
  const HanSurface* s = job->surface;
  const int vertical =
      !HAS_FORMAT(HAN_MONO_HLSB) || (HAS_FORMAT(HAN_MONO_VLSB) && s->format == HAN_MONO_VLSB);
  const int opaque = job->opaque;
  const unsigned ink = job->ink ? 0xFFu : 0u, background = job->background ? 0xFFu : 0u;
  uint8_t* byte = vertical ? s->pixels + (ptrdiff_t)(py >> 3) * s->stride + px
                           : s->pixels + (ptrdiff_t)py * s->stride + (px >> 3);
  unsigned mask = vertical ? 1u << (py & 7) : 0x80u >> (px & 7);
  int n;
  for (n = job->columns; n > 0; --n, bits <<= 1) {
    if (bits & 0x80000000u)
      *byte = (uint8_t)((*byte & ~mask) | (ink & mask));
    else if (opaque)
      *byte = (uint8_t)((*byte & ~mask) | (background & mask));
    if (vertical) {
      ++byte;
    } else if ((mask >>= 1) == 0) {
      mask = 0x80u;
      ++byte;
    }
  }
}

/* The 8x8 bit transpose: a block's rows 7..4 in x and 3..0 in y (row 0 in
 * y's low byte; bit 7 of a row its leftmost pixel) become its columns, the
 * page bytes of HAN_MONO_VLSB (row i in bit i): columns 0..3 in out[0] and
 * 4..7 in out[1], the first in the high byte. Three swaps of bit blocks. */
HAN_NOINLINE static void TransposeBlock(uint32_t x, uint32_t y, uint32_t out[2]) {
  uint32_t t;
  t = (x ^ (x >> 7)) & 0x00AA00AAu;
  x ^= t ^ (t << 7);
  t = (y ^ (y >> 7)) & 0x00AA00AAu;
  y ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCCu;
  x ^= t ^ (t << 14);
  t = (y ^ (y >> 14)) & 0x0000CCCCu;
  y ^= t ^ (t << 14);
  out[0] = (x & 0xF0F0F0F0u) | ((y >> 4) & 0x0F0F0F0Fu);
  out[1] = ((x << 4) & 0xF0F0F0F0u) | (y & 0x0F0F0F0Fu);
}

/* Four row bytes a[0..3] as a word, a[0] lowest. */
static HAN_INLINE uint32_t RowsWord(const uint8_t* a) {
  return (uint32_t)a[3] << 24 | (uint32_t)a[2] << 16 | (uint32_t)a[1] << 8 | a[0];
}

/* Rows r0 .. r1 - 1 and columns c0 .. c0 + columns - 1 of the job's glyph of
 * `width` pixels at 1x onto a HAN_MONO_VLSB surface, the glyph's top-left
 * pixel at (x, y): a column at a time, up to three page bytes each, from
 * columns made by transposing the glyph in blocks of 8x8. */
HAN_NOINLINE static void DrawPagedGlyph(const GlyphJob* job, int x, int y, int width, int c0,
                                        int r0, int r1) {
  const HanSurface* s = job->surface;
  const int opaque = job->opaque, rows = JOB_ROWS(job), halves = width >> 3;
  const unsigned ink = job->ink ? 0xFFu : 0u, background = job->background ? 0xFFu : 0u;
  const unsigned visible = ((1u << r1) - 1u) & ~((1u << r0) - 1u);
  const int top = y + r0; /* the first row drawn, inside the surface */
  const unsigned shift = (unsigned)top & 7u;
  const ptrdiff_t stride = s->stride;
  uint8_t glyph[2][16];    /* the left and the right byte of each row; 0 past the glyph's rows */
  uint32_t column[2][2][2]; /* by half, page (rows 0..7, 8..15): TransposeBlock's columns */
  uint8_t* page = s->pixels + (ptrdiff_t)(top >> 3) * stride + x + c0;
  int r, k;
  for (r = 0; r < 16; ++r) {
    if (r >= rows) {
      glyph[0][r] = glyph[1][r] = 0;
    } else if (width == 16) {
      glyph[0][r] = (uint8_t)(job->parts[0][2 * r] | job->parts[1][2 * r] | job->parts[2][2 * r]);
      glyph[1][r] = (uint8_t)(job->parts[0][2 * r + 1] | job->parts[1][2 * r + 1] |
                              job->parts[2][2 * r + 1]);
    } else {
      glyph[0][r] = job->parts[0][r];
    }
  }
  for (k = 0; k < halves; ++k) {
    TransposeBlock(RowsWord(glyph[k] + 4), RowsWord(glyph[k]), column[k][0]);
    TransposeBlock(RowsWord(glyph[k] + 12), RowsWord(glyph[k] + 8), column[k][1]);
  }
  for (k = c0; k < c0 + job->columns; ++k, ++page) {
    const uint32_t* block = column[k >> 3][0] + (k >> 2 & 1); /* its page 1 two words on */
    const unsigned at = 24u - 8u * ((unsigned)k & 3u);
    uint32_t w = ((block[0] >> at & 0xFFu) | (block[2] >> at & 0xFFu) << 8) & visible;
    uint32_t m = visible >> r0 << shift;
    uint8_t* d = page;
    w = w >> r0 << shift;
    for (; m != 0; m >>= 8, w >>= 8, d += stride) {
      const unsigned mb = m & 0xFFu, wb = w & 0xFFu;
      if (opaque)
        *d = (uint8_t)((*d & ~mb) | (ink & wb) | (background & mb & ~wb));
      else
        *d = (uint8_t)((*d & ~wb) | (ink & wb));
    }
  }
}

/* Row i of a block: the OR of the three parts' bytes, rows of 2 bytes. */
#define BLOCK_ROW(i) ((uint32_t)(a[2 * (i)] | b[2 * (i)] | c[2 * (i)]))

/* The job's glyph of `width` pixels and 16 rows, whole, onto a HAN_MONO_VLSB
 * surface at a page boundary, its top-left page byte at `d`: its blocks of
 * 8x8 transposed in registers and each page byte written once. */
HAN_NOINLINE static void DrawWholePages(const GlyphJob* job, uint8_t* d, int width) {
  const ptrdiff_t stride = job->surface->stride;
  const uint32_t ink = job->ink ? ~0u : 0u, background = job->background ? ~0u : 0u;
  const uint8_t *a = job->parts[0], *b = job->parts[1], *c = job->parts[2];
  int block, k;
  /* Top then bottom page of the left half, then of the right (16 wide). */
  for (block = 0; block < width >> 2; ++block, a += 16, b += 16, c += 16) {
    uint8_t* out = d + (block & 1) * stride + 8 * (block >> 1);
    uint32_t columns[2];
    if (width == 8) { /* one byte a row, one part */
      const uint8_t* rows = job->parts[0] + 8 * block;
      TransposeBlock(RowsWord(rows + 4), RowsWord(rows), columns);
    } else {
      if (block == 2) a -= 31, b -= 31, c -= 31; /* back to row 0, right byte */
      TransposeBlock(BLOCK_ROW(7) << 24 | BLOCK_ROW(6) << 16 | BLOCK_ROW(5) << 8 | BLOCK_ROW(4),
                     BLOCK_ROW(3) << 24 | BLOCK_ROW(2) << 16 | BLOCK_ROW(1) << 8 | BLOCK_ROW(0),
                     columns);
    }
    if (job->opaque) {
      const uint32_t left = (columns[0] & ink) | (~columns[0] & background),
                     right = (columns[1] & ink) | (~columns[1] & background);
      out[0] = (uint8_t)(left >> 24);
      out[1] = (uint8_t)(left >> 16);
      out[2] = (uint8_t)(left >> 8);
      out[3] = (uint8_t)left;
      out[4] = (uint8_t)(right >> 24);
      out[5] = (uint8_t)(right >> 16);
      out[6] = (uint8_t)(right >> 8);
      out[7] = (uint8_t)right;
    } else {
      for (k = 0; k < 8; ++k) {
        const unsigned v = columns[k >> 2] >> (24 - 8 * (k & 3)) & 0xFFu;
        out[k] = (uint8_t)((out[k] & ~v) | (v & ink));
      }
    }
  }
}

/* Draws the job's glyph of `width` pixels with its top-left pixel at (x, y),
 * at the job's scale, clipped to the surface, and adds what it covers to the
 * job's rectangle. */
static void DrawGlyph(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
  const int bpp = BytesPerPixel(s->format);
  const int shift = JOB_SCALE(job) - 1, w = width << shift, h = JOB_ROWS(job) << shift;
  int c0, r, r1;
  /* The tests are arranged so that no subtraction below can overflow. */
  if (x >= s->width || x <= -w || y >= s->height || y <= -h) return;
  c0 = x < 0 ? -x : 0;
  job->columns = (s->width - x < w ? s->width - x : w) - c0;
  r = y < 0 ? -y : 0;
  r1 = s->height - y < h ? s->height - y : h;
  if (x + c0 < job->left) job->left = x + c0;
  if (y + r < job->top) job->top = y + r;
  if (x + c0 + job->columns > job->right) job->right = x + c0 + job->columns;
  if (y + r1 > job->bottom) job->bottom = y + r1;
#ifdef HAN_CORE_WIDE
  if (bpp != 0) {
    const WideGlyph wide = {s,  job->parts, width,    JOB_ROWS(job),   shift,      x, y, c0,
                            job->columns, r, r1, job->ink, job->background, job->opaque};
    if (DrawWide(&wide, bpp)) return;
  }
#endif
  if (HAS_FORMAT(HAN_MONO_VLSB) && s->format == HAN_MONO_VLSB && shift == 0) {
    if (((unsigned)y & 7u) == 0 && r == 0 && r1 == GLYPH_ROWS && job->columns == width)
      DrawWholePages(job, s->pixels + (ptrdiff_t)(y >> 3) * s->stride + x, width);
    else
      DrawPagedGlyph(job, x, y, width, c0, r, r1);
    return;
  }
#if HAN_PAIRS
  if (PAIR_FORMATS && bpp != 0 && bpp <= 2 && job->opaque && shift == 0 && job->columns == width) {
    uint8_t* d = s->pixels + (ptrdiff_t)(y + r) * s->stride + (ptrdiff_t)x * bpp;
    if ((((uintptr_t)d | (uintptr_t)s->stride) & (2u * (uintptr_t)bpp - 1u)) == 0) {
      DrawPairGlyph(job, d, width, r, r1);
      return;
    }
  }
#endif
#if HAN_WORD_ROWS
  if (bpp == 4 && shift == 0 && ((HAN_CORE_FORMATS & (1u << HAN_BGRA8888 | 1u << HAN_RGBA8888)) != 0)) {
    DrawWordGlyph(job, x, y, width, c0, r, r1);
    return;
  }
#endif
  for (; r < r1; ++r) {
    const unsigned row = RowBits(job->parts, width, r >> shift);
    const uint32_t bits = (shift ? Doubled(row) : (uint32_t)row << 16) << c0;
    if (bits == 0 && !job->opaque) continue; /* a blank row, drawn transparent */
    if (bpp == 0) {
      /* HAN_MONO_VLSB comes here at 2x only. */
      if (HAS_FORMAT(HAN_MONO_HLSB) || (HAN_CORE_HAS_2X && HAS_FORMAT(HAN_MONO_VLSB)))
        DrawMonoRow(job, x + c0, y + r, bits);
    } else if (BYTE_FORMATS) {
      DrawBytesRow(job, x + c0, y + r, bits);
    }
  }
}

int han_core_draw_utf8_ex(const HanCoreFont* font, const HanSurface* surface, int x, int y,
                          const char* utf8, uint32_t ink, uint32_t background, unsigned flags,
                          HanCoreRect* touched) {
  const uint8_t* text = (const uint8_t*)utf8;
  GlyphJob job;
  int pen = x, line;
  if (touched != 0) {
    touched->x = x;
    touched->y = y;
    touched->width = touched->height = 0;
  }
  if (font == 0 || surface == 0 || utf8 == 0) return x;
  job.rows = han_core_internal_rows(font);
  if (job.rows == 0) return x;
  job.scale = HAN_CORE_HAS_2X && (flags & HAN_CORE_SCALE_2X) ? 2 : 1;
  line = job.rows * job.scale;
  job.surface = SurfaceUsable(surface) ? surface : 0;
  job.ink = PixelOf(surface->format, ink);
  job.background = PixelOf(surface->format, background);
  job.opaque = (flags & HAN_CORE_OPAQUE) != 0;
  job.left = job.top = HAN_INT_MAX;
  job.right = job.bottom = -HAN_INT_MAX;
#if HAN_WORD_VECTORS
  if (job.surface != 0 && BytesPerPixel(surface->format) == 4) MakeQuads(&job);
#endif
#if HAN_PAIRS
  if (PAIR_FORMATS && job.surface != 0 && job.opaque && BytesPerPixel(surface->format) != 0 &&
      BytesPerPixel(surface->format) <= 2)
    MakePairs(&job, BytesPerPixel(surface->format));
#endif
  text = han_core_internal_skip_bom(text);
  while (*text != 0) {
    const uint32_t c = han_core_internal_next(&text);
    int width, advance;
    if (c == LINE_BREAK) {
      pen = x;
      y = AdvancePen(y, line);
      continue;
    }
    width = han_core_internal_glyph_or_placeholder(font, job.rows, c,
                                                   job.surface != 0 ? job.parts : 0, job.scratch,
                                                   &advance);
    if (job.surface != 0 && width != 0) DrawGlyph(&job, pen, y, width);
    pen = AdvancePen(pen, advance * job.scale);
  }
  if (touched != 0 && job.right > job.left) {
    touched->x = job.left;
    touched->y = job.top;
    touched->width = job.right - job.left;
    touched->height = job.bottom - job.top;
  }
  return pen;
}

int han_core_draw_utf8(const HanCoreFont* font, const HanSurface* surface, int x, int y,
                       const char* utf8, uint32_t ink, uint32_t background, int opaque) {
  return han_core_draw_utf8_ex(font, surface, x, y, utf8, ink, background,
                               opaque ? (unsigned)HAN_CORE_OPAQUE : 0u, 0);
}
