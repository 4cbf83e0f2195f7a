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

// ---------------------------------------------------------------------------
// The 32-bit fast path: glyphs composed by the core (han_core_glyph) and put
// into the rows four pixels at a time, for RGBA8888 and BGRA8888 surfaces at
// scale 1, the layout an Image and most framebuffers have.

// Decodes the character at *p (not at its terminator) and moves past it, by
// the drawing calls' rule: a malformed sequence is U+FFFD and takes the
// longest start of a well-formed sequence that breaks off, at least one byte.
std::uint32_t Decode(const unsigned char*& p) {
  const unsigned char b0 = *p++;
  if (b0 < 0x80) return b0;
  int extra;
  std::uint32_t value;
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    value = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    value = b0 & 0x0Fu;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    value = b0 & 0x07u;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0xFFFD;
  }
  for (; extra > 0; --extra) {
    const unsigned char b = *p;
    if (b < low || b > high) return 0xFFFD;
    value = value << 6 | (b & 0x3Fu);
    ++p;
    low = 0x80;
    high = 0xBF;
  }
  return value;
}

bool FourBytes(const HanSurface& s) { return s.format == HAN_RGBA8888 || s.format == HAN_BGRA8888; }

std::uint32_t Pixel32(HanPixelFormat format, std::uint32_t rgb) {
  const std::uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  const std::uint32_t value =
      format == HAN_BGRA8888 ? (b | g << 8 | r << 16) : (r | g << 8 | b << 16);
  return value | 0xFF000000u;  // the bytes in memory order, on a little-endian machine
}

struct Job32 {
  std::uint8_t inkBytes[4];
  std::uint8_t octets[256][32];  // opaque: the eight pixels of each byte of a row
  bool opaque;
};

Job32 MakeJob32(HanPixelFormat format, std::uint32_t ink, std::uint32_t background, bool opaque) {
  Job32 job{};
  job.opaque = opaque;
  const std::uint32_t colours[2] = {Pixel32(format, background), Pixel32(format, ink)};
  std::uint8_t bytes[2][4];
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 4; ++i) bytes[k][i] = static_cast<std::uint8_t>(colours[k] >> (8 * i));
  std::memcpy(job.inkBytes, bytes[1], 4);
  if (opaque)
    for (int octet = 0; octet < 256; ++octet)
      for (int i = 0; i < 8; ++i)
        std::memcpy(&job.octets[octet][4 * i], bytes[(octet >> (7 - i)) & 1], 4);
  else
    std::memcpy(job.octets[0], bytes[0], 4);
  return job;
}

// A line of text with its pen starting at (x, y), as han_core_draw_utf8 draws
// it. Every glyph is 8 or 16 pixels wide, so the line's glyphs, composed first,
// lie side by side as whole bytes of one bit row a pixel row; each row is then
// drawn along memory, eight pixels a byte.
void DrawLine32(const HanSurface& s, long long x, long long y, const HanCoreFont& font,
                const std::string& line, const Job32& job) {
  if (y >= s.height || y + 16 <= 0 || x >= s.width) return;
  const auto* p = reinterpret_cast<const unsigned char*>(line.c_str());
  // Byte columns of 16 rows; at most two columns (16 pixels) a byte of text.
  std::vector<std::uint8_t> bits(16 * 2 * line.size());
  std::size_t bytes = 0;
  long long pen = x;
  alignas(16) std::uint8_t glyph[32];
  while (*p != 0 && pen < s.width) {
    const std::uint32_t c = Decode(p);
    const int advance = (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x3163) ? 16 : 8;
    if (pen + advance > 0) {
      int width = han_core_glyph(&font, c, glyph);
      if (width == 0) width = han_core_glyph(&font, '?', glyph);
      // Column by column: a byte column's 16 rows lie together. The rest of
      // the cell stays 0.
      std::uint8_t* column = &bits[16 * bytes];
      if (std::min(width, advance) == 16) {
        for (int r = 0; r < 16; ++r) {
          column[r] = glyph[2 * r];
          column[16 + r] = glyph[2 * r + 1];
        }
      } else if (width != 0) {
        for (int r = 0; r < 16; ++r) column[r] = glyph[2 * r];
      }
    }
    bytes += advance / 8;
    pen += advance;
  }
  // The bytes wholly on the surface, [first, last), and those at its edges.
  const long long firstWhole = x >= 0 ? 0 : (-x + 7) / 8;
  const long long lastWhole = std::min<long long>(static_cast<long long>(bytes), (s.width - x) / 8);
  for (int r = 0; r < 16; ++r) {
    const long long py = y + r;
    if (py < 0 || py >= s.height) continue;
    std::uint8_t* row = s.pixels + static_cast<std::ptrdiff_t>(py) * s.stride;
    const std::uint8_t* in = &bits[r];  // byte i of the row at in[16 * i]
    std::uint8_t* out = row + (x + 8 * firstWhole) * 4;
    if (job.opaque) {
      for (long long i = firstWhole; i < lastWhole; ++i, out += 32)
        std::memcpy(out, job.octets[in[16 * i]], 32);
    } else {
      for (long long i = firstWhole; i < lastWhole; ++i, out += 32)
        for (unsigned b = in [16 * i]; b != 0; b &= b - 1)
          std::memcpy(out + (7 - __builtin_ctz(b)) * 4, job.inkBytes, 4);
    }
    for (long long i = 0; i < static_cast<long long>(bytes); ++i) {
      if (i >= firstWhole && i < lastWhole) {
        i = lastWhole - 1;
        continue;
      }
      const long long px = x + 8 * i;  // a byte at the surface's edge, pixel by pixel
      for (int column = 0; column < 8; ++column) {
        const bool on = (in[16 * i] >> (7 - column) & 1) != 0;
        if ((!on && !job.opaque) || px + column < 0 || px + column >= s.width) continue;
        std::memcpy(row + (px + column) * 4, on ? job.inkBytes : job.octets[0], 4);
      }
    }
  }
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
      layout.lines.emplace_back(
          utf8.substr(start, feed == std::string_view::npos ? feed : feed - start));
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
  const HanCoreFont& core = font.data().core;
  const int scale = layout.scale;
  const int lineHeight = 16 * scale;
  // Lines at scale 1 on 32-bit surfaces take the fast path, drawing their cells
  // opaque where there is a background; only the rest of the box is filled.
  const bool fast = scale == 1 && FourBytes(surface);
  const bool opaque = fast && fillBackground && style.background.has_value();
  if (fillBackground && style.background && !opaque) FillRect(surface, box, *style.background);
  const Job32 job =
      fast ? MakeJob32(surface.format, style.ink, style.background.value_or(0), opaque) : Job32{};
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    const long long top = y + static_cast<long long>(k) * lineHeight;
    if (top >= box.y + box.height) break;
    if (top + lineHeight <= box.y) continue;
    const int width = layout.widths[k];
    const long long left =
        x + static_cast<long long>(Offset(style.align, layout.boxWidth, width)) * scale;
    if (opaque) {  // the box's row of this line, left and right of its text
      const Rect row = Intersect({box.x, static_cast<int>(top), box.width, lineHeight}, box);
      const long long right = left + width;
      const Rect before = Intersect(
          row, {row.x, row.y, static_cast<int>(std::max<long long>(0, left - row.x)), row.height});
      const long long afterX = std::max<long long>(right, row.x);
      const Rect after = Intersect(
          row, {static_cast<int>(std::min<long long>(afterX, INT_MAX)), row.y,
                static_cast<int>(std::max<long long>(0, row.x + row.width - afterX)), row.height});
      if (before.width > 0) FillRect(surface, before, *style.background);
      if (after.width > 0) FillRect(surface, after, *style.background);
    }
    if (left >= box.x + box.width || left + static_cast<long long>(width) * scale <= box.x)
      continue;
    if (fast)
      DrawLine32(surface, left, top, core, layout.lines[k], job);
    else if (scale == 1)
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
