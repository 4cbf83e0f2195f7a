/* The core's drawing built for size (HAN_CORE_SIZE_FIRST): one general path
 * for every glyph, scale, clip and format in place of han_draw.c's fast ones.
 * Included by han_draw.c alone, after its formats and its job; the string
 * loop, the pixel values and the surface test stay han_draw.c's.
 *
 * A glyph's rows come composed (han_core_internal_composed, which
 * han_core_glyph and the measuring share), then each pixel of its cell is
 * clipped to the surface, added to the touched rectangle and set in the
 * surface's format, in one loop with no call. The formats that
 * HAN_CORE_FORMATS leaves out are not compiled, so a firmware for one
 * display carries one short store. The cost is time: some 50 to 90
 * instructions a pixel on a Cortex-M0, where the default build's fast paths
 * take about two. */
#ifndef HAN_DRAW_SMALL_INTERNAL_H
#define HAN_DRAW_SMALL_INTERNAL_H

/* True where the build keeps no format outside `mask`, so that the writer
 * needs no test of the surface's format. */
#define ONLY_FORMATS(mask) (((HAN_CORE_FORMATS)&0xFFu & ~(mask)) == 0)

/* Draws the job's glyph of `width` pixels with its top-left pixel at (x, y),
 * at the job's scale, clipped to the surface, and adds what it covers to the
 * job's rectangle: each pixel of the cell inside the surface added to the
 * rectangle and, where ink or drawn opaque, set to the ink or the background.
 * A pixel's place is the pen's plus its place in the cell, wrapped as
 * unsigned: a pen near either end of int is outside, never an overflow. */
HAN_NOINLINE static void DrawGlyph(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
  const int shift = JOB_SCALE(job) - 1;
  const int vlsb = HAS_FORMAT(HAN_MONO_VLSB) &&
                   (ONLY_FORMATS(1u << HAN_MONO_VLSB) || s->format == HAN_MONO_VLSB);
  unsigned r, c;
  if (x >= s->width || x <= -(width << shift)) return; /* no column inside: a line's end */
  for (r = 0; r < (unsigned)JOB_ROWS(job) << shift; ++r) {
    const uint8_t* row = job->u.scratch + 2 * (r >> shift);
    /* The row's leftmost pixel in the top bit, tested as a sign. */
    const uint32_t bits = ((uint32_t)row[0] << 8 | row[1]) << 16;
    const unsigned py = (unsigned)y + r;
    uint8_t* line;
    if (py >= (unsigned)s->height) continue;
    /* A row inside has a column inside: the test above left none outside. */
    if ((int)py < job->top) job->top = (int)py;
    if ((int)py >= job->bottom) job->bottom = (int)py + 1;
    /* The row's first byte: its page's where a byte holds a column of 8 rows. */
    line = s->pixels + (ptrdiff_t)(vlsb ? py >> 3 : py) * s->stride;
    for (c = 0; c < (unsigned)width << shift; ++c) {
      const unsigned px = (unsigned)x + c, on = bits << (c >> shift) >> 31;
      uint8_t* d = line;
      uint32_t v = on ? job->ink : job->background;
      unsigned bit;
      int i;
      if (px >= (unsigned)s->width) continue;
      if ((int)px < job->left) job->left = (int)px;
      if ((int)px >= job->right) job->right = (int)px + 1;
      if (!(on | (unsigned)job->opaque)) continue;
      if (vlsb) {
        d += px;
        bit = 1u << (py & 7u);
      } else if (HAS_FORMAT(HAN_MONO_HLSB) &&
                 (ONLY_FORMATS(MONO_FORMATS) || s->format == HAN_MONO_HLSB)) {
        d += px >> 3;
        bit = 0x80u >> (px & 7u);
      } else {
        const int bpp = BytesPerPixel(s->format);
        d += (ptrdiff_t)px * bpp;
        for (i = 0; i < bpp; ++i, v >>= 8) d[i] = (uint8_t)v;
        continue;
      }
      *d = (uint8_t)(*d ^ ((*d ^ (0u - v)) & bit)); /* v is 0 or 1 here */
    }
  }
}

#undef ONLY_FORMATS

#endif /* HAN_DRAW_SMALL_INTERNAL_H */
