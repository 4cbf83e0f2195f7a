// Lines of text: broken by the core's rule, placed by the style's alignment,
// composed by the core (its fonts, then the face's glyph packs) and drawn.
#include "api/text_layout.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "api/font_data.h"
#include "platform/cpu_internal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace hanbitmap::detail {
namespace {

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

// Where a line of `width` starts in a box of `box`, by the alignment and the
// core's rule: a line as wide as the box or wider starts at 0 and runs past its
// end, centred or right-aligned alike.
int Offset(Align align, int box, int width) {
  return han_core_line_x(width, box,
                         align == Align::centre  ? HAN_ALIGN_CENTRE
                         : align == Align::right ? HAN_ALIGN_RIGHT
                                                 : HAN_ALIGN_LEFT);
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

// The next character of the text at p (before end): the common well-formed
// forms read here, everything else as han_core_utf8_next reads it.
inline std::uint32_t NextCharacter(const char*& p, const char* end) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  if (u[0] < 0x80) {
    ++p;
    return u[0];
  }
  if (end - p >= 3 && u[0] >= 0xE1 && u[0] <= 0xEF && u[0] != 0xED && cont(u[1]) && cont(u[2])) {
    p += 3;
    return (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
  }
  std::uint32_t c = 0;
  p += han_core_utf8_next(p, static_cast<std::size_t>(end - p), &c);
  return c;
}

// What a character draws, by the core's control rule: blank cells for the
// controls below 32 (no line feed reaches here), a glyph for the rest (a
// byte-order mark past the text's start included).
inline bool Drawn(std::uint32_t c) { return c >= 32; }

// True for the characters the face's packs are asked for before the fonts: all
// but ASCII and the syllables, which the core always takes from the fonts
// (han_core_glyph composes a syllable, and has every ASCII glyph in Eng.Fnt).
inline bool PacksFirst(std::uint32_t c) { return c >= 0x80 && !(c >= 0xAC00 && c <= 0xD7A3); }

// A pack's glyph of `c` into `glyph` (16 rows of 2 bytes; may be null).
// Returns its width, 0 when no pack of the face has one.
int PackGlyph(const FontData& font, std::uint32_t c, std::uint8_t* glyph) {
  for (const std::vector<std::uint8_t>& pack : font.packs) {
    const std::uint8_t* rows = nullptr;
    const int width = han_core_pack_glyph(pack.data(), c, &rows);
    if (width == 0) continue;
    if (glyph != nullptr) {
      const int bytes = width / 8;
      for (int r = 0; r < 16; ++r) {
        glyph[2 * r] = rows[bytes * r];
        glyph[2 * r + 1] = bytes == 2 ? rows[2 * r + 1] : 0;
      }
    }
    return width;
  }
  return 0;
}

// The glyph drawn for a character of 32 and up, by the library's rule: a
// syllable composed and ASCII from the English font; any other character from
// the face's packs when one holds it (a pack's drawing of a compatibility jamo
// alone is better than the jamo glyph meant for a syllable), else from the
// fonts (the jamo composed); what none holds, and a malformed sequence, is the
// packs' U+FFFD or else the English font's '?'. Returns its width (8 or 16).
int FaceGlyph(const FontData& font, std::uint32_t c, std::uint8_t* glyph) {
  std::uint8_t scratch[32];
  std::uint8_t* out = glyph != nullptr ? glyph : scratch;
  if (PacksFirst(c)) {
    int width = PackGlyph(font, c, glyph);
    if (width != 0) return width;
    width = han_core_glyph(&font.core, c, out);
    if (width != 0) return width;
    width = PackGlyph(font, 0xFFFD, glyph);
    if (width != 0) return width;
  } else {
    const int width = han_core_glyph(&font.core, c, out);
    if (width != 0) return width;
  }
  const int width = han_core_glyph(&font.core, '?', out);
  return width != 0 ? width : 8;
}

// A line composed: byte columns of 16 rows side by side (every glyph is 8 or
// 16 pixels wide), the column of pixels 8i..8i+7 at columns[16 i].
struct LineBits {
  const std::uint8_t* columns;
  std::size_t bytes;
};

// The glyphs one layout has composed, in the layout's column form (the left
// byte column's 16 rows, then the right's), so that a character met again is
// copied rather than composed again: text repeats its characters, and a
// syllable's composition costs far more than the copy. Direct-mapped by code
// point; a collision composes again and takes the slot.
struct GlyphCache {
  static constexpr int kSlots = 256;
  std::uint32_t keys[kSlots];  // the code point + 1; 0: empty
  std::uint8_t widths[kSlots];
  alignas(16) std::uint8_t columns[kSlots][32];
  GlyphCache() { std::memset(keys, 0, sizeof keys); }
  static unsigned Slot(std::uint32_t c) { return (c * 0x9E3779B1u) >> 24; }
};

// Composes `line` into `out`, which has room for 32 bytes a byte of the line
// (at most two columns a byte: a malformed byte may draw U+FFFD 16 wide):
// every column of every cell is written, blank ones as 0. Returns the columns.
std::size_t Compose(const FontData& font, const std::string& line, std::uint8_t* out,
                    GlyphCache& cache) {
  std::size_t bytes = 0;
  const char* p = line.c_str();
  const char* end = p + line.size();
  alignas(16) std::uint8_t glyph[32];
  while (p < end) {
    const std::uint32_t c = NextCharacter(p, end);
    std::uint8_t* column = out + 16 * bytes;
    if (!Drawn(c)) {  // a blank cell
      std::memset(column, 0, 16);
      bytes += 1;
      continue;
    }
    const unsigned slot = GlyphCache::Slot(c);
    std::uint8_t* cached = cache.columns[slot];
    if (cache.keys[slot] != c + 1) {
      // The pen advances by the glyph's width, as the core's advance gives it
      // for every character that has a glyph (and FaceGlyph always gives one).
      const int width = FaceGlyph(font, c, glyph);
      for (int r = 0; r < 16; ++r) {
        cached[r] = glyph[2 * r];
        cached[16 + r] = glyph[2 * r + 1];
      }
      cache.keys[slot] = c + 1;
      cache.widths[slot] = static_cast<std::uint8_t>(width);
    }
    const int width = cache.widths[slot];
    std::memcpy(column, cached, 16);
    if (width == 16) std::memcpy(column + 16, cached + 16, 16);
    bytes += static_cast<std::size_t>(width / 8);
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// The 32-bit fast path, for RGBA8888 and BGRA8888 surfaces at scale 1 (an
// Image's layout and most framebuffers'): eight pixels a store along each row.

bool FourBytes(const HanSurface& s) { return s.format == HAN_RGBA8888 || s.format == HAN_BGRA8888; }

// The four bytes of a colour in memory order.
void Pixel32(HanPixelFormat format, std::uint32_t rgb, std::uint8_t out[4]) {
  const auto r = static_cast<std::uint8_t>(rgb >> 16), g = static_cast<std::uint8_t>(rgb >> 8),
             b = static_cast<std::uint8_t>(rgb);
  out[0] = format == HAN_BGRA8888 ? b : r;
  out[1] = g;
  out[2] = format == HAN_BGRA8888 ? r : b;
  out[3] = 0xFF;
}

struct Job32 {
  std::uint8_t ink[4];
  // Opaque: the eight pixels of each byte of a row. Aligned, so that no load of
  // a row's 32 bytes straddles two cache lines.
  alignas(32) std::uint8_t octets[256][32];
  bool opaque;
};

void MakeJob32(HanPixelFormat format, std::uint32_t ink, std::uint32_t background, bool opaque,
               Job32* job) {
  job->opaque = opaque;
  std::uint8_t colours[2][4];
  Pixel32(format, background, colours[0]);
  Pixel32(format, ink, colours[1]);
  std::memcpy(job->ink, colours[1], 4);
  if (!opaque) return;
  for (int octet = 0; octet < 256; ++octet)
    for (int i = 0; i < 8; ++i)
      std::memcpy(&job->octets[octet][4 * i], colours[(octet >> (7 - i)) & 1], 4);
}

// The opaque row loop: a table row of eight pixels a byte of glyph bits.
// `columns` holds byte i at columns[16 i].
void OpaqueRow(std::uint8_t* out, const std::uint8_t* columns, long long count, const Job32& job) {
  for (long long i = 0; i < count; ++i, out += 32)
    std::memcpy(out, job.octets[columns[16 * i]], 32);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same with one 32-byte register a byte, where the processor has AVX2.
__attribute__((target("avx2"))) void OpaqueRowAvx2(std::uint8_t* out, const std::uint8_t* columns,
                                                   long long count, const Job32& job) {
  for (long long i = 0; i < count; ++i, out += 32)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(job.octets[columns[16 * i]])));
}
#endif

void DrawBits32(const HanSurface& s, long long x, long long y, const LineBits& bits,
                const Job32& job) {
  // The bytes wholly on the surface, [firstWhole, lastWhole); the others are
  // drawn pixel by pixel.
  const long long bytes = static_cast<long long>(bits.bytes);
  const long long firstWhole = x >= 0 ? 0 : (-x + 7) / 8;
  const long long lastWhole = std::min<long long>(bytes, (s.width - x) / 8);
  for (int r = 0; r < 16; ++r) {
    const long long py = y + r;
    if (py < 0 || py >= s.height) continue;
    std::uint8_t* row = s.pixels + static_cast<std::ptrdiff_t>(py) * s.stride;
    const std::uint8_t* in = &bits.columns[static_cast<std::size_t>(r)];  // byte i: in[16 i]
    std::uint8_t* out = row + (x + 8 * firstWhole) * 4;
    if (job.opaque && lastWhole > firstWhole) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
      if (PROCESSOR_HAS_AVX2)
        OpaqueRowAvx2(out, in + 16 * firstWhole, lastWhole - firstWhole, job);
      else
#endif
        OpaqueRow(out, in + 16 * firstWhole, lastWhole - firstWhole, job);
    } else if (!job.opaque) {
      for (long long i = firstWhole; i < lastWhole; ++i, out += 32)
        for (unsigned b = in [16 * i]; b != 0; b &= b - 1)
          std::memcpy(out + (7 - __builtin_ctz(b)) * 4, job.ink, 4);
    }
    for (long long i = 0; i < bytes; ++i) {
      if (i >= firstWhole && i < lastWhole) {
        i = lastWhole - 1;
        continue;
      }
      const long long px = x + 8 * i;  // a byte at the surface's edge
      for (int column = 0; column < 8; ++column) {
        const bool on = (in[16 * i] >> (7 - column) & 1) != 0;
        if ((!on && !job.opaque) || px + column < 0 || px + column >= s.width) continue;
        std::memcpy(row + (px + column) * 4, on ? job.ink : job.octets[0], 4);
      }
    }
  }
}

// Any format and scale: each run of ink in a row is one rectangle, `scale`
// times larger, clipped to `clip`.
void DrawBitsScaled(const HanSurface& surface, const Rect& clip, long long x, long long y,
                    const LineBits& bits, int scale, std::uint32_t ink) {
  const long long width = 8 * static_cast<long long>(bits.bytes);
  const auto on = [&](int row, long long column) {
    return (bits.columns[16 * static_cast<std::size_t>(column / 8) + row] >> (7 - column % 8) &
            1) != 0;
  };
  for (int row = 0; row < 16; ++row) {
    for (long long column = 0; column < width;) {
      if (!on(row, column)) {
        ++column;
        continue;
      }
      long long run = 1;
      while (column + run < width && on(row, column + run)) ++run;
      const long long left = x + column * scale, top = y + static_cast<long long>(row) * scale;
      if (left < INT_MAX && top < INT_MAX && left > INT_MIN / 2 && top > INT_MIN / 2) {
        const Rect block =
            Intersect({static_cast<int>(left), static_cast<int>(top),
                       static_cast<int>(std::min<long long>(run * scale, INT_MAX / 2)), scale},
                      clip);
        if (block.width > 0) FillRect(surface, block, ink);
      }
      column += run;
    }
  }
}

}  // namespace

int CoreAdvance(const void* context, std::uint32_t c) {
  const auto& font = *static_cast<const FontData*>(context);
  // Controls (blank cells), ASCII and syllables by the core's advance; the rest
  // as the face's packs, then the fonts, draw them.
  if (!Drawn(c) || !PacksFirst(c)) return han_core_advance(&font.core, c);
  return FaceGlyph(font, c, nullptr);
}

int LineWidth(const FontData& font, const std::string& line) {
  const char* p = line.c_str();
  const char* end = p + line.size();
  long long width = 0;
  while (p < end) {
    const std::uint32_t c = NextCharacter(p, end);
    width += CoreAdvance(&font, c);
  }
  return static_cast<int>(std::min<long long>(width, INT_MAX));
}

Layout LayOut(const char* call, const Font& font, std::string_view utf8, const Style& style,
              bool compose) {
  if (style.scale < 1 || style.scale > 16)
    throw Error(std::string(call) + ": scale " + std::to_string(style.scale) +
                " is not one of 1..16");
  if (style.width < 0)
    throw Error(std::string(call) + ": width " + std::to_string(style.width) + " is negative");
  const std::size_t end = utf8.find('\0');
  if (end != std::string_view::npos) utf8 = utf8.substr(0, end);
  // A byte-order mark at the very start draws nothing.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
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
      if (feed != std::string_view::npos && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);  // "\r\n" is one line break
      layout.lines.emplace_back(line);
      if (feed == std::string_view::npos) break;
      start = feed + 1;
    }
  }
  layout.boxWidth = style.width / style.scale;
  if (compose) {  // the glyphs once, their widths with them
    std::size_t room = 0;
    for (const std::string& line : layout.lines) room += 32 * line.size();
    layout.columns.resize(room);
    std::size_t at = 0;
    GlyphCache cache;
    for (const std::string& line : layout.lines) {
      layout.offsets.push_back(at);
      const std::size_t bytes = Compose(font.data(), line, layout.columns.data() + at, cache);
      at += 16 * bytes;
      layout.widths.push_back(static_cast<int>(std::min<std::size_t>(8 * bytes, INT_MAX)));
    }
  } else {
    for (const std::string& line : layout.lines)
      layout.widths.push_back(LineWidth(font.data(), line));
  }
  for (const int width : layout.widths) layout.boxWidth = std::max(layout.boxWidth, width);
  if (static_cast<long long>(layout.boxWidth) * style.scale > INT_MAX / 2 ||
      static_cast<long long>(layout.lines.size()) * 16 * style.scale > INT_MAX / 2)
    throw Error(std::string(call) + ": the text is too large to lay out");
  return layout;
}

Rect DrawLayout(const HanSurface& surface, int x, int y, const Layout& layout, const Style& style,
                bool fillBackground) {
  const Size size = layout.size();
  const Rect box = Intersect({x, y, size.width, size.height},
                             {0, 0, std::max(surface.width, 0), std::max(surface.height, 0)});
  if (box.width == 0 || !Usable(surface)) return {};
  const int scale = layout.scale;
  const int lineHeight = 16 * scale;
  // Lines at scale 1 on 32-bit surfaces take the fast path, drawing their cells
  // opaque where there is a background; only the rest of the box is filled.
  const bool fast = scale == 1 && FourBytes(surface);
  const bool opaque = fast && fillBackground && style.background.has_value();
  if (fillBackground && style.background && !opaque) FillRect(surface, box, *style.background);
  Job32 job;
  if (fast) MakeJob32(surface.format, style.ink, style.background.value_or(0), opaque, &job);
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
    const LineBits bits{layout.columns.data() + layout.offsets[k],
                        static_cast<std::size_t>(width / 8)};
    if (fast)
      DrawBits32(surface, left, top, bits, job);
    else
      DrawBitsScaled(surface, box, left, top, bits, scale, style.ink);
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
  } else if (FourBytes(s)) {
    Pixel32(s.format, rgb, pixel);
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
