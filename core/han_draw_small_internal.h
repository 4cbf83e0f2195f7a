/* The core's drawing built for size (HAN_CORE_SIZE_FIRST): one general path
 * for every glyph, scale, clip and format in place of han_draw.c's fast ones.
 * Included by han_draw.c alone, after its formats, its job and its clipping;
 * the string loop, the pixel values and the surface test stay han_draw.c's.
 *
 * A glyph's rows are composed once (han_core_internal_compose), then its
 * visible pixels are written one at a time by the writer of the surface's
 * format. The writers of formats that HAN_CORE_FORMATS leaves out are not
 * compiled, so a firmware for one display carries one short writer: the
 * cost is time, some ten to twenty instructions a pixel on a Cortex-M0. */
#ifndef HAN_DRAW_SMALL_INTERNAL_H
#define HAN_DRAW_SMALL_INTERNAL_H

/* True where the build keeps `format` and no other format of its kind, so
 * that the writer needs no test of the surface's format. */
#define ONLY_FORMATS(mask) (((HAN_CORE_FORMATS)&0xFFu & ~(mask)) == 0)

/* Where row `py` of the surface starts: its first byte, and for
 * HAN_MONO_VLSB the row's bit in each byte of its page. */
static HAN_INLINE uint8_t* RowStart(const HanSurface* s, int py, unsigned* bit) {
  if (HAS_FORMAT(HAN_MONO_VLSB) &&
      (ONLY_FORMATS(1u << HAN_MONO_VLSB) || s->format == HAN_MONO_VLSB)) {
    *bit = 1u << (py & 7);
    return s->pixels + (ptrdiff_t)(py >> 3) * s->stride;
  }
  *bit = 0;
  return s->pixels + (ptrdiff_t)py * s->stride;
}

/* Pixel `px` of the row that RowStart gave, inside the surface, set to `v`
 * (as PixelOf gives it). */
static HAN_INLINE void PutPixel(const HanSurface* s, uint8_t* d, unsigned bit, int px, uint32_t v) {
  int i;
  if (HAS_FORMAT(HAN_MONO_VLSB) &&
      (ONLY_FORMATS(1u << HAN_MONO_VLSB) || s->format == HAN_MONO_VLSB)) {
    d += px;
  } else if (HAS_FORMAT(HAN_MONO_HLSB) &&
             (ONLY_FORMATS(MONO_FORMATS) || s->format == HAN_MONO_HLSB)) {
    d += px >> 3;
    bit = 0x80u >> (px & 7);
  } else {
    const int bpp = BytesPerPixel(s->format);
    d += (ptrdiff_t)px * bpp;
    for (i = 0; i < bpp; ++i, v >>= 8) d[i] = (uint8_t)v;
    return;
  }
  *d = (uint8_t)(v ? *d | bit : *d & ~bit);
}

/* Draws the job's glyph of `width` pixels with its top-left pixel at (x, y),
 * at the job's scale, clipped to the surface, and adds what it covers to the
 * job's rectangle: the ink where a bit is set, else the background when drawn
 * opaque. */
static HAN_INLINE void DrawGlyph(GlyphJob* job, int x, int y, int width) {
  const HanSurface* s = job->surface;
  const int shift = JOB_SCALE(job) - 1;
  unsigned r, c;
  han_core_internal_compose(job->parts, width, JOB_ROWS(job), job->u.scratch);
  for (r = 0; r < (unsigned)JOB_ROWS(job) << shift; ++r) {
    const uint8_t* row = job->u.scratch + 2 * (r >> shift);
    const unsigned bits = (unsigned)row[0] << 8 | row[1];
    const unsigned py = (unsigned)y + r;
    unsigned bit;
    uint8_t* d;
    if (py >= (unsigned)s->height) continue;
    d = RowStart(s, (int)py, &bit);
    for (c = 0; c < (unsigned)width << shift; ++c) {
      const unsigned on = bits << (c >> shift) & 0x8000u, px = (unsigned)x + c;
      if (px >= (unsigned)s->width) continue;
      if ((int)px < job->left) job->left = (int)px;
      if ((int)px >= job->right) job->right = (int)px + 1;
      if ((int)py < job->top) job->top = (int)py;
      if ((int)py >= job->bottom) job->bottom = (int)py + 1;
      if (on || job->opaque) PutPixel(s, d, bit, (int)px, on ? job->ink : job->background);
    }
  }
}

#undef ONLY_FORMATS

#endif /* HAN_DRAW_SMALL_INTERNAL_H */
