// Copying and scaling between images, with zero source pixels transparent, and
// clearing a rectangle of an image.
//
// Sampling follows single-precision accumulators: destination column n shows
// source column sx + trunc(X_n), X_n being the float sum of n steps sw / dw (the
// same for rows). Byte offsets are exact integers, and every rectangle is clipped
// so that nothing outside either pixel block is read or written.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/image.h"
#include "platform/clip_internal.h"

namespace {

// Blue, green and red of every entry; the fourth byte of each stays. Done a whole
// entry at a time under a mask made from an RGBQUAD, so it holds on either byte
// order.
void CopyColourTable(DibImage* destination, const DibImage* source) {
  auto* to = reinterpret_cast<std::uint8_t*>(destination->bitmapInfo->bmiColors);
  const auto* from = reinterpret_cast<const std::uint8_t*>(source->bitmapInfo->bmiColors);
  const RGBQUAD colourBytes{0xFF, 0xFF, 0xFF, 0};
  std::uint32_t mask;
  std::memcpy(&mask, &colourBytes, sizeof mask);
  for (int i = 0; i < 256 * 4; i += 4) {
    std::uint32_t kept, taken;
    std::memcpy(&kept, to + i, 4);
    std::memcpy(&taken, from + i, 4);
    kept = (kept & ~mask) | (taken & mask);
    std::memcpy(to + i, &kept, 4);
  }
}

// The step between sampling positions: divided exactly, then rounded once to
// single precision.
float SamplingStep(int sourceSize, int destinationSize) {
  return static_cast<float>(static_cast<long double>(sourceSize) / destinationSize);
}

// The accumulator after n single-precision additions of `step`. A sum that no
// longer grows stays where it is, which bounds the walk whatever n is.
float Accumulate(float step, std::int64_t n) {
  float sum = 0.0f;
  for (std::int64_t i = 0; i < n; ++i) {
    const float next = sum + step;
    if (next == sum) break;
    sum = next;
  }
  return sum;
}

// The source index (0 .. size - 1 of the source rectangle) that the accumulator
// selects. Rounding in a very long sum could carry it to the rectangle's end;
// it then reads the last index instead of one past it.
std::int64_t SampledIndex(float accumulator, int size) {
  const auto index = static_cast<std::int64_t>(accumulator);  // truncates; never negative
  return index < size ? index : size - 1;
}

// One row of each depth: the map holds, for every destination pixel of the run,
// the byte offset of its source pixel within the source row. A pixel's bytes are
// read before any is stored, so that no store forces them to be read again.
void CopyRow8(std::uint8_t* to, const std::uint8_t* from, const int* map, std::size_t count) {
  // A select rather than a branch: zero pixels scattered in a picture would be
  // mispredicted.
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {  // four at a time: the loop's own work is most of it
    const std::uint8_t a = from[map[i]], b = from[map[i + 1]];
    const std::uint8_t c = from[map[i + 2]], d = from[map[i + 3]];
    to[i] = a != 0 ? a : to[i];
    to[i + 1] = b != 0 ? b : to[i + 1];
    to[i + 2] = c != 0 ? c : to[i + 2];
    to[i + 3] = d != 0 ? d : to[i + 3];
  }
  for (; i < count; ++i) {
    const std::uint8_t value = from[map[i]];
    to[i] = value != 0 ? value : to[i];
  }
}

void CopyRow16(std::uint8_t* to, const std::uint8_t* from, const int* map, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, to += 2) {
    const std::uint8_t low = from[map[i]], high = from[map[i] + 1];
    if ((low | high) != 0) {
      to[0] = low;
      to[1] = high;
    }
  }
}

void CopyRow24(std::uint8_t* to, const std::uint8_t* from, const int* map, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, to += 3) {
    const std::uint8_t* pixel = from + map[i];
    const std::uint8_t blue = pixel[0], green = pixel[1], red = pixel[2];
    if ((blue | green | red) != 0) {
      to[0] = blue;
      to[1] = green;
      to[2] = red;
    }
  }
}

// One-for-one rows: `count` pixels from `from` onto `to`, zero pixels left out.
// Eight-bit rows are a select per byte, which compilers turn into vector blends;
// wider pixels go as runs of non-zero pixels, each one memcpy.
void CopyRun8(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) to[i] = from[i] != 0 ? from[i] : to[i];
}

// True when one of the eight bytes at `at` is zero.
bool HasZeroByte(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
}

template <int bytes>
void CopyRunWide(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  auto blank = [from](std::size_t i) {
    unsigned any = 0;
    for (int b = 0; b < bytes; ++b) any |= from[i * bytes + b];
    return any == 0;
  };
  // Eight pixels without a zero byte hold no zero pixel: such stretches are
  // passed over a 64-bit word at a time.
  constexpr std::size_t STRETCH = 8;
  auto noneBlank = [from](std::size_t i) {
    for (std::size_t w = 0; w < bytes; ++w)
      if (HasZeroByte(from + i * bytes + 8 * w)) return false;
    return true;
  };
  std::size_t i = 0;
  while (i < count) {
    while (i < count && blank(i)) ++i;
    const std::size_t start = i;
    for (;;) {
      while (i + STRETCH <= count && noneBlank(i)) i += STRETCH;
      if (i >= count || blank(i)) break;
      ++i;
    }
    std::memcpy(to + start * bytes, from + start * bytes, (i - start) * bytes);
  }
}

}  // namespace

void StretchCopyImage(DibImage* destination, int dx, int dy, int dw, int dh, const DibImage* source,
                      int sx, int sy, int sw, int sh) {
  if (!ImageHoldsPixels(destination) || !ImageHoldsPixels(source)) return;
  // The colours travel with the copy even when no pixel does.
  CopyColourTable(destination, source);

  const int bpp = source->bpp;
  if (destination->bpp != bpp || (bpp != 8 && bpp != 16 && bpp != 24)) return;
  const int bytes = bpp / 8;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;

  const ClipRect clip = ClipRectangle(dx, dy, dw, dh, destination->width, destination->height);
  if (clip.Empty()) return;
  const ClipSpan columns = clip.columns;
  const ClipSpan rows = clip.rows;

  // Column map of the visible destination columns whose source column lies in
  // the source image. Sampled columns never decrease, so those form one run.
  const float columnStep = SamplingStep(sw, dw);
  std::vector<int> map;
  map.reserve(static_cast<std::size_t>(columns.last - columns.first));
  std::int64_t firstColumn = columns.first;
  float x = Accumulate(columnStep, columns.first);
  for (std::int64_t n = columns.first; n < columns.last; ++n, x += columnStep) {
    // An unscaled copy is exact even where a float sum of ones would stop at 2^24.
    const std::int64_t column = sx + (sw == dw ? n : SampledIndex(x, sw));
    if (column < 0) {
      firstColumn = n + 1;
      continue;
    }
    if (column >= source->width) break;
    map.push_back(static_cast<int>(column * bytes));
  }
  if (map.empty()) return;

  const float rowStep = SamplingStep(sh, dh);
  float y = Accumulate(rowStep, rows.first);
  std::uint8_t* to =
      destination->pixels + (dy + rows.first) * destination->stride + (dx + firstColumn) * bytes;
  for (std::int64_t r = rows.first; r < rows.last; ++r, y += rowStep, to += destination->stride) {
    const std::int64_t row = sy + (sh == dh ? r : SampledIndex(y, sh));
    if (row < 0) continue;
    if (row >= source->height) break;
    const std::uint8_t* from = source->pixels + row * source->stride;
    if (sw == dw) {  // one for one: the map is a run of consecutive pixels
      const std::uint8_t* run = from + map[0];
      switch (bpp) {
        case 8: CopyRun8(to, run, map.size()); break;
        case 16: CopyRunWide<2>(to, run, map.size()); break;
        default: CopyRunWide<3>(to, run, map.size()); break;
      }
      continue;
    }
    switch (bpp) {
      case 8: CopyRow8(to, from, map.data(), map.size()); break;
      case 16: CopyRow16(to, from, map.data(), map.size()); break;
      default: CopyRow24(to, from, map.data(), map.size()); break;
    }
  }
}

void CopyImageRect(DibImage* destination, int dx, int dy, const DibImage* source, int sx, int sy,
                   int w, int h) {
  StretchCopyImage(destination, dx, dy, w, h, source, sx, sy, w, h);
}

void ClearImageRows(DibImage* image, int x, int y, int w, int h) {
  if (!ImageHoldsPixels(image) || w <= 0 || h <= 0) return;
  const ClipRect clip = ClipRectangle(x, y, w, h, image->width, image->height);
  if (clip.Empty()) return;
  const ClipSpan columns = clip.columns;
  const ClipSpan rows = clip.rows;
  const std::int64_t left = x + columns.first;
  const std::int64_t right = x + columns.last;  // one past the last pixel
  std::uint8_t* row = image->pixels + (y + rows.first) * image->stride;
  const std::int64_t stride = image->stride;

  if (image->bpp == 1) {
    // Eight pixels a byte, leftmost in the top bit.
    for (std::int64_t r = rows.first; r < rows.last; ++r, row += stride)
      for (std::int64_t p = left; p < right && p / 8 < stride; ++p)
        row[p / 8] &= static_cast<std::uint8_t>(~(0x80u >> (p % 8)));
    return;
  }
  const int bytes = image->bpp / 8;
  const std::int64_t start = std::min(left * bytes, stride);
  const std::int64_t end = std::min(right * bytes, stride);
  if (start >= end) return;
  for (std::int64_t r = rows.first; r < rows.last; ++r, row += stride)
    std::memset(row + start, 0, static_cast<std::size_t>(end - start));
}
