// Block transfers onto a device context: StretchDIBits from a device-independent
// bitmap of 1, 8 or 24 bits per pixel, StretchBlt from another context or from
// the same one.
//
// Sampling (every stretch mode), as Win32's GDI does it: along an axis where m
// destination pixels come from n source pixels, destination pixel i (counted
// from the rectangle's left or top edge as it shows on screen) takes source pixel
//   i                          when m = n,
//   ((2i + 1)n - 1) div 2m     when enlarging (an exact tie goes to the lower pixel),
//   ((2i + 2)n - m) div 2m     when shrinking columns,
//   (2in + m) div 2m           when shrinking rows,
// counted from the source rectangle's edge. Destination pixels outside the
// destination bitmap are not touched, nor are those whose source pixel lies
// outside the source bitmap.
// Raster operations that do not read the source (BLACKNESS, PATCOPY, DSTINVERT, ...)
// apply to the whole destination rectangle. Negative sizes (Win32's mirroring) and
// zero sizes draw nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bit_expand_internal.h"
#include "platform/clip_internal.h"
#include "platform/gdi_bitmap.h"
#include "platform/gdi_internal.h"

namespace {

using i64 = std::int64_t;

constexpr unsigned CODE_SRCCOPY = 0xCC;
constexpr unsigned CODE_SRCAND = 0x88;
constexpr std::uint32_t WHITE_PIXEL = 0x00FFFFFFu;

struct Rect {
  i64 x, y, w, h;
};

// The constant term b of the sampling rule (2in + b) div 2m for a source span
// of n pixels drawn onto m; it is never negative.
i64 SamplingOffset(i64 n, i64 m, bool columns) {
  if (m == n) return 0;
  if (m > n) return n - 1;
  return columns ? 2 * n - m : m;
}

// Steps through origin + (2i * size + offset) div (2 * count) for i = first,
// first + 1, ... without a division per step. Every product fits 64 bits, since
// i < count, offset < 2 * max(size, count) and size, count < 2^31.
class Sampler {
 public:
  Sampler(i64 first, i64 origin, i64 size, i64 count, bool columns) : denominator_(2 * count) {
    if (size == count) {  // one for one, the common case: no division
      step_ = 1;
      value_ = origin + first;
      return;
    }
    step_ = 2 * size / denominator_;
    stepRest_ = 2 * size % denominator_;
    const i64 numerator = 2 * first * size + SamplingOffset(size, count, columns);
    value_ = origin + numerator / denominator_;
    rest_ = numerator % denominator_;
  }
  i64 value() const { return value_; }
  void Next() {
    value_ += step_;
    rest_ += stepRest_;
    if (rest_ >= denominator_) {
      rest_ -= denominator_;
      ++value_;
    }
  }

 private:
  i64 denominator_, step_ = 0, stepRest_ = 0;
  i64 value_ = 0, rest_ = 0;
};

// Sources. Each has the bounds of its pixels in source coordinates (x0 <= u <
// x1, y0 <= v < y1), Row(v) and At(row, u) giving a pixel 0x00RRGGBB.
struct DibSource {
  const std::uint8_t* bits;
  i64 stride;
  i64 height;
  bool topDown;
  const std::uint32_t* colours;  // the colour table as pixels (1 and 8 bits)
  i64 x0, x1, y0, y1;
  const std::uint8_t* Row(i64 v) const { return bits + (topDown ? v : height - 1 - v) * stride; }
};
struct Dib1 : DibSource {
  std::uint32_t At(const std::uint8_t* row, i64 u) const {
    return colours[(row[u >> 3] >> (7 - (u & 7))) & 1];
  }
};
struct Dib8 : DibSource {
  std::uint32_t At(const std::uint8_t* row, i64 u) const { return colours[row[u]]; }
};
struct Dib24 : DibSource {
  std::uint32_t At(const std::uint8_t* row, i64 u) const {
    const std::uint8_t* p = row + 3 * u;  // blue, green, red
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16;
  }
};
// 32-bit pixels: a context's bitmap, or a copy of part of it (x0, y0 at `base`).
// A pixel's fourth byte is unused and reads as 0, whatever was written there
// through the bitmap's rows: every drawn pixel gets a 0 there.
struct PixelSource {
  const std::uint32_t* base;
  i64 pitch;
  i64 x0, x1, y0, y1;
  const std::uint32_t* Row(i64 v) const { return base + (v - y0) * pitch; }
  std::uint32_t At(const std::uint32_t* row, i64 u) const { return row[u - x0] & WHITE_PIXEL; }
};

// Raster operations: the two that drawing uses most, and every other code.
struct CopyOp {
  std::uint32_t operator()(std::uint32_t s, std::uint32_t) const { return s; }
};
struct AndOp {
  std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const { return s & d; }
};
struct TernaryOp {
  unsigned code;
  std::uint32_t pattern;
  std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
    return ApplyTernary(code, pattern, s, d);
  }
};

// One row one for one: n source pixels from column u0 onto `out`.
template <class Source, class Row, class Op>
void CopyRow(const Source& source, Row row, i64 u0, std::uint32_t* out, i64 n, Op op) {
  for (i64 k = 0; k < n; ++k) out[k] = op(source.At(row, u0 + k), out[k]);
}

// Eight-bit rows, the pictures: the table and the row held in locals, so that
// no store into the destination makes the compiler read them again.
template <class Op>
void CopyRow(const Dib8& source, const std::uint8_t* row, i64 u0, std::uint32_t* out, i64 n,
             Op op) {
  const std::uint32_t* colours = source.colours;
  const std::uint8_t* from = row + u0;
  i64 k = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same<Op, CopyOp>::value) {
    // Eight indices in one load and four pixels in one store: a pixel then costs
    // its table look-up and little else (the band of the demo's tick).
    for (; k + 8 <= n; k += 8) {
      std::uint64_t indices;
      std::memcpy(&indices, from + k, sizeof indices);
      auto pixel = [&](int b) {
        return _mm_cvtsi32_si128(static_cast<int>(colours[(indices >> (8 * b)) & 0xFF]));
      };
      const __m128i low = _mm_unpacklo_epi64(_mm_unpacklo_epi32(pixel(0), pixel(1)),
                                             _mm_unpacklo_epi32(pixel(2), pixel(3)));
      const __m128i high = _mm_unpacklo_epi64(_mm_unpacklo_epi32(pixel(4), pixel(5)),
                                              _mm_unpacklo_epi32(pixel(6), pixel(7)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 4), high);
    }
  }
#endif
  for (; k + 4 <= n; k += 4) {  // four at a time: the loop's own work is most of a pixel's
    out[k] = op(colours[from[k]], out[k]);
    out[k + 1] = op(colours[from[k + 1]], out[k + 1]);
    out[k + 2] = op(colours[from[k + 2]], out[k + 2]);
    out[k + 3] = op(colours[from[k + 3]], out[k + 3]);
  }
  for (; k < n; ++k) out[k] = op(colours[from[k]], out[k]);
}

// Eight pixels of one source byte through the operation.
template <class Op>
void ExpandOp(unsigned bits, std::uint32_t zero, std::uint32_t flip, std::uint32_t* out, Op op) {
  std::uint32_t pixels[8];
  const std::uint8_t byte = static_cast<std::uint8_t>(bits);
  ExpandBytes(BitRows{&byte, 1, 0, 1, pixels, 0}, zero, flip);
  for (int b = 0; b < 8; ++b) out[b] = op(pixels[b], out[b]);
}

// SRCAND of n one-bit pixels whose colour 0 is white, from a byte boundary of the
// row: white ANDs every pixel's colour to itself, so only the pixels of 1 bits
// change colour; every pixel's fourth byte becomes 0. Up to 32 bits at a time.
inline void AndInk(const std::uint8_t* bytes, std::uint32_t* out, i64 n, std::uint32_t one) {
  for (i64 k = 0; k < n; k += 32, bytes += 4) {
    const i64 count = std::min<i64>(32, n - k);
    for (i64 i = 0; i < count; ++i) out[k + i] &= WHITE_PIXEL;
    std::uint32_t word;
    if (count == 32) {
      word = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
             std::uint32_t{bytes[2]} << 8 | bytes[3];
    } else {
      word = 0;
      for (i64 b = 0; b < (count + 7) / 8; ++b) word |= std::uint32_t{bytes[b]} << (24 - 8 * b);
      word &= ~std::uint32_t{0} << (32 - count);  // the span's own bits
    }
    for (; word != 0; word &= word - 1) out[k + 31 - __builtin_ctz(word)] &= one;
  }
}

// AndInk over the rows of a rectangle. Rows of exactly 32 pixels, the glyph
// canvas, take a loop of their own without the general row's bookkeeping.
void AndInkRows(const BitRows& rows, i64 n, std::uint32_t one) {
  const std::uint8_t* bytes = rows.bytes;
  std::uint32_t* out = rows.out;
  if (n == 32) {
    for (long r = 0; r < rows.rows; ++r, bytes += rows.byteStep, out += rows.outStep) {
      for (int i = 0; i < 32; ++i) out[i] &= WHITE_PIXEL;
      std::uint32_t word = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                           std::uint32_t{bytes[2]} << 8 | bytes[3];
      for (; word != 0; word &= word - 1) out[31 - __builtin_ctz(word)] &= one;
    }
    return;
  }
  for (long r = 0; r < rows.rows; ++r, bytes += rows.byteStep, out += rows.outStep)
    AndInk(bytes, out, n, one);
}

// One-bit rows, the glyph canvases: a whole byte of source bits at a time.
template <class Op>
void CopyRow(const Dib1& source, const std::uint8_t* row, i64 u0, std::uint32_t* out, i64 n,
             Op op) {
  const std::uint32_t zero = source.colours[0];
  const std::uint32_t flip = zero ^ source.colours[1];
  i64 k = 0;
  for (; k < n && ((u0 + k) & 7) != 0; ++k) out[k] = op(source.At(row, u0 + k), out[k]);
  if (std::is_same<Op, AndOp>::value && zero == WHITE_PIXEL) {
    AndInk(row + ((u0 + k) >> 3), out + k, n - k, source.colours[1]);
    return;
  }
  for (; k + 8 <= n; k += 8) ExpandOp(row[(u0 + k) >> 3], zero, flip, out + k, op);
  for (; k < n; ++k) out[k] = op(source.At(row, u0 + k), out[k]);
}

template <class Source, class Op>
void Blit(HDC dc, const Rect& dst, const Rect& src, const Source& source, Op op) {
  const ClipRect clip = ClipRectangle(dst.x, dst.y, dst.w, dst.h, dc->width, dc->height);
  i64 j0 = clip.rows.first, j1 = clip.rows.last, i0 = clip.columns.first, i1 = clip.columns.last;
  const bool sameWidth = src.w == dst.w;
  if (sameWidth) {  // one column for one: clip the columns to the source as well
    i0 = std::max(i0, source.x0 - src.x);
    i1 = std::min(i1, source.x1 - src.x);
  }
  if (sameWidth && src.h == dst.h) {  // one for one: clip the rows to the source too
    j0 = std::max(j0, source.y0 - src.y);
    j1 = std::min(j1, source.y1 - src.y);
    const i64 n = i1 - i0;
    if (j0 >= j1 || n <= 0) return;
    std::uint32_t* out = dc->Row(static_cast<int>(dst.y + j0)) + dst.x + i0;
    if constexpr (std::is_same<Source, Dib1>::value && std::is_same<Op, AndOp>::value) {
      // The transparent glyph canvas: row after row by pointer steps, ink only.
      const i64 u0 = src.x + i0;
      if (source.colours[0] == WHITE_PIXEL && (u0 & 7) == 0) {
        const std::uint8_t* row = source.Row(src.y + j0) + (u0 >> 3);
        const i64 rowStep = source.topDown ? source.stride : -source.stride;
        AndInkRows(
            BitRows{row, 0, static_cast<long>(rowStep), static_cast<long>(j1 - j0), out, dc->width},
            n, source.colours[1]);
        return;
      }
    }
    if constexpr (std::is_same<Source, Dib1>::value && std::is_same<Op, CopyOp>::value) {
      // The opaque glyph canvas: whole bytes of every row in one call.
      const i64 u0 = src.x + i0;
      if ((u0 & 7) == 0 && (n & 7) == 0) {
        const std::uint8_t* row = source.Row(src.y + j0) + (u0 >> 3);
        const i64 rowStep = source.topDown ? source.stride : -source.stride;
        const std::uint32_t zero = source.colours[0];
        ExpandBytes(BitRows{row, static_cast<long>(n / 8), static_cast<long>(rowStep),
                            static_cast<long>(j1 - j0), out, dc->width},
                    zero, zero ^ source.colours[1]);
        return;
      }
    }
    for (i64 j = j0; j < j1; ++j, out += dc->width)
      CopyRow(source, source.Row(src.y + j), src.x + i0, out, n, op);
    return;
  }
  if (j0 >= j1 || i0 >= i1) return;
  Sampler rows(j0, src.y, src.h, dst.h, false);
  for (i64 j = j0; j < j1; ++j, rows.Next()) {
    const i64 v = rows.value();
    if (v < source.y0 || v >= source.y1) continue;
    const auto row = source.Row(v);
    std::uint32_t* out = dc->Row(static_cast<int>(dst.y + j));
    if (sameWidth) {
      CopyRow(source, row, src.x + i0, out + dst.x + i0, i1 - i0, op);
      continue;
    }
    Sampler columns(i0, src.x, src.w, dst.w, true);
    for (i64 i = i0; i < i1; ++i, columns.Next()) {
      const i64 u = columns.value();
      if (u < source.x0 || u >= source.x1) continue;
      out[dst.x + i] = op(source.At(row, u), out[dst.x + i]);
    }
  }
}

template <class Source>
void BlitWithCode(HDC dc, const Rect& dst, const Rect& src, const Source& source, unsigned code) {
  if (code == CODE_SRCCOPY)
    Blit(dc, dst, src, source, CopyOp{});
  else if (code == CODE_SRCAND)
    Blit(dc, dst, src, source, AndOp{});
  else
    Blit(dc, dst, src, source, TernaryOp{code, dc->brush});
}

// A raster operation without a source term over the whole destination rectangle.
void ApplyWithoutSource(HDC dc, const Rect& dst, unsigned code) {
  const ClipRect clip = ClipRectangle(dst.x, dst.y, dst.w, dst.h, dc->width, dc->height);
  i64 j0 = clip.rows.first, j1 = clip.rows.last, i0 = clip.columns.first, i1 = clip.columns.last;
  for (i64 j = j0; j < j1; ++j) {
    std::uint32_t* out = dc->Row(static_cast<int>(dst.y + j));
    for (i64 x = dst.x + i0; x < dst.x + i1; ++x) out[x] = ApplyTernary(code, dc->brush, 0, out[x]);
  }
}

bool Positive(int a, int b, int c, int d) { return a > 0 && b > 0 && c > 0 && d > 0; }

}  // namespace

bool ReadDibHeader(const BITMAPINFOHEADER& header, std::int64_t* width, std::int64_t* height,
                   bool* topDown) {
  const bool knownSize = header.biSize == 40 || header.biSize == 108 || header.biSize == 124;
  const int bpp = header.biBitCount;
  if (!knownSize || header.biPlanes != 1 || header.biCompression != BI_RGB) return false;
  if (bpp != 1 && bpp != 8 && bpp != 24) return false;
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) return false;
  *width = header.biWidth;
  *topDown = header.biHeight < 0;
  *height = *topDown ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
  return true;
}

void ReadDibColours(const BITMAPINFO* info, std::uint32_t* colours) {
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const unsigned full = 1u << header.biBitCount;
  const unsigned used = header.biClrUsed == 0 ? full : std::min<unsigned>(header.biClrUsed, full);
  // The table starts right after the header, whatever the header's size.
  const auto* table =
      reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
  for (unsigned i = 0; i < full; ++i) {
    colours[i] = i < used
                     ? static_cast<std::uint32_t>(table[i].rgbRed) << 16 |
                           static_cast<std::uint32_t>(table[i].rgbGreen) << 8 | table[i].rgbBlue
                     : 0;
  }
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
  if (dc == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  i64 width, height;
  bool topDown;
  if (!ReadDibHeader(info->bmiHeader, &width, &height, &topDown)) return 0;
  if (!Positive(destWidth, destHeight, srcWidth, srcHeight)) return 0;
  const Rect dst{xDest, yDest, destWidth, destHeight};
  const unsigned code = TernaryCode(rop);
  if (IgnoresSource(code)) {
    ApplyWithoutSource(dc, dst, code);
    return srcHeight;
  }
  if (bits == nullptr) return 0;

  // ySrc counts the rows below the source rectangle, so its top row, counted from
  // the image's top, is height - ySrc - srcHeight: for top-down and bottom-up alike.
  const Rect src{xSrc, height - ySrc - srcHeight, srcWidth, srcHeight};
  const int bpp = info->bmiHeader.biBitCount;
  std::uint32_t colours[256];
  if (bpp <= 8) ReadDibColours(info, colours);
  const DibSource source{static_cast<const std::uint8_t*>(bits),
                         (width * bpp + 31) / 32 * 4,
                         height,
                         topDown,
                         colours,
                         0,
                         width,
                         0,
                         height};
  if (bpp == 1)
    BlitWithCode(dc, dst, src, Dib1{source}, code);
  else if (bpp == 8)
    BlitWithCode(dc, dst, src, Dib8{source}, code);
  else
    BlitWithCode(dc, dst, src, Dib24{source}, code);
  return srcHeight;
}

namespace {

// memmove of `count` pixels with each one's fourth byte written as 0, at the
// speed of memmove: four vectors of pixels a turn, loaded, masked, stored.
// Overlap is safe, since every block is loaded before it is stored and the blocks
// are taken in the order that never stores over a pixel not yet read. Inline, so
// that each caller below compiles it for its own vector width.
using Pixels16 = std::uint32_t __attribute__((vector_size(16)));
using Pixels32 = std::uint32_t __attribute__((vector_size(32)));

template <class Vector>
__attribute__((always_inline)) inline void MovePixelsBy(std::uint32_t* to,
                                                        const std::uint32_t* from,
                                                        std::size_t count) {
  constexpr std::size_t bytes = sizeof(Vector), lanes = bytes / 4, block = 4 * lanes;
  const Vector mask = Vector{} + WHITE_PIXEL;
  auto moveBlock = [&](std::size_t i) {
    Vector a, b, c, d;  // in registers (an array would go through memory)
    std::memcpy(&a, from + i, bytes);
    std::memcpy(&b, from + i + lanes, bytes);
    std::memcpy(&c, from + i + 2 * lanes, bytes);
    std::memcpy(&d, from + i + 3 * lanes, bytes);
    a &= mask, b &= mask, c &= mask, d &= mask;
    std::memcpy(to + i, &a, bytes);
    std::memcpy(to + i + lanes, &b, bytes);
    std::memcpy(to + i + 2 * lanes, &c, bytes);
    std::memcpy(to + i + 3 * lanes, &d, bytes);
  };
  if (to <= from) {
    std::size_t i = 0;
    for (; i + block <= count; i += block) moveBlock(i);
    for (; i < count; ++i) to[i] = from[i] & WHITE_PIXEL;
  } else {
    std::size_t i = count;
    for (; i >= block; i -= block) moveBlock(i - block);
    while (i > 0) {
      --i;
      to[i] = from[i] & WHITE_PIXEL;
    }
  }
}

void MovePixelsPortable(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
  MovePixelsBy<Pixels16>(to, from, count);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void MovePixelsAvx2(std::uint32_t* to, const std::uint32_t* from,
                                                    std::size_t count) {
  MovePixelsBy<Pixels32>(to, from, count);
}
#endif

// The widest form the processor runs, chosen once.
void MovePixels(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  if (avx2) return MovePixelsAvx2(to, from, count);
#endif
  MovePixelsPortable(to, from, count);
}

// The one-for-one SRCCOPY: whole rows moved as memmove would, in the order that
// keeps an overlapping source intact. The demo's scroll (a bitmap onto itself,
// rows up) is a single move of every row at once.
void MoveRows(HDC dest, const Rect& dst, HDC src, i64 xSrc, i64 ySrc) {
  const ClipSpan across =
      ClipBoth(ClipAxis(dst.x, dst.w, dest->width), ClipAxis(xSrc, dst.w, src->width));
  const ClipSpan down =
      ClipBoth(ClipAxis(dst.y, dst.h, dest->height), ClipAxis(ySrc, dst.h, src->height));
  if (across.Empty() || down.Empty()) return;
  const i64 i0 = across.first, i1 = across.last, j0 = down.first, j1 = down.last;
  const i64 columns = i1 - i0;
  const i64 rows = j1 - j0;
  auto destAt = [&](i64 j) { return dest->Row(static_cast<int>(dst.y + j)) + dst.x + i0; };
  auto srcAt = [&](i64 j) { return src->Row(static_cast<int>(ySrc + j)) + xSrc + i0; };
  if (columns == dest->width && columns == src->width) {
    MovePixels(destAt(j0), srcAt(j0), static_cast<std::size_t>(rows * columns));
    return;
  }
  const auto count = static_cast<std::size_t>(columns);
  if (dest == src && dst.y > ySrc) {
    for (i64 j = j1 - 1; j >= j0; --j) MovePixels(destAt(j), srcAt(j), count);
  } else {
    for (i64 j = j0; j < j1; ++j) MovePixels(destAt(j), srcAt(j), count);
  }
}

}  // namespace

BOOL StretchBlt(HDC dest, int xDest, int yDest, int destWidth, int destHeight, HDC src, int xSrc,
                int ySrc, int srcWidth, int srcHeight, DWORD rop) {
  if (dest == nullptr) return FALSE;
  const Rect dst{xDest, yDest, destWidth, destHeight};
  const unsigned code = TernaryCode(rop);
  if (IgnoresSource(code)) {
    if (destWidth <= 0 || destHeight <= 0) return FALSE;
    ApplyWithoutSource(dest, dst, code);
    return TRUE;
  }
  if (src == nullptr || !Positive(destWidth, destHeight, srcWidth, srcHeight)) return FALSE;
  const Rect from{xSrc, ySrc, srcWidth, srcHeight};
  if (code == CODE_SRCCOPY && srcWidth == destWidth && srcHeight == destHeight) {
    MoveRows(dest, dst, src, xSrc, ySrc);
    return TRUE;
  }
  if (dest != src) {
    const PixelSource source{src->pixels.get(), src->width, 0, src->width, 0, src->height};
    BlitWithCode(dest, dst, from, source, code);
    return TRUE;
  }
  // Onto itself, scaled or through another operation: read from a copy of the
  // part of the source that can be sampled, so that no written pixel is read.
  const ClipRect part = ClipRectangle(from.x, from.y, from.w, from.h, src->width, src->height);
  if (part.Empty()) return TRUE;
  const i64 x0 = from.x + part.columns.first, x1 = from.x + part.columns.last;
  const i64 y0 = from.y + part.rows.first, y1 = from.y + part.rows.last;
  std::vector<std::uint32_t> copy(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
  for (i64 y = y0; y < y1; ++y) {
    const std::uint32_t* row = src->Row(static_cast<int>(y)) + x0;
    std::copy(row, row + (x1 - x0), copy.begin() + (y - y0) * (x1 - x0));
  }
  BlitWithCode(dest, dst, from, PixelSource{copy.data(), x1 - x0, x0, x1, y0, y1}, code);
  return TRUE;
}
