/* The nibble table: the four pixels of every four bits of a glyph row, for
 * the drawing loops that write four pixels at once (the core's own on
 * four-byte surfaces, the platform layer's glyph blits).
 *
 * Freestanding C99 like the rest of the core: no heap, no C library call, no
 * writable static data, no division, no switch. */
#include "hanbitmap_core.h"

void han_core_nibble_pixels(uint32_t set, uint32_t clear, uint32_t pixels[16][4]) {
  int n, k;
  for (n = 0; n < 16; ++n)
    for (k = 0; k < 4; ++k) pixels[n][k] = (n >> (3 - k)) & 1 ? set : clear;
}
