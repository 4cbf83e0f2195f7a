/* The embedded core's raster drawing: glyphs into a caller's pixel buffer of
 * any of the eight formats, clipped, ink over or with the background, at 1x
 * or 2x. The core's rules are han_glyph.c's.
 *
 * HAN_CORE_FORMATS, defined when compiling this file as a mask of
 * (1u << HAN_...) bits, keeps only those formats (default: all eight); a
 * surface of a format left out draws nothing. A firmware that drives one
 * display carries the code of its format alone. Built with
 * HAN_CORE_SIZE_FIRST, every glyph takes the one general path of
 * han_draw_small_internal.h instead of the fast paths below.
 *
 * Each glyph is composed once, the up to three jamo glyphs of a syllable
 * ORed into eight words on the stack (a word at a time from a font aligned to
 * 4 bytes), and drawn from there: HAN_MONO_VLSB from its page bytes, made by
 * a bit transpose in registers, the other formats a row at a time. A line's
 * whole syllables in HAN_MONO_VLSB drawn opaque skip the words on the stack:
 * each goes from the font through registers into the surface (DrawPageRun). */
#include "han_core_internal.h"
#include "han_syllable_internal.h"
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
  /* Built for size with the mono formats alone, a format out of range gets
   * the same as the others, never drawn with (see SurfaceUsable). */
  if (HAN_CORE_SMALL && !BYTE_FORMATS) return (rgb & 0xFFFFFFu) != 0;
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
  /* Keeps rowBytes below from overflowing; built for size with the mono
   * formats alone, it cannot. */
  if ((BYTE_FORMATS || !HAN_CORE_SMALL) && s->width > (HAN_INT_MAX >> 2)) return 0;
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
#if defined(__OPTIMIZE_SIZE__) || defined(HAN_CORE_WIDE) || HAN_CORE_SMALL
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
#if defined(__GNUC__) && !HAN_CORE_SMALL
#define HAN_PAIRS 1
typedef uint32_t HanWord __attribute__((may_alias));
typedef uint16_t HanHalf __attribute__((may_alias));
#else
#define HAN_PAIRS 0
#endif

/* The glyph's pixels go to the surface a word at a time where the processor
 * is little-endian (a word's lowest byte is the first in memory, as the page
 * bytes and pixels below are laid out) and the compiler lets a word store go
 * into the caller's bytes; the words' alignment is checked where they are
 * used. Elsewhere a byte at a time. */
#if HAN_PAIRS && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define HAN_LE_WORDS 1
#else
#define HAN_LE_WORDS 0
#endif

enum { QUICK_PAGES = 4 }; /* see GlyphJob's quick */

/* HAN_MONO_VLSB drawn opaque takes a run of whole syllables on a page
 * boundary in one call (DrawPageRun), each from the font into the surface
 * with no step between: the display text of a firmware's OLED. Built for the
 * least code (HAN_CORE_NO_INLINE_PATHS) or without the format, it does not. */
#if HAN_LE_WORDS && !defined(HAN_CORE_NO_INLINE_PATHS)
#define HAN_PAGE_RUNS 1
#else
#define HAN_PAGE_RUNS 0
#endif

/* One call's drawing: where, with what, and the glyph under way. */
typedef struct GlyphJob {
  const HanSurface* surface; /* 0 when it cannot be drawn on: measure only */
  const uint8_t* parts[3];   /* the glyph, as han_core_internal_glyph_or_placeholder gives it */
  uint32_t ink, background;  /* pixels as PixelOf gives them */
  int opaque;
  int rows;    /* of a glyph, 1..16 */
  int scale;   /* 1 or 2 */
#if !HAN_CORE_SMALL
  int c0, columns; /* the glyph's columns inside the surface: c0 .. c0 + columns - 1 */
  int r0, r1;       /* and its rows (at the job's scale) */
#endif
  int left, top, right, bottom; /* what was drawn: x, y up to but not including right, bottom */
#if HAN_PAGE_RUNS
  /* For a run of syllables drawn whole (DrawPageRun): the Hangul font, or 0
   * when no glyph of this call can be drawn so, and the first page byte of the
   * line at the pen's row, or 0 when the line cannot take one. */
  const uint8_t* han;
  uint8_t* line;
#endif
  /* A glyph read through the font's accessor, then the glyph composed (in
   * place: Compose reads each of its bytes before it writes over them), or its
   * page bytes. */
  union {
    uint8_t scratch[HAN_GLYPH_BYTES];
    uint32_t glyph[8];
  } u;
#if HAN_PAIRS
  /* For each two ink bits (bit 1 leftmost), the two pixels of a one- or
   * two-byte format, opaque, as the surface holds them (a halfword's worth
   * for one byte a pixel). */
  HanWord pairs[4];
  /* How a glyph whole inside the surface may be drawn, known once a call: 1
   * or 2, bytes a pixel of the pair rows (drawn opaque, the pairs made);
   * QUICK_PAGES, HAN_MONO_VLSB opaque from the transpose; 0, the long way. */
  int quick;
#endif
#ifdef HAN_CORE_WIDE
  WideLine wide; /* the line a run of whole glyphs may take (WideRun) */
#endif
#if HAN_WORD_VECTORS
  HanWords quads[16]; /* four pixels for each four ink bits (bit 3 leftmost), opaque */
  HanWords masks[16]; /* the same with all ones for ink and zeros elsewhere */
#endif
} GlyphJob;

/* A job's glyph rows and scale, constant where the build carries only one. */
#define JOB_ROWS(job) (HAN_CORE_HAS_SHORT_ROWS ? (job)->rows : GLYPH_ROWS)
#define JOB_SCALE(job) (HAN_CORE_HAS_2X ? (job)->scale : 1)

#if HAN_CORE_SMALL
#include "han_draw_small_internal.h" /* the one general glyph path, and nothing below */
#else
/* ------------------------------------------------------------------------ */
/* The glyph, composed once                                                  */
/* ------------------------------------------------------------------------ */

/* Row r of the job's glyph of `width` pixels: its left byte in bits 0..7 and
 * its right byte in 8..15, 0 past the glyph's rows. */
static HAN_INLINE uint32_t RowBytes(const GlyphJob* job, int width, int r) {
  const uint8_t *a = job->parts[0], *b = job->parts[1], *c = job->parts[2];
  if (r >= JOB_ROWS(job)) return 0;
  if (width == 8) return a[r];
  return (uint32_t)(a[2 * r] | b[2 * r] | c[2 * r]) |
         (uint32_t)(a[2 * r + 1] | b[2 * r + 1] | c[2 * r + 1]) << 8;
}

/* Composing from words pays where a glyph's pixels are few instructions, the
 * bit-a-pixel and the one- and two-byte formats; a build that keeps only the
 * three- and four-byte formats, whose pixels cost some ten times the composing,
 * goes a byte at a time and stays smaller. */
#define COMPOSE_WORDS \
  (((HAN_CORE_FORMATS) & ~(1u << HAN_RGB888 | 1u << HAN_BGRA8888 | 1u << HAN_RGBA8888)) != 0)

/* The job's glyph of `width` pixels as eight words, the OR of its parts made
 * once: word i holds rows 2i and 2i + 1, each its left byte then its right
 * byte, from the word's lowest byte up (so a 16-row Hangul glyph is its own
 * 32 bytes as a little-endian processor loads them, and a font aligned to 4
 * bytes is read a word at a time); the rows past the glyph's are 0. */
static void Compose(const GlyphJob* job, int width, uint32_t g[8]) {
  uint32_t word;
  int r;
#if HAN_WORD_VECTORS
  /* With vector registers a syllable is two unaligned 16-byte loads a part,
   * wherever the font's bytes lie; all loaded before the composed glyph is
   * stored over a glyph read into the job's scratch. */
  if (width == 16 && JOB_ROWS(job) == GLYPH_ROWS) {
    HanWords lo, hi, t;
    __builtin_memcpy(&lo, job->parts[0], 16);
    __builtin_memcpy(&hi, job->parts[0] + 16, 16);
    __builtin_memcpy(&t, job->parts[1], 16);
    lo |= t;
    __builtin_memcpy(&t, job->parts[1] + 16, 16);
    hi |= t;
    __builtin_memcpy(&t, job->parts[2], 16);
    lo |= t;
    __builtin_memcpy(&t, job->parts[2] + 16, 16);
    hi |= t;
    __builtin_memcpy(g, &lo, 16);
    __builtin_memcpy(g + 4, &hi, 16);
    return;
  }
#endif
#if HAN_LE_WORDS
  const uint8_t *a = job->parts[0], *b = job->parts[1], *c = job->parts[2];
  if (COMPOSE_WORDS && width == 16 && JOB_ROWS(job) == GLYPH_ROWS &&
      (((uintptr_t)a | (uintptr_t)b | (uintptr_t)c) & 3u) == 0) {
    const HanWord *wa = (const HanWord*)(const void*)a, *wb = (const HanWord*)(const void*)b,
                  *wc = (const HanWord*)(const void*)c;
    /* Straight code: this is most of the reading of a syllable. */
    g[0] = wa[0] | wb[0] | wc[0];
    g[1] = wa[1] | wb[1] | wc[1];
    g[2] = wa[2] | wb[2] | wc[2];
    g[3] = wa[3] | wb[3] | wc[3];
    g[4] = wa[4] | wb[4] | wc[4];
    g[5] = wa[5] | wb[5] | wc[5];
    g[6] = wa[6] | wb[6] | wc[6];
    g[7] = wa[7] | wb[7] | wc[7];
    return;
  }
  if (COMPOSE_WORDS && width == 8 && JOB_ROWS(job) == GLYPH_ROWS && ((uintptr_t)a & 3u) == 0) {
    /* Four rows a word, spread into two; from the last back, in place. */
    const HanWord* rows = (const HanWord*)(const void*)a;
    for (r = 3; r >= 0; --r) {
      const uint32_t v = rows[r];
      g[2 * r + 1] = (v >> 16 & 0xFFu) | (v >> 8 & 0xFF0000u);
      g[2 * r] = (v & 0xFFu) | (v << 8 & 0xFF0000u);
    }
    return;
  }
#endif
  /* From the last row back: word r / 2 is written once rows r and r + 1 are
   * read, and no earlier row lies in its bytes, so that a glyph read into the
   * job's scratch is composed in place. */
  for (r = 15, word = 0; r >= 0; --r) {
    word = word << 16 | RowBytes(job, width, r);
    if ((r & 1) == 0) g[r >> 1] = word;
  }
}

/* Row r of a composed glyph, its leftmost pixel in bit 15. */
static HAN_INLINE unsigned RowOf(const uint32_t g[8], int r) {
  const uint32_t h = g[r >> 1] >> (16 * (r & 1));
  return (unsigned)((h & 0xFFu) << 8 | (h >> 8 & 0xFFu));
}

/* Row bits of 16 pixels doubled: each pixel twice, from bit 31 down. */
static HAN_INLINE uint32_t Doubled(unsigned bits) {
  uint32_t x = bits & 0xFFFFu;
  x = (x | x << 8) & 0x00FF00FFu;
  x = (x | x << 4) & 0x0F0F0F0Fu;
  x = (x | x << 2) & 0x33333333u;
  x = (x | x << 1) & 0x55555555u;
  return x | x << 1;
}

/* ------------------------------------------------------------------------ */
/* One bit a pixel                                                           */
/* ------------------------------------------------------------------------ */

/* Writes the bits of `w` where `m` has bits into the bytes d, d + step, ...,
 * one from the low byte of each, shifted on by 8 until `m` has none left: ink
 * where `w` has a bit (it has none outside `m`), and the rest of `m` the
 * background when drawn opaque, else left as it was. */
static void PutBytes(const GlyphJob* job, uint8_t* d, ptrdiff_t step, uint32_t w, uint32_t m) {
  const unsigned ink = job->ink ? 0xFFu : 0u, background = job->background ? 0xFFu : 0u;
  const int opaque = job->opaque;
  for (; m != 0; m >>= 8, w >>= 8, d += step) {
    const unsigned wb = w & 0xFFu, mb = opaque ? m & 0xFFu : wb;
    *d = (uint8_t)((*d & ~mb) | (ink & wb) | (background & mb & ~wb));
  }
}

/* A word's four bytes in the other order (one instruction where there is one). */
static HAN_INLINE uint32_t ByteSwap(uint32_t x) {
  return x >> 24 | (x >> 8 & 0xFF00u) | (x << 8 & 0xFF0000u) | x << 24;
}

/* A row at 1x onto HAN_MONO_HLSB: job->columns pixels from (px, py), their
 * bits from bit 31 of `bits` down, shifted into place and written in the two
 * or three bytes they cover. */
static void DrawHlsbRow(const GlyphJob* job, int px, int py, uint32_t bits) {
  const HanSurface* s = job->surface;
  const unsigned shift = (unsigned)px & 7u;
  const uint32_t m = ~0u << (32 - job->columns);
  PutBytes(job, s->pixels + (ptrdiff_t)py * s->stride + (px >> 3), 1,
           ByteSwap((bits & m) >> shift), ByteSwap(m >> shift));
}

/* A row onto a mono surface, at 2x: one bit a pixel, walked by its byte and mask. */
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

/* Exchanges the bits of `a` selected by `m` shifted up by `s` with those of
 * `b` selected by `m`. */
#define EXCHANGE(a, b, s, m) (t = ((a) >> (s) ^ (b)) & (m), (b) ^= t, (a) ^= t << (s))

/* Words that may be stored into the caller's bytes: the page bytes go straight
 * into a surface where they can. */
#if HAN_LE_WORDS
typedef HanWord PageWord;
#else
typedef uint32_t PageWord;
#endif

/* The page bytes of HAN_MONO_VLSB of the composed glyph `g` (as Compose makes
 * it), each ANDed with `flip` and XORed with `background`, into out[0 .. 3] for
 * rows 0..7 and out[step .. step + 3] for rows 8..15 (out[0..1] and
 * out[step .. step + 1] alone for a glyph 8 wide): out[k] holds columns 4k ..
 * 4k + 3, column 4k in the lowest byte, row 0 (or 8) in a byte's bit 0. `out`
 * may be `g` itself.
 *
 * A bit's place in the eight words is eight address bits, three of the word
 * and five in it, and the transpose is a reordering of them: five exchanges
 * of one of the word's address bits with one of the bit's, each a shift, two
 * exclusive ors and a mask on a pair of words, in registers, four words at a
 * time. */
HAN_NOINLINE static void Transpose(const uint32_t* g, int width, PageWord* out, ptrdiff_t step,
                                   uint32_t flip, uint32_t background) {
  int q;
  for (q = 0; q < 8; q += 4, out += step) {
    uint32_t w0 = g[q], w1 = g[q + 1], w2 = g[q + 2], w3 = g[q + 3], t;
    EXCHANGE(w0, w2, 4, 0x0F0F0F0Fu);
    EXCHANGE(w1, w3, 4, 0x0F0F0F0Fu);
    EXCHANGE(w0, w1, 2, 0x33333333u);
    EXCHANGE(w2, w3, 2, 0x33333333u);
    EXCHANGE(w1, w0, 16, 0x0000FFFFu);
    EXCHANGE(w3, w2, 16, 0x0000FFFFu);
    EXCHANGE(w1, w0, 1, 0x55555555u);
    EXCHANGE(w3, w2, 1, 0x55555555u);
    EXCHANGE(w0, w1, 8, 0x00FF00FFu);
    EXCHANGE(w2, w3, 8, 0x00FF00FFu);
    out[0] = (w2 & flip) ^ background;
    out[1] = (w0 & flip) ^ background;
    if (width == 16) {
      out[2] = (w3 & flip) ^ background;
      out[3] = (w1 & flip) ^ background;
    }
  }
}

#if HAN_LE_WORDS
/* Writes the page bytes in the job's glyph (as Transpose gives them) of a
 * glyph of `width` pixels at 1x, whole, transparent, onto a HAN_MONO_VLSB
 * surface from the page byte `d` on, on a page boundary and aligned for words:
 * four page bytes at a time. */
HAN_NOINLINE static void DrawWholePages(const GlyphJob* job, uint8_t* d, int width) {
  const uint32_t* g = job->u.glyph;
  HanWord* top = (HanWord*)(void*)d;
  HanWord* bottom = (HanWord*)(void*)(d + job->surface->stride);
  int k;
  for (k = 0; k < width >> 2; ++k) {
    top[k] = job->ink ? top[k] | g[k] : top[k] & ~g[k];
    bottom[k] = job->ink ? bottom[k] | g[k + 4] : bottom[k] & ~g[k + 4];
  }
}
#endif

/* The page bytes in the job's glyph of a glyph at 1x, its rows r0 .. r1 - 1
 * and columns c0 .. c0 + columns - 1, onto a HAN_MONO_VLSB surface with its
 * top-left pixel at (x, y), clipped or off a page boundary: a column at a
 * time, in two or three bytes. */
HAN_NOINLINE static void DrawPages(const GlyphJob* job, int x, int y) {
  const HanSurface* s = job->surface;
  const ptrdiff_t stride = s->stride;
  const int c0 = job->c0, r0 = job->r0;
  const uint32_t* g = job->u.glyph;
  const unsigned visible = ((1u << job->r1) - 1u) & ~((1u << r0) - 1u);
  const int top = y + r0; /* the first row drawn, inside the surface */
  const unsigned shift = (unsigned)top & 7u;
  uint8_t* page = s->pixels + (ptrdiff_t)(top >> 3) * stride + x + c0;
  int k;
  for (k = c0; k < c0 + job->columns; ++k, ++page) {
    const uint32_t* column = g + (k >> 2);
    const unsigned at = 8u * ((unsigned)k & 3u);
    const uint32_t v = ((column[0] >> at & 0xFFu) | (column[4] >> at & 0xFFu) << 8) & visible;
    PutBytes(job, page, stride, v >> r0 << shift, visible >> r0 << shift);
  }
}

/* The job's glyph of `width` pixels at 1x onto a HAN_MONO_VLSB surface, its
 * top-left pixel at (x, y), its rows and columns inside the surface the job's:
 * composed, then transposed into its page bytes. A whole glyph on a page
 * boundary drawn opaque into pages aligned for words, the usual line, goes
 * from the transpose straight into the surface. */
static HAN_INLINE void DrawVlsbGlyph(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
#if HAN_LE_WORDS
  /* A whole glyph on a page boundary, into pages aligned for words, drawn
   * transparent (drawn opaque, DrawOpaquePages took it). */
  const ptrdiff_t at = (ptrdiff_t)(y >> 3) * s->stride + x; /* its first page byte, if so */
  const int whole = !job->opaque && ((unsigned)y & 7u) == 0 && job->r0 == 0 &&
                    job->r1 == GLYPH_ROWS && job->columns == width &&
                    ((((uintptr_t)s->pixels + (uintptr_t)at) | (uintptr_t)s->stride) & 3u) == 0;
#endif
  Compose(job, width, job->u.glyph);
  Transpose(job->u.glyph, width, job->u.glyph, 4, ~0u, 0);
#if HAN_LE_WORDS
  if (whole) {
    DrawWholePages(job, s->pixels + at, width);
    return;
  }
#endif
  DrawPages(job, x, y);
}

/* ------------------------------------------------------------------------ */
/* Whole bytes a pixel                                                       */
/* ------------------------------------------------------------------------ */

/* One pixel `v` (first byte lowest) at `d`, byte by byte: no alignment
 * needed, and compilers merge the stores where the target allows. */
static HAN_INLINE void PutPixel(uint8_t* d, uint32_t v, int bpp) {
  d[0] = (uint8_t)v;
  if (bpp >= 2) d[1] = (uint8_t)(v >> 8);
  if (bpp >= 3) d[2] = (uint8_t)(v >> 16);
  if (bpp == 4) d[3] = (uint8_t)(v >> 24);
}

/* `n` pixels of a row onto a surface of whole bytes a pixel, from `d` on;
 * `bits` holds them from bit 31 down, 1 for ink. Kept out of line, a leaf
 * with few locals, so that the text loop and the pixel loop do not share one
 * frame. */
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
#if HAN_LE_WORDS
  if ((HAN_CORE_FORMATS & (1u << HAN_BGRA8888 | 1u << HAN_RGBA8888)) != 0 && bpp == 4 &&
      ((uintptr_t)d & 3u) == 0) {
    /* A word a pixel. */
    HanWord* p = (HanWord*)(void*)d;
    HanWord* const end = p + n;
    if (opaque) {
      for (; p != end; ++p, bits <<= 1) *p = bits & 0x80000000u ? ink : background;
    } else {
      for (; p != end; ++p, bits <<= 1)
        if (bits & 0x80000000u) *p = ink;
    }
    return;
  }
#endif
  if (HAS_FORMAT(HAN_RGB888) && bpp == 3) {
    /* Three bytes a pixel, the format's own loop. */
    for (; n > 0; --n, bits <<= 1, d += 3)
      if (opaque || (bits & 0x80000000u)) PutPixel(d, bits & 0x80000000u ? ink : background, 3);
    return;
  }
  for (; n > 0; --n, bits <<= 1, d += bpp) {
    if (bits & 0x80000000u)
      PutPixel(d, ink, bpp);
    else if (opaque)
      PutPixel(d, background, bpp);
  }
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
#define HALF_PAIR(table, index) (*(const HanHalf*)(const void*)((table) + (index)))

/* Rows r .. r1 - 1 of the job's composed glyph `g` of `width` pixels, whole and
 * opaque, onto a surface of one or two bytes a pixel whose rows are aligned
 * for stores of two pixels, the glyph's row r at `d`. */
HAN_NOINLINE static void DrawPairGlyph(const GlyphJob* job, uint8_t* d, int width, int r, int r1,
                                       const uint32_t g[8]) {
  const ptrdiff_t stride = job->surface->stride;
  const uint8_t* table = (const uint8_t*)job->pairs;
  const unsigned entry = 3u << 2; /* a pair's byte offset, from its ink bits */
  const int wide = job->quick == 2;
  /* The usual case, straight code: eight stores a row (words, or halfwords for
   * one byte a pixel), from the row's left byte in bits 0..7 and its right
   * byte in 8..15; at least one row, so the count is tested at the end. The
   * stores may alias the table, so each load stays in its place: the pair
   * that needs no shift goes last, when the row's bits may be overwritten. */
#if HAN_LE_WORDS
  const HanHalf* row = (const HanHalf*)(const void*)g + r; /* each row's two bytes */
#define ROW_HALVES(r) ((uint32_t)*row++)
#else
#define ROW_HALVES(r) (g[(r) >> 1] >> (16 * ((r)&1)))
#endif
  int n = r1 - r;

  if (wide && width == 16) {
    do {
      const uint32_t h = ROW_HALVES(r);
      HanWord* w = (HanWord*)(void*)d;
      w[0] = PAIR(table, h >> 4 & entry);
      w[1] = PAIR(table, h >> 2 & entry);
      w[3] = PAIR(table, h << 2 & entry);
      w[4] = PAIR(table, h >> 12 & entry);
      w[5] = PAIR(table, h >> 10 & entry);
      w[6] = PAIR(table, h >> 8 & entry);
      w[7] = PAIR(table, h >> 6 & entry);
      w[2] = PAIR(table, h & entry);
      ++r;
      d += stride;
    } while (--n != 0);
  } else if (wide) { /* 8 pixels wide: the row's left byte */
    do {
      const uint32_t h = ROW_HALVES(r);
      HanWord* w = (HanWord*)(void*)d;
      w[0] = PAIR(table, h >> 4 & entry);
      w[1] = PAIR(table, h >> 2 & entry);
      w[3] = PAIR(table, h << 2 & entry);
      w[2] = PAIR(table, h & entry);
      ++r;
      d += stride;
    } while (--n != 0);
  } else {
    do {
      const uint32_t h = ROW_HALVES(r);
      HanHalf* w = (HanHalf*)(void*)d;
      w[0] = HALF_PAIR(table, h >> 4 & entry);
      w[1] = HALF_PAIR(table, h >> 2 & entry);
      w[3] = HALF_PAIR(table, h << 2 & entry);
      if (width == 16) {
        w[4] = HALF_PAIR(table, h >> 12 & entry);
        w[5] = HALF_PAIR(table, h >> 10 & entry);
        w[6] = HALF_PAIR(table, h >> 8 & entry);
        w[7] = HALF_PAIR(table, h >> 6 & entry);
      }
      w[2] = HALF_PAIR(table, h & entry);
      ++r;
      d += stride;
    } while (--n != 0);
  }
#undef ROW_HALVES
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

/* Rows r .. r1 - 1 of the job's composed glyph `g`, each from column c0 on,
 * onto a surface of four bytes a pixel: the glyph's top-left pixel at (x, y).
 * Whole rows of 16 or 8 pixels, the usual case, take the fixed-length path;
 * clipped rows the general one. */
static void DrawWordGlyph(const GlyphJob* job, int x, int y, int c0, int r, int r1,
                          const uint32_t g[8]) {
  const HanSurface* s = job->surface;
  const int columns = job->columns, opaque = job->opaque;
  const ptrdiff_t stride = s->stride;
  uint8_t* d = s->pixels + (ptrdiff_t)(y + r) * stride + (ptrdiff_t)(x + c0) * 4;
#if HAN_LE_WORDS
  /* The composed words' bytes are the rows' own, left byte first: two byte
   * loads a row, fewer instructions than the shifts out of a word where the
   * rows' stores leave the row loop short of registers (as in WebAssembly). */
  const uint8_t* row = (const uint8_t*)g + 2 * r;
#define NEXT_ROW() (row += 2, (unsigned)row[-2] << 8 | row[-1])
#else
#define NEXT_ROW() RowOf(g, r)
#endif
  for (; r < r1; ++r, d += stride) {
    const unsigned bits = NEXT_ROW() << c0;
    if (bits == 0 && !opaque) continue; /* a blank row, drawn transparent */
    if (columns == 16)
      PutWords(d, bits, 16, job);
    else if (columns == 8)
      PutWords(d, bits, 8, job);
    else
      DrawBytes(job, d, (uint32_t)bits << 16, columns);
  }
#undef NEXT_ROW
}
#endif /* HAN_WORD_ROWS */

/* The job's composed glyph, its rows r0 .. r1 - 1 and columns c0 .. c0 +
 * columns - 1 at 1x or 2x (`shift` 0 or 1), a row at a time, its top-left
 * pixel at (x, y): every format but HAN_MONO_VLSB at 1x. */
HAN_NOINLINE static void DrawRows(const GlyphJob* job, int x, int y, int shift) {
  const HanSurface* s = job->surface;
  const int bpp = BytesPerPixel(s->format), c0 = job->c0, px = x + c0;
  int r = job->r0;
  /* The first row's pixels, for the byte formats. */
  ptrdiff_t at = (ptrdiff_t)(y + r) * s->stride + (ptrdiff_t)px * bpp;
  for (; r < job->r1; ++r, at += s->stride) {
    const unsigned row = RowOf(job->u.glyph, r >> shift);
    const uint32_t bits = (shift ? Doubled(row) : (uint32_t)row << 16) << c0;
    if (bits == 0 && !job->opaque) continue; /* a blank row, drawn transparent */
    if (bpp != 0) {
      if (BYTE_FORMATS) DrawBytes(job, s->pixels + at, bits, job->columns);
    } else if (HAS_FORMAT(HAN_MONO_HLSB) && shift == 0) {
      DrawHlsbRow(job, px, y + r, bits); /* HAN_MONO_VLSB comes here at 2x only */
    } else if (HAN_CORE_HAS_2X && ((HAN_CORE_FORMATS)&MONO_FORMATS) != 0) {
      DrawMonoRow(job, px, y + r, bits);
    }
  }
}

#if HAN_PAIRS && !defined(HAN_CORE_WIDE)
/* The usual glyph of a display's text, drawn opaque in a one- or two-byte
 * format: whole inside the surface at 1x into rows aligned for stores of two
 * pixels, it goes straight to the pair rows, with none of the clipping and few
 * enough values live to stay in registers. Returns 0, having drawn nothing,
 * for any other glyph. */
static HAN_INLINE int DrawWholePairs(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
  const int h = JOB_ROWS(job);
  const ptrdiff_t stride = s->stride;
  uint8_t* d;
  if (JOB_SCALE(job) != 1 || x < 0 || y < 0 || x > s->width - width || y > s->height - h) return 0;
  d = s->pixels + (ptrdiff_t)y * stride + (ptrdiff_t)x * job->quick;
  if ((((uintptr_t)d | (uintptr_t)stride) & (2u * (uintptr_t)job->quick - 1u)) != 0) return 0;
  if (x < job->left) job->left = x;
  if (y < job->top) job->top = y;
  if (x + width > job->right) job->right = x + width;
  if (y + h > job->bottom) job->bottom = y + h;
  Compose(job, width, job->u.glyph);
  DrawPairGlyph(job, d, width, 0, h, job->u.glyph);
  return 1;
}
#endif

#if HAN_LE_WORDS
/* The same for HAN_MONO_VLSB drawn opaque: a glyph of 16 rows whole inside
 * the surface at 1x on a page boundary, into pages aligned for words, goes
 * from the transpose straight into the surface. */
static HAN_INLINE int DrawOpaquePages(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
  const ptrdiff_t stride = s->stride;
  uint32_t background;
  uint8_t* d;
  if (JOB_SCALE(job) != 1 || JOB_ROWS(job) != GLYPH_ROWS || (y & 7) != 0 || x < 0 || y < 0 ||
      x > s->width - width || y > s->height - GLYPH_ROWS)
    return 0;
  d = s->pixels + (ptrdiff_t)(y >> 3) * stride + x;
  if ((((uintptr_t)d | (uintptr_t)stride) & 3u) != 0) return 0;
  if (x < job->left) job->left = x;
  if (y < job->top) job->top = y;
  if (x + width > job->right) job->right = x + width;
  if (y + GLYPH_ROWS > job->bottom) job->bottom = y + GLYPH_ROWS;
  Compose(job, width, job->u.glyph);
  background = job->background ? ~0u : 0u;
  Transpose(job->u.glyph, width, (HanWord*)(void*)d, stride >> 2,
            (job->ink ? ~0u : 0u) ^ background, background);
  return 1;
}
#endif

#if HAN_PAGE_RUNS
/* The page bytes of the syllable whose jamo glyphs are a, b and c (16 rows of
 * 2 bytes, aligned for words), each XORed with `background` (all zeros or all
 * ones), into top[0..3] for rows 0..7 and bottom[0..3] for rows 8..15, both
 * aligned for words: Compose and Transpose in one, for a whole syllable drawn
 * opaque. */
#if defined(__GNUC__) && defined(__thumb__) && !defined(__thumb2__)
/* The Cortex-M0 (Thumb-1: two-operand forms, eight low registers) by hand,
 * about 190 instructions a syllable where the compiler's two calls take some
 * 280: each half of the glyph ORed from its three parts straight into four
 * registers, Transpose's ten exchanges on them (t = a >> s ^ b, masked, into
 * b, and shifted back into a: six instructions each), the words left in the
 * order of the page so that one store multiple writes them. The exchanges
 * are written once, a subroutine of the block called for each half, with the
 * literal pool of their masks after it; what must live across the halves
 * waits in high registers. r7 is left alone (the frame pointer where there is
 * one). */
#define PAGE_EXCHANGE(a, b, s) \
  "lsrs r0, " a ", #" s "\n\t"   \
  "eors r0, " b "\n\t"           \
  "ands r0, r1\n\t"              \
  "eors " b ", r0\n\t"           \
  "lsls r0, r0, #" s "\n\t"      \
  "eors " a ", r0\n\t"
#define PAGE_EXCHANGE16(a, b)     \
  "lsrs r0, " a ", #16\n\t"      \
  "eors r0, " b "\n\t"           \
  "uxth r0, r0\n\t"              \
  "eors " b ", r0\n\t"           \
  "lsls r0, r0, #16\n\t"         \
  "eors " a ", r0\n\t"
/* The rows 2k and 2k + 1 of the half are word k, kept in r4, r6, r3, r5: the
 * order in which the exchanges leave the columns' words r3..r6. */
#define PAGE_TRANSPOSE                                                              \
  "ldr r1, =0x0F0F0F0F\n\t" PAGE_EXCHANGE("r4", "r3", "4") PAGE_EXCHANGE("r6", "r5", "4") \
  "ldr r1, =0x33333333\n\t" PAGE_EXCHANGE("r4", "r6", "2") PAGE_EXCHANGE("r3", "r5", "2") \
  PAGE_EXCHANGE16("r6", "r4") PAGE_EXCHANGE16("r5", "r3")                               \
  "ldr r1, =0x55555555\n\t" PAGE_EXCHANGE("r6", "r4", "1") PAGE_EXCHANGE("r5", "r3", "1") \
  "ldr r1, =0x00FF00FF\n\t" PAGE_EXCHANGE("r4", "r6", "8") PAGE_EXCHANGE("r3", "r5", "8")
/* Word k of each part, from byte `at` on, ORed into `into`. */
#define PAGE_OR(into, at) \
  "ldr r0, [r1, #" at "]\n\t" \
  "orrs " into ", r0\n\t"      \
  "ldr r0, [r2, #" at "]\n\t"  \
  "orrs " into ", r0\n\t"
#define PAGE_HALF(at0, at1, at2, at3)                                          \
  "ldr r4, [r0, #" at0 "]\n\t"                                                \
  "ldr r6, [r0, #" at1 "]\n\t"                                                \
  "ldr r3, [r0, #" at2 "]\n\t"                                                \
  "ldr r5, [r0, #" at3 "]\n\t" PAGE_OR("r4", at0) PAGE_OR("r6", at1) PAGE_OR("r3", at2) \
      PAGE_OR("r5", at3)
/* The background: none, or every bit of the four words flipped. */
#define PAGE_BACKGROUND \
  "mov r0, r8\n\t"    \
  "cmp r0, #0\n\t"    \
  "beq 1f\n\t"        \
  "mvns r3, r3\n\t"   \
  "mvns r4, r4\n\t"   \
  "mvns r5, r5\n\t"   \
  "mvns r6, r6\n"     \
  "1:\n\t"
static HAN_INLINE void PageSyllable(const uint8_t* a, const uint8_t* b, const uint8_t* c,
                                    HanWord* top, HanWord* bottom, uint32_t background) {
  register const uint8_t* ra __asm__("r0") = a;
  register const uint8_t* rb __asm__("r1") = b;
  register const uint8_t* rc __asm__("r2") = c;
  register HanWord* rt __asm__("r3") = top;
  register HanWord* rd __asm__("r4") = bottom;
  register uint32_t rg __asm__("r5") = background;
  __asm__ volatile(
      ".syntax unified\n\t" /* GCC gives inline assembly to the assembler in the older syntax */
      "mov ip, r3\n\t"
      "mov r11, r4\n\t"
      "mov r8, r5\n\t"
      "mov r9, r0\n\t"
      /* rows 0..7 */
      PAGE_HALF("0", "4", "8", "12")
      "mov r10, r1\n\t"
      "bl 2f\n\t"
      "mov r0, ip\n\t"
      "stm r0!, {r3, r4, r5, r6}\n\t"
      /* rows 8..15 */
      "mov r0, r9\n\t"
      "mov r1, r10\n\t"
      PAGE_HALF("16", "20", "24", "28")
      "bl 2f\n\t"
      "mov r0, r11\n\t"
      "stm r0!, {r3, r4, r5, r6}\n\t"
      "b 3f\n"
      /* the transpose and the background of a half, called twice */
      "2:\n\t"
      PAGE_TRANSPOSE PAGE_BACKGROUND
      "bx lr\n\t"
      ".ltorg\n"
      "3:\n\t"
      : "+l"(ra), "+l"(rb), "+l"(rc), "+l"(rt), "+l"(rd), "+l"(rg)
      :
      : "r6", "r8", "r9", "r10", "r11", "ip", "lr", "cc", "memory");
}
#undef PAGE_EXCHANGE
#undef PAGE_EXCHANGE16
#undef PAGE_TRANSPOSE
#undef PAGE_OR
#undef PAGE_HALF
#undef PAGE_BACKGROUND
#else
static HAN_INLINE void PageSyllable(const uint8_t* a, const uint8_t* b, const uint8_t* c,
                                    HanWord* top, HanWord* bottom, uint32_t background) {
  const HanWord *wa = (const HanWord*)(const void*)a, *wb = (const HanWord*)(const void*)b,
                *wc = (const HanWord*)(const void*)c;
  uint32_t g[8];
  int i;
  for (i = 0; i < 8; ++i) g[i] = wa[i] | wb[i] | wc[i];
  Transpose(g, 16, top, bottom - top, ~0u, background);
}
#endif

/* Sets the job's Hangul font and line for DrawPageRun, for the line whose
 * top row is y: the font when it is in memory aligned for words and the job
 * draws HAN_MONO_VLSB opaque at 1x with 16 rows, ink and background apart,
 * onto a surface at least a syllable wide, else 0; the line's first page byte
 * when it is on a page boundary, whole inside the surface and aligned for
 * words, else 0. Out of line: the drawing's loop keeps its frame small. */
HAN_NOINLINE static void SetPageLine(GlyphJob* job, const uint8_t* han, int y) {
  const HanSurface* s = job->surface;
  uint8_t* line = 0;
  if (!(HAS_FORMAT(HAN_MONO_VLSB) && job->quick == QUICK_PAGES && JOB_SCALE(job) == 1 &&
        JOB_ROWS(job) == GLYPH_ROWS && ((uintptr_t)han & 3u) == 0 &&
        job->ink != job->background && s->width >= 16))
    han = 0;
  if (han != 0 && (y & 7) == 0 && y >= 0 && y <= s->height - GLYPH_ROWS) {
    line = s->pixels + (ptrdiff_t)(y >> 3) * s->stride;
    if ((((uintptr_t)line | (uintptr_t)s->stride) & 3u) != 0) line = 0;
  }
  job->han = han;
  job->line = line;
}

/* Draws the syllables of `text` from its start, from the pen on, while each is
 * well-formed UTF-8 and whole inside the job's line (see SetPageLine), and adds
 * what they cover to the job's rectangle. Returns the bytes they took in bits
 * 0..31 and the pen after them in bits 32..63: in registers, so that neither
 * the text nor the pen of the caller's loop has to live in memory. The pen is
 * not negative. Stops at anything else, which the caller draws; once the pen
 * is past the line's last place for a syllable, or off the words' alignment,
 * no syllable of this line can be drawn here any more, and the line says so,
 * as it does when none was drawn. */
HAN_NOINLINE static uint64_t DrawPageRun(GlyphJob* job, const uint8_t* text, int pen, int y) {
  const uint8_t* p = text;
  const uint8_t* const han = job->han;
  const HanSurface* surface = job->surface;
  const ptrdiff_t words = surface->stride >> 2; /* from a page to the next */
  const int first = pen, last = surface->width - 16; /* the last pen a syllable fits at */
  const uint32_t background = job->background ? ~0u : 0u;
  if ((pen & 3) != 0) {
    job->line = 0; /* the pen keeps its alignment to the line's end: its steps are 8 or 16 */
    return (uint64_t)(uint32_t)pen << 32;
  }
  for (;;) {
    /* A syllable is three bytes, EA..ED and two continuation bytes, of a
     * value from U+AC00 to U+D7A3 (which leaves out ED's surrogates). */
    const uint32_t b0 = p[0] - 0xEAu;
    uint32_t b1, b2, s, index[3];
    HanWord* top;
    if (b0 > 3u) break;
    b1 = p[1] - 0x80u;
    if (b1 > 0x3Fu) break;
    b2 = p[2] - 0x80u;
    if (b2 > 0x3Fu) break;
    s = (b0 << 12 | b1 << 6 | b2) - (SYLLABLE_FIRST - 0xA000u);
    if (s > SYLLABLE_LAST - SYLLABLE_FIRST) break;
    if (pen > last) {
      job->line = 0; /* past the line's end */
      break;
    }
    han_core_internal_syllable_glyphs(s, index);
    top = (HanWord*)(void*)(job->line + pen);
    PageSyllable(han + HAN_GLYPH_BYTES * index[0], han + HAN_GLYPH_BYTES * index[1],
                 han + HAN_GLYPH_BYTES * index[2], top, top + words, background);
    p += 3;
    pen += 16;
  }
  if (pen == first) {
    job->line = 0; /* none drawn: the caller draws the text the long way (and cannot loop) */
  } else {
    if (first < job->left) job->left = first;
    if (y < job->top) job->top = y;
    if (pen > job->right) job->right = pen;
    if (y + GLYPH_ROWS > job->bottom) job->bottom = y + GLYPH_ROWS;
  }
  return (uint64_t)(uint32_t)pen << 32 | (uint32_t)(p - text);
}
#endif

#ifdef HAN_CORE_WIDE
/* Sets the job's line for WideRun, for the line whose top row is y: its row
 * when the call can take runs (see WideLine) and the line's 16 rows are
 * inside the surface, else 0. */
static void SetWideLine(GlyphJob* job, int y) {
  const HanSurface* s = job->surface;
  job->wide.row = job->wide.han != 0 && y >= 0 && y <= s->height - GLYPH_ROWS
                      ? s->pixels + (ptrdiff_t)y * s->stride
                      : 0;
}

/* Starts the job's WideLine for the call: the fonts when the call can take
 * runs, else none. */
static void StartWideLine(GlyphJob* job, const HanCoreFont* font, int y) {
  const HanSurface* s = job->surface;
  job->wide.han = 0;
  if (s != 0 && BytesPerPixel(s->format) == 4 && JOB_SCALE(job) == 1 &&
      JOB_ROWS(job) == GLYPH_ROWS && font->han != 0 && font->eng != 0) {
    job->wide.han = font->han;
    job->wide.eng = font->eng;
    job->wide.stride = s->stride;
    job->wide.width = s->width;
    job->wide.ink = job->ink;
    job->wide.background = job->background;
    job->wide.opaque = job->opaque;
  }
  SetWideLine(job, y);
}
#endif

/* Draws the job's glyph of `width` pixels with its top-left pixel at (x, y),
 * at the job's scale, clipped to the surface, and adds what it covers to the
 * job's rectangle. */
HAN_NOINLINE static void DrawGlyph(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
  int bpp, shift, w, h, c0, columns, r, r1;
  /* The usual glyphs first, each by a short way. */
#if HAN_LE_WORDS
  if (HAS_FORMAT(HAN_MONO_VLSB) && job->quick == QUICK_PAGES && DrawOpaquePages(job, x, y, width))
    return;
#endif
#if HAN_PAIRS && !defined(HAN_CORE_WIDE)
  if (PAIR_FORMATS && job->quick != 0 && job->quick != QUICK_PAGES &&
      DrawWholePairs(job, x, y, width))
    return;
#endif
  shift = JOB_SCALE(job) - 1;
  w = width << shift;
  h = JOB_ROWS(job) << shift;
  c0 = 0;
  columns = w;
  r = 0;
  r1 = h;
  /* The tests are arranged so that no subtraction below can overflow. */
  if (x < 0 || y < 0 || x > s->width - w || y > s->height - h) { /* clipped */
    if (x >= s->width || x <= -w || y >= s->height || y <= -h) return;
    c0 = x < 0 ? -x : 0;
    columns = (s->width - x < w ? s->width - x : w) - c0;
    r = y < 0 ? -y : 0;
    r1 = s->height - y < h ? s->height - y : h;
  }
  job->c0 = c0;
  job->columns = columns;
  job->r0 = r;
  job->r1 = r1;
  if (x + c0 < job->left) job->left = x + c0;
  if (y + r < job->top) job->top = y + r;
  if (x + c0 + columns > job->right) job->right = x + c0 + columns;
  if (y + r1 > job->bottom) job->bottom = y + r1;
  if (HAS_FORMAT(HAN_MONO_VLSB) && s->format == HAN_MONO_VLSB && shift == 0) {
    DrawVlsbGlyph(job, x, y, width);
    return;
  }
  bpp = BytesPerPixel(s->format);
#ifdef HAN_CORE_WIDE
  if (bpp != 0) {
    const WideGlyph wide = {s,  job->parts, width,    JOB_ROWS(job),   shift,      x, y, c0,
                            job->columns, r, r1, job->ink, job->background, job->opaque};
    if (DrawWide(&wide, bpp)) return;
  }
#endif
  Compose(job, width, job->u.glyph);
#if HAN_PAIRS
  if (PAIR_FORMATS && bpp != 0 && bpp <= 2 && job->opaque && shift == 0 && job->columns == width) {
    uint8_t* d = s->pixels + (ptrdiff_t)(y + r) * s->stride + (ptrdiff_t)x * bpp;
    if ((((uintptr_t)d | (uintptr_t)s->stride) & (2u * (uintptr_t)bpp - 1u)) == 0) {
      DrawPairGlyph(job, d, width, r, r1, job->u.glyph);
      return;
    }
  }
#endif
#if HAN_WORD_ROWS
  if (bpp == 4 && shift == 0 && ((HAN_CORE_FORMATS & (1u << HAN_BGRA8888 | 1u << HAN_RGBA8888)) != 0)) {
    DrawWordGlyph(job, x, y, c0, r, r1, job->u.glyph);
    return;
  }
#endif
  DrawRows(job, x, y, shift);
}
#endif /* HAN_CORE_SMALL */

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
#if HAN_CORE_SMALL
  /* Where the build has one height or one scale, JOB_ROWS and JOB_SCALE are
   * constants and these fields are never read: not even stored. */
  line = han_core_internal_rows(font);
  if (line == 0) return x;
  if (HAN_CORE_HAS_SHORT_ROWS) job.rows = line;
  if (HAN_CORE_HAS_2X) job.scale = flags & HAN_CORE_SCALE_2X ? 2 : 1;
  line = JOB_ROWS(&job) * JOB_SCALE(&job);
#else
  job.rows = han_core_internal_rows(font);
  if (job.rows == 0) return x;
  job.scale = HAN_CORE_HAS_2X && (flags & HAN_CORE_SCALE_2X) ? 2 : 1;
  line = job.rows * job.scale;
#endif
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
  job.quick = 0;
  if (PAIR_FORMATS && job.surface != 0 && job.opaque && BytesPerPixel(surface->format) != 0 &&
      BytesPerPixel(surface->format) <= 2) {
    job.quick = BytesPerPixel(surface->format);
    MakePairs(&job, job.quick);
  }
#if HAN_LE_WORDS
  if (HAS_FORMAT(HAN_MONO_VLSB) && job.surface != 0 && job.opaque && surface->format == HAN_MONO_VLSB)
    job.quick = QUICK_PAGES;
#endif
#endif
#if HAN_PAGE_RUNS
  if (HAS_FORMAT(HAN_MONO_VLSB)) SetPageLine(&job, font->han, y); /* else never read */
#endif
#ifdef HAN_CORE_WIDE
  StartWideLine(&job, font, y);
#endif
  text = han_core_internal_skip_bom(text);
  while (*text != 0) {
#ifdef HAN_CORE_WIDE
    const uint8_t* const at = text; /* the character's first byte */
#endif
    const uint32_t c = han_core_internal_next(&text);
    int width, advance;
#ifdef HAN_CORE_WIDE
    if (job.wide.row != 0 && pen >= 0 &&
        (c - SYLLABLE_FIRST <= SYLLABLE_LAST - SYLLABLE_FIRST ||
         c - ENG_FIRST_CODE <= ENG_LAST_CODE - ENG_FIRST_CODE)) {
      /* The character and those after it, in one call. Where it does not fit,
       * nothing more of this line will: the run clears the line, and the
       * character is read again and drawn the long way below. */
      const int first = pen;
      const uint64_t run = WideRun(&job.wide, at, pen);
      text = at + (uint32_t)run;
      pen = (int)(uint32_t)(run >> 32);
      if (pen != first) {
        if (first < job.left) job.left = first;
        if (y < job.top) job.top = y;
        if (pen > job.right) job.right = pen;
        if (y + GLYPH_ROWS > job.bottom) job.bottom = y + GLYPH_ROWS;
      }
      continue;
    }
#endif
#if HAN_PAGE_RUNS
    if (HAS_FORMAT(HAN_MONO_VLSB) && c - SYLLABLE_FIRST <= SYLLABLE_LAST - SYLLABLE_FIRST &&
        job.line != 0 && pen >= 0) {
      /* The syllable and those after it, from its three bytes on. Where it
       * does not fit, nothing of this line will: the run clears the line, and
       * the syllable is read again and drawn the long way below. */
      const uint64_t run = DrawPageRun(&job, text - 3, pen, y);
      text = text - 3 + (uint32_t)run;
      pen = (int)(uint32_t)(run >> 32);
      continue;
    }
#endif
    if (c == LINE_BREAK) {
      pen = x;
      y = AdvancePen(y, line);
#if HAN_PAGE_RUNS
      if (HAS_FORMAT(HAN_MONO_VLSB) && job.han != 0) SetPageLine(&job, job.han, y);
#endif
#ifdef HAN_CORE_WIDE
      SetWideLine(&job, y);
#endif
      continue;
    }
    width = han_core_internal_glyph_or_placeholder(font, JOB_ROWS(&job), c,
                                                   job.surface != 0 ? job.parts : 0, job.u.scratch,
                                                   &advance);
    if (job.surface != 0 && width != 0) DrawGlyph(&job, pen, y, width);
    pen = AdvancePen(pen, advance * JOB_SCALE(&job));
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
