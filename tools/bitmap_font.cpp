#include "tools/bitmap_font.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "tools/tool_error.h"

namespace {

// Fonts larger than this are taken for a wrong file; the largest X11 bitmap fonts
// are a few megabytes unpacked.
constexpr std::size_t kMaxFontBytes = std::size_t{256} << 20;

// Reads the whole file, unpacking it when it is gzip-compressed (zlib passes other
// files through as they are). Returns false, with a message, when it can't.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "%scan't open %s\n", ToolErrorPrefix(), path.c_str());
    return false;
  }
  bytes.clear();
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const int got = gzread(file, buffer, sizeof buffer);
    if (got < 0 || bytes.size() > kMaxFontBytes) {
      gzclose(file);
      std::fprintf(stderr, "%scan't read %s (%s)\n", ToolErrorPrefix(), path.c_str(),
                   got < 0 ? "broken compressed data" : "too large for a font");
      return false;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  gzclose(file);
  return true;
}

}  // namespace

bool ReadBitmapFont(const std::string& path, BitmapFont& font) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  if (bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 'f' && bytes[2] == 'c' && bytes[3] == 'p')
    return ParsePcfFont(bytes, path, font);
  return ParseBdfFont(std::string(bytes.begin(), bytes.end()), path, font);
}

const FontGlyph* FindGlyph(const BitmapFont& font, unsigned code) {
  const auto at = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                                   [](const FontGlyph& g, unsigned c) { return g.code < c; });
  return at != font.glyphs.end() && at->code == code ? &*at : nullptr;
}

bool GlyphInk(const FontGlyph& glyph, int x, int y) {
  if (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height) return false;
  const int rowBytes = (glyph.width + 7) / 8;
  return (glyph.rows[static_cast<std::size_t>(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}
