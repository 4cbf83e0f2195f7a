/* The glyph pack reader: glyphs for any set of code points, read in place from
 * a read-only file (mapped, in memory or in flash).
 *
 * The same rules as the rest of the core: freestanding C99, no heap, no C
 * library call, no writable static data, no division, no switch. Every integer
 * is read byte by byte, little-endian, so the pack may sit at any address.
 *
 * Layout (see the README's "Glyph packs"):
 *   0   4    magic 'H' 'B' 'G' 'P'
 *   4   1    version, 1
 *   5   1    glyph height in rows (1..16)
 *   6   2    reserved, 0
 *   8   4    N, the number of glyphs
 *   12  4    reserved, 0
 *   16  8*N  index, strictly ascending by code point; each entry a uint32 of
 *            code point (bits 0..23) and width 8 or 16 (bits 24..31), then a
 *            uint32 offset of the glyph's rows from the start of the pack
 *   ...      rows: `height` a glyph, top first; 1 byte a row for width 8, 2 for
 *            width 16; the leftmost pixel in bit 7 of a row's first byte */
#include "hanbitmap_core.h"

enum { PACK_HEADER_BYTES = 16, PACK_ENTRY_BYTES = 8, PACK_VERSION = 1, PACK_MAX_HEIGHT = 16 };

#define PACK_MAX_CODEPOINT 0x10FFFFu

static uint32_t ReadU32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint32_t han_core_pack_check(const uint8_t* data, uint32_t size) {
  uint32_t count, i, indexEnd, previous = 0;
  int height;
  if (!data || size < PACK_HEADER_BYTES) return 0;
  if (data[0] != 'H' || data[1] != 'B' || data[2] != 'G' || data[3] != 'P') return 0;
  if (data[4] != PACK_VERSION || data[6] != 0 || data[7] != 0 || ReadU32(data + 12) != 0) return 0;
  height = data[5];
  if (height < 1 || height > PACK_MAX_HEIGHT) return 0;
  count = ReadU32(data + 8);
  /* The index must fit: count <= (size - 16) / 8, written without a division
   * and without the product overflowing. */
  if (count == 0 || count > (size - PACK_HEADER_BYTES) >> 3) return 0;
  indexEnd = PACK_HEADER_BYTES + count * PACK_ENTRY_BYTES;
  for (i = 0; i < count; ++i) {
    const uint8_t* entry = data + PACK_HEADER_BYTES + i * PACK_ENTRY_BYTES;
    uint32_t key = ReadU32(entry);
    uint32_t codepoint = key & 0xFFFFFFu;
    uint32_t width = key >> 24;
    uint32_t offset = ReadU32(entry + 4);
    uint32_t bytes;
    if (width != 8 && width != 16) return 0;
    if (codepoint > PACK_MAX_CODEPOINT || (i > 0 && codepoint <= previous)) return 0;
    bytes = width == 16 ? (uint32_t)height << 1 : (uint32_t)height;
    /* Rows lie after the index and wholly inside the pack. */
    if (offset < indexEnd || offset > size || bytes > size - offset) return 0;
    previous = codepoint;
  }
  return count;
}

int han_core_pack_glyph(const uint8_t* data, uint32_t codepoint, const uint8_t** rows) {
  uint32_t low = 0, high;
  if (!data || codepoint > PACK_MAX_CODEPOINT) return 0;
  high = ReadU32(data + 8);
  while (low < high) {
    uint32_t middle = low + ((high - low) >> 1);
    const uint8_t* entry = data + PACK_HEADER_BYTES + middle * PACK_ENTRY_BYTES;
    uint32_t key = ReadU32(entry);
    uint32_t here = key & 0xFFFFFFu;
    if (here == codepoint) {
      if (rows) *rows = data + ReadU32(entry + 4);
      return (int)(key >> 24);
    }
    if (here < codepoint)
      low = middle + 1;
    else
      high = middle;
  }
  return 0;
}

int han_core_pack_height(const uint8_t* data) { return data ? data[5] : 0; }
