// Lines of text: broken by the core's rule, placed by the style's alignment, and
// drawn by the core's composition.
#include "api/text_layout.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "api/font_data.h"

namespace hanbitmap::detail {
namespace {

int LineWidth(const std::string& line) { return han_core_text_width(line.c_str()); }

// The rectangle both `a` and `b` cover; empty (width or height 0) if none.
Rect Intersect(const Rect& a, const Rect& b) {
  const long long left = std::max<long long>(a.x, b.x);
  const long long top = std::max<long long>(a.y, b.y);
  const long long right = std::min<long long>(static_cast<long long>(a.x) + a.width,
                                              static_cast<long long>(b.x) + b.width);
  const long long bottom = std::min<long long>(static_cast<long long>(a.y) + a.height,
                                               static_cast<long long>(b.y) + b.height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

// Where a line of `width` starts in a box of `box`, by the alignment.
int Offset(Align align, int box, int width) {
  if (align == Align::right) return box - width;
  if (align == Align::centre) return (box - width) / 2;
  return 0;
}

// One line drawn `scale` times larger: composed at scale 1 into a mask, each
// ink pixel of which becomes a scale x scale block.
void DrawScaledLine(const HanSurface& surface, const Rect& clip, int x, int y,
                    const HanCoreFont& font, const std::string& line, int width, int scale,
                    std::uint32_t ink) {
  if (width <= 0) return;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * 16);
  const HanSurface maskSurface{mask.data(), width, 16, width, HAN_GS8};
  han_core_draw_utf8(&font, &maskSurface, 0, 0, line.c_str(), 1, 0, 0);
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < width;) {
      if (mask[static_cast<std::size_t>(row) * width + column] == 0) {
        ++column;
        continue;
      }
      int run = 1;  // a run of ink is one rectangle
      while (column + run < width &&
             mask[static_cast<std::size_t>(row) * width + column + run] != 0)
        ++run;
      const Rect block = Intersect(
          {static_cast<int>(
               std::min<long long>(INT_MAX, x + static_cast<long long>(column) * scale)),
           static_cast<int>(std::min<long long>(INT_MAX, y + static_cast<long long>(row) * scale)),
           run * scale, scale},
          clip);
      if (block.width > 0) FillRect(surface, block, ink);
      column += run;
    }
  }
}

// True when the surface can be drawn on, by the core's rule: pixels, a known
// format, a positive size and rows at least as long as its width.
bool Usable(const HanSurface& s) {
  if (s.pixels == nullptr || s.width <= 0 || s.height <= 0) return false;
  static constexpr int kBytes[] = {0, 0, 1, 2, 2, 3, 4, 4};
  const auto format = static_cast<unsigned>(s.format);
  if (format >= sizeof kBytes / sizeof kBytes[0]) return false;
  long long row = static_cast<long long>(s.width) * kBytes[format];
  if (s.format == HAN_MONO_HLSB) row = (static_cast<long long>(s.width) + 7) / 8;
  if (s.format == HAN_MONO_VLSB) row = s.width;
  return s.stride >= row;
}

}  // namespace

Layout LayOut(const char* call, const Font& font, std::string_view utf8, const Style& style) {
  if (style.scale < 1 || style.scale > 16)
    throw Error(std::string(call) + ": scale " + std::to_string(style.scale) +
                " is not one of 1..16");
  if (style.width < 0)
    throw Error(std::string(call) + ": width " + std::to_string(style.width) + " is negative");
  const std::size_t end = utf8.find('\0');
  if (end != std::string_view::npos) utf8 = utf8.substr(0, end);
  Layout layout;
  layout.scale = style.scale;
  if (style.width > 0) {
    layout.lines = wrap(font, utf8, style.width / style.scale, style.wrap);
  } else {
    std::size_t start = 0;
    for (;;) {
      const std::size_t feed = utf8.find('\n', start);
      std::string_view line =
          utf8.substr(start, feed == std::string_view::npos ? feed : feed - start);
      // "\r\n" is one line break, as the core draws it.
      if (feed != std::string_view::npos && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
      layout.lines.emplace_back(line);
      if (feed == std::string_view::npos) break;
      start = feed + 1;
    }
  }
  layout.boxWidth = style.width / style.scale;
  for (const std::string& line : layout.lines) {
    layout.widths.push_back(LineWidth(line));
    layout.boxWidth = std::max(layout.boxWidth, layout.widths.back());
  }
  if (static_cast<long long>(layout.boxWidth) * style.scale > INT_MAX / 2 ||
      static_cast<long long>(layout.lines.size()) * 16 * style.scale > INT_MAX / 2)
    throw Error(std::string(call) + ": the text is too large to lay out");
  return layout;
}

Rect DrawLayout(const HanSurface& surface, int x, int y, const Font& font, const Layout& layout,
                const Style& style, bool fillBackground) {
  const Size size = layout.size();
  const Rect box = Intersect({x, y, size.width, size.height},
                             {0, 0, std::max(surface.width, 0), std::max(surface.height, 0)});
  if (box.width == 0 || !Usable(surface)) return {};
  if (fillBackground && style.background) FillRect(surface, box, *style.background);
  const HanCoreFont& core = font.data().core;
  const int scale = layout.scale;
  const int lineHeight = 16 * scale;
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    const long long top = y + static_cast<long long>(k) * lineHeight;
    if (top >= box.y + box.height) break;
    if (top + lineHeight <= box.y) continue;
    const int width = layout.widths[k];
    const long long left =
        x + static_cast<long long>(Offset(style.align, layout.boxWidth, width)) * scale;
    if (left >= box.x + box.width || left + static_cast<long long>(width) * scale <= box.x)
      continue;
    if (scale == 1)
      han_core_draw_utf8(&core, &surface, static_cast<int>(left), static_cast<int>(top),
                         layout.lines[k].c_str(), style.ink, 0, 0);
    else
      DrawScaledLine(surface, box, static_cast<int>(left), static_cast<int>(top), core,
                     layout.lines[k], width, scale, style.ink);
  }
  return box;
}

void FillRect(const HanSurface& s, const Rect& rect, std::uint32_t rgb) {
  const std::uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  const auto rowAt = [&](int y) { return s.pixels + static_cast<std::ptrdiff_t>(y) * s.stride; };
  if (s.format == HAN_MONO_HLSB || s.format == HAN_MONO_VLSB) {
    const bool on = (rgb & 0xFFFFFF) != 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        std::uint8_t* byte;
        std::uint8_t bit;
        if (s.format == HAN_MONO_HLSB) {
          byte = rowAt(y) + (x >> 3);
          bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        } else {
          byte = rowAt(y >> 3) + x;
          bit = static_cast<std::uint8_t>(1 << (y & 7));
        }
        *byte = on ? (*byte | bit) : (*byte & ~bit);
      }
    }
    return;
  }
  std::uint8_t pixel[4];
  int bytes;
  if (s.format == HAN_GS8) {
    pixel[0] = static_cast<std::uint8_t>(b);
    bytes = 1;
  } else if (s.format == HAN_RGB565 || s.format == HAN_RGB565_BE) {
    const std::uint32_t v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    const bool big = s.format == HAN_RGB565_BE;
    pixel[0] = static_cast<std::uint8_t>(big ? v >> 8 : v);
    pixel[1] = static_cast<std::uint8_t>(big ? v : v >> 8);
    bytes = 2;
  } else if (s.format == HAN_RGB888) {
    pixel[0] = static_cast<std::uint8_t>(r);
    pixel[1] = static_cast<std::uint8_t>(g);
    pixel[2] = static_cast<std::uint8_t>(b);
    bytes = 3;
  } else if (s.format == HAN_BGRA8888 || s.format == HAN_RGBA8888) {
    const bool bgra = s.format == HAN_BGRA8888;
    pixel[0] = static_cast<std::uint8_t>(bgra ? b : r);
    pixel[1] = static_cast<std::uint8_t>(g);
    pixel[2] = static_cast<std::uint8_t>(bgra ? r : b);
    pixel[3] = 0xFF;
    bytes = 4;
  } else {
    return;
  }
  if (static_cast<long long>(s.stride) < static_cast<long long>(s.width) * bytes) return;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(rect.width) * bytes);
  for (std::size_t i = 0; i < line.size(); i += bytes) std::memcpy(&line[i], pixel, bytes);
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    std::memcpy(rowAt(y) + static_cast<std::ptrdiff_t>(rect.x) * bytes, line.data(), line.size());
}

}  // namespace hanbitmap::detail
