#include "tools/legibility.h"

#include <algorithm>

namespace {

// Whether the 16x16 cell (256 pixels, 0 or 1) has a solid size x size block of ink.
bool HasBlob(const std::uint8_t* cell, int size) {
  for (int y = 0; y + size <= 16; ++y)
    for (int x = 0; x + size <= 16; ++x) {
      bool solid = true;
      for (int dy = 0; dy < size && solid; ++dy)
        for (int dx = 0; dx < size && solid; ++dx) solid = cell[(y + dy) * 16 + x + dx] != 0;
      if (solid) return true;
    }
  return false;
}

std::vector<std::uint8_t> DrawnCell(const SyllableDrawings& d, int n) {
  std::vector<std::uint8_t> cell(kCellPixels);
  for (int p = 0; p < kCellPixels; ++p)
    cell[p] = d.ink[static_cast<std::size_t>(p) * kSyllables + n];
  return cell;
}

}  // namespace

Legibility MeasureLegibility(const std::vector<std::uint8_t>& font, const SyllableDrawings& d) {
  Legibility l;
  // The blob size: the smallest square that fewer than 1% of the drawings hold, so
  // that the strokes of a bold face are not taken for blobs.
  long drawn = 0;
  for (int n = 0; n < kSyllables; ++n) drawn += d.drawn[n];
  constexpr int kLargestBlob = 8;
  for (l.blobSize = 3;; ++l.blobSize) {
    l.drawnBlobbed = 0;
    for (int n = 0; n < kSyllables; ++n)
      if (d.drawn[n]) l.drawnBlobbed += HasBlob(DrawnCell(d, n).data(), l.blobSize);
    if (l.drawnBlobbed * 100 < drawn || l.blobSize == kLargestBlob) break;
  }
  for (int n = 0; n < kSyllables; ++n) {
    if (!d.drawn[n]) continue;
    const std::vector<std::uint8_t> cell = DrawnCell(d, n);
    l.heaviestDrawn =
        std::max(l.heaviestDrawn, static_cast<int>(std::count(cell.begin(), cell.end(), 1)));
  }
  std::uint8_t cell[kCellPixels];
  for (int n = 0; n < kSyllables; ++n) {
    if (d.drawn[n]) continue;
    const std::vector<std::uint8_t> glyph = ComposeSyllable(font, n);
    int ink = 0;
    for (int p = 0; p < kCellPixels; ++p) ink += cell[p] = (glyph[p / 8] >> (7 - p % 8)) & 1;
    ++l.undrawn;
    l.undrawnBlobbed += HasBlob(cell, l.blobSize);
    l.undrawnHeavier += ink > l.heaviestDrawn;
  }
  return l;
}
