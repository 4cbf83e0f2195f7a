// Clipping a rectangle to a bitmap: the one rule that every copy and every draw
// of the library follows, from the GDI layer's blits to the image toolkit's
// copies and the text drawn into images.
//
// A rectangle at `origin`, `length` pixels long along one axis, meets a bitmap
// axis of `extent` pixels (0 .. extent - 1) in the offsets [first, last) counted
// from the rectangle's own origin: pixel k of the rectangle is pixel origin + k
// of the bitmap. Everything is worked out in 64 bits, so no int origin, length or
// sum of them overflows. An empty result (first >= last) means nothing is drawn.
#pragma once

#include <algorithm>
#include <cstdint>

// The offsets [first, last) of a rectangle's axis that fall inside a bitmap.
struct ClipSpan {
  std::int64_t first;
  std::int64_t last;

  // True when no pixel of the axis falls inside.
  constexpr bool Empty() const { return first >= last; }
};

// Clips one axis: the rectangle at `origin`, `length` long, to [0, extent).
constexpr ClipSpan ClipAxis(std::int64_t origin, std::int64_t length, std::int64_t extent) {
  return {std::max<std::int64_t>(0, -origin), std::min<std::int64_t>(length, extent - origin)};
}

// The offsets that both clips keep: a rectangle that must fall inside two
// bitmaps at once (a copy's destination and its source).
constexpr ClipSpan ClipBoth(ClipSpan a, ClipSpan b) {
  return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// Both axes of a rectangle at (x, y), w x h, clipped to a width x height bitmap.
struct ClipRect {
  ClipSpan columns;
  ClipSpan rows;

  // True when no pixel of the rectangle falls inside.
  constexpr bool Empty() const { return columns.Empty() || rows.Empty(); }
};

// Clips the rectangle at (x, y), w x h, to a width x height bitmap.
constexpr ClipRect ClipRectangle(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                                 std::int64_t width, std::int64_t height) {
  return {ClipAxis(x, w, width), ClipAxis(y, h, height)};
}
