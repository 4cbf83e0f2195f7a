// measure, wrap, render and draw: the namespaced API's text calls, over the
// core's line breaker and composition.
#include <climits>
#include <cstring>

#include "api/font_data.h"
#include "api/hanbitmap/hanbitmap.hpp"
#include "api/text_layout.h"

namespace hanbitmap {

// Implements the public text calls as thin layers over the core. The drawing calls first have
// LayOut break and measure the text, then pass the layout to DrawLayout with a HanSurface that
// borrows the target's pixels; measure stops after the layout, and wrap runs the core's line
// breaker directly. The check here matters because draw casts a PixelFormat straight to the core's
// enum.
static_assert(static_cast<int>(PixelFormat::mono_hlsb) == HAN_MONO_HLSB &&
                  static_cast<int>(PixelFormat::mono_vlsb) == HAN_MONO_VLSB &&
                  static_cast<int>(PixelFormat::gs8) == HAN_GS8 &&
                  static_cast<int>(PixelFormat::rgb565) == HAN_RGB565 &&
                  static_cast<int>(PixelFormat::rgb565_be) == HAN_RGB565_BE &&
                  static_cast<int>(PixelFormat::rgb888) == HAN_RGB888 &&
                  static_cast<int>(PixelFormat::bgra8888) == HAN_BGRA8888 &&
                  static_cast<int>(PixelFormat::rgba8888) == HAN_RGBA8888,
              "PixelFormat follows the core's formats");

Size measure(const Font& font, std::string_view utf8, const Style& style) {
  return detail::LayOut("measure", font, utf8, style).size();
}

std::vector<std::string> wrap(const Font& font, std::string_view utf8, int width_px, Wrap mode) {
  const std::size_t end = utf8.find('\0');
  // The copy gives the core a terminated string, since han_core_wrap receives no length and a
  // string_view need not end in a zero byte.
  const std::string text(end == std::string_view::npos ? utf8 : utf8.substr(0, end));
  std::vector<std::string> lines;
  const char* p = text.c_str();
  HanLine line{};
  int more;
  // The body runs before the test, so empty text still yields one line.
  do {
    more = han_core_wrap(p, width_px, mode == Wrap::chars ? HAN_WRAP_CHARS : HAN_WRAP_WORDS,
                         detail::CoreAdvance, &font.data(), &line);
    lines.emplace_back(p, line.length);
    // Moves by next rather than length, because the two differ where the break itself consumes
    // characters, such as a line feed.
    p += line.next;
  } while (more != 0);
  return lines;
}

Image render(const Font& font, std::string_view utf8, const Style& style) {
  const detail::Layout layout = detail::LayOut("render", font, utf8, style);
  const Size size = layout.size();
  // A background gets full alpha, so 0x336699 fills as 0xFF336699; without one the image starts as
  // transparent black.
  Image image(size.width, size.height, style.background ? 0xFF000000u | *style.background : 0u);
  const HanSurface surface{image.data(), image.width(), image.height(),
                           static_cast<int>(image.stride()), HAN_RGBA8888};
  // The image already holds its background, so false tells DrawLayout to put down only the ink.
  detail::DrawLayout(surface, 0, 0, font, layout, style, false);
  return image;
}

Rect draw(Image& target, int x, int y, const Font& font, std::string_view utf8,
          const Style& style) {
  const detail::Layout layout = detail::LayOut("draw", font, utf8, style);
  const HanSurface surface{target.data(), target.width(), target.height(),
                           static_cast<int>(target.stride()), HAN_RGBA8888};
  // Here true asks for the style's background to be painted within the clipped box; with no
  // background set, the target's pixels show between the strokes.
  return detail::DrawLayout(surface, x, y, font, layout, style, true);
}

Rect draw(const Surface& target, int x, int y, const Font& font, std::string_view utf8,
          const Style& style) {
  const detail::Layout layout = detail::LayOut("draw", font, utf8, style);
  const HanSurface surface{static_cast<std::uint8_t*>(target.pixels), target.width, target.height,
                           target.stride, static_cast<HanPixelFormat>(target.format)};
  return detail::DrawLayout(surface, x, y, font, layout, style, true);
}

}  // namespace hanbitmap
