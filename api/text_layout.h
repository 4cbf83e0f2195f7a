// Laying text out into lines and drawing those lines, for render, draw and
// measure alike, so that all three agree to the pixel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "api/hanbitmap/hanbitmap.hpp"
#include "core/hanbitmap_core.h"

namespace hanbitmap::detail {

// Text cut into the lines it is drawn as, in font pixels (scale 1).
struct Layout {
  std::vector<std::string> lines;
  std::vector<int> widths;  // each line's width
  int boxWidth = 0;         // the box: the style's width, or the widest line when wider
  int scale = 1;
  Size size() const { return {boxWidth * scale, static_cast<int>(lines.size()) * 16 * scale}; }
};

// Checks the style (throwing Error that names `call`) and lays `utf8` out in it.
// The text ends at its first zero byte, if it has one.
Layout LayOut(const char* call, const Font& font, std::string_view utf8, const Style& style);

// Draws the laid-out text with its box at (x, y), clipped to `surface`, the
// background first when `fillBackground` and the style has one. Returns the
// part of the box on the surface.
Rect DrawLayout(const HanSurface& surface, int x, int y, const Font& font, const Layout& layout,
                const Style& style, bool fillBackground);

// Fills the rectangle (already inside the surface) with colour 0xRRGGBB, reduced
// to the surface's format as the core reduces colours.
void FillRect(const HanSurface& surface, const Rect& rect, std::uint32_t rgb);

}  // namespace hanbitmap::detail
