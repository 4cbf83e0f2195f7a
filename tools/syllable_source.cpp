/*
 * Fills a SyllableDrawings with one 16x16 picture per precomposed Hangul syllable, taken from a
 * font file. ReadSyllableDrawings resets the drawings and the report, then branches on the file
 * name: .hex bitmaps are unpacked as they stand, while glyphs of other fonts are mapped to Unicode
 * and shifted to a common baseline. Both paths number a syllable by its distance from
 * kFirstSyllable and store pixel p of syllable n at p * kSyllables + n. The report carries the
 * baseline row into PlaceSyllables and the counts back out.
 */
#include "tools/syllable_source.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>

#include "tools/tool_error.h"
#include "tools/unifont_hex.h"

namespace {

constexpr int kCell = 16;

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t n = std::strlen(end);
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending.
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool ReadHexDrawings(const std::string& path, SyllableDrawings& drawings, SourceReport& report) {
  std::vector<HexGlyph> hex;
  if (!ReadUnifontHex(path, kFirstSyllable, kFirstSyllable + kSyllables - 1, hex)) return false;
  for (int n = 0; n < kSyllables; ++n) {
    if (hex[n].empty()) continue;
    // One glyph of another width rejects the whole file, after earlier syllables may already have
    // been stored.
    if (hex[n].size() != kJamoGlyphBytes) {
      std::fprintf(stderr, "%s%s: the glyph of U+%04X is not 16 pixels wide\n", ToolErrorPrefix(),
                   path.c_str(), kFirstSyllable + n);
      return false;
    }
    drawings.drawn[n] = 1;
    ++report.syllables;
    // The leftmost pixel is a byte's highest bit: p = 10 reads bit 5 of byte 1.
    for (int p = 0; p < kCellPixels; ++p)
      drawings.ink[static_cast<std::size_t>(p) * kSyllables + n] =
          (hex[n][p / 8] >> (7 - p % 8)) & 1;
  }
  return true;
}

// Whether the drawings read from `path` hold a syllable; says on stderr when not.
bool DrawsSyllables(const std::string& path, const SourceReport& report) {
  if (report.syllables > 0) return true;
  std::fprintf(stderr, "%s%s draws none of the syllables U+AC00..U+D7A3\n", ToolErrorPrefix(),
               path.c_str());
  return false;
}

}  // namespace

unsigned KsToUnicode(unsigned code) {
  // Opened on the first call and kept for later ones; a failed open makes every call return 0.
  static iconv_t converter = iconv_open("UTF-32LE", "EUC-KR");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  // EUC-KR is the row and column with their high bits set: 0x3021 becomes B0 A1, which converts to
  // U+AC00.
  char in[2] = {static_cast<char>((code >> 8) | 0x80), static_cast<char>((code & 0xFF) | 0x80)};
  unsigned char out[8] = {};
  char* src = in;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t srcLeft = 2, dstLeft = sizeof out;
  // Returns the shared converter to its initial state, so an earlier failed conversion can't
  // affect this one.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
      srcLeft != 0 || sizeof out - dstLeft != 4)
    return 0;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24;
}

int BaselineRow(int ascent, int descent) {
  const int spare = kCell - ascent - descent;
  // Ascent 12 and descent 3 spare one row, so top is 1 and the baseline row 13; 14 and 4 are two
  // rows too many, so top is -1 and one row is lost at each end.
  const int top = spare >= 0 ? (spare + 1) / 2 : -((-spare + 1) / 2);  // rounded to the top
  return top + ascent;
}

long PlaceGlyph(const FontGlyph& glyph, int baselineRow, std::uint8_t* cell, SourceReport& report) {
  std::memset(cell, 0, kCellPixels);
  long cut = 0;
  const int top = baselineRow - glyph.yOffset - glyph.height;  // cell row of the box's top
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) {
      if (!GlyphInk(glyph, x, y)) continue;
      const int row = top + y, column = glyph.xOffset + x;
      if (row >= 0 && row < kCell && column >= 0 && column < kCell) {
        cell[row * kCell + column] = 1;
        continue;
      }
      ++cut;
      if (row < 0)
        ++report.cutTop;
      else if (row >= kCell)
        ++report.cutBottom;
      else if (column < 0)
        ++report.cutLeft;
      else
        ++report.cutRight;
    }
  return cut;
}

unsigned GlyphUnicode(const BitmapFont& font, unsigned code, bool& supported) {
  supported = true;
  if (font.registry.empty() || font.registry == "ISO10646") return code;
  if (font.registry == "KSC5601.1987" || font.registry == "KSX1001") {
    // Dropping the high bits lets 0xB0A1 and 0x3021 name the same character.
    const unsigned row = code >> 8 & 0x7F, column = code & 0x7F;
    if (code > 0xFFFF || row < 0x21 || row > 0x7E || column < 0x21 || column > 0x7E) return 0;
    return KsToUnicode(row << 8 | column);
  }
  supported = false;
  return 0;
}

bool CheckCharset(const BitmapFont& font, const std::string& path) {
  bool supported = true;
  // Code 0 will do, since `supported` depends on the registry alone.
  GlyphUnicode(font, 0, supported);
  if (!supported)
    std::fprintf(stderr, "%s%s: charset %s-%s is neither ISO10646 nor KSC5601.1987\n",
                 ToolErrorPrefix(), path.c_str(), font.registry.c_str(), font.encoding.c_str());
  return supported;
}

bool PlaceSyllables(const BitmapFont& font, int rows, const std::string& path,
                    SyllableDrawings& drawings, SourceReport& report) {
  std::uint8_t cell[kCellPixels];
  for (const FontGlyph& glyph : font.glyphs) {
    bool supported = true;
    const unsigned unicode = GlyphUnicode(font, glyph.code, supported);
    // Also drops the 0 that stands for a code without a Unicode value.
    if (unicode < kFirstSyllable || unicode >= kFirstSyllable + kSyllables) continue;
    const int n = static_cast<int>(unicode - kFirstSyllable);
    if (drawings.drawn[n]) continue;  // the first glyph of a code counts
    long cut = PlaceGlyph(glyph, report.baselineRow, cell, report);
    // With 12 rows this clears pixels 192 to 255; with 16 it does nothing. PlaceGlyph has not
    // counted these pixels, as they lie inside its cell.
    for (int p = rows * kCell; p < kCellPixels; ++p)
      if (cell[p]) ++cut, ++report.cutBottom, cell[p] = 0;
    report.cutPixels += cut;
    report.cutGlyphs += cut > 0;
    drawings.drawn[n] = 1;
    ++report.syllables;
    for (int p = 0; p < kCellPixels; ++p)
      drawings.ink[static_cast<std::size_t>(p) * kSyllables + n] = cell[p];
  }
  return DrawsSyllables(path, report);
}

bool ReadSyllableDrawings(const std::string& path, SyllableDrawings& drawings,
                          SourceReport& report) {
  drawings = MakeSyllableDrawings();
  report = SourceReport();
  if (EndsWith(path, ".hex")) {
    return ReadHexDrawings(path, drawings, report) && DrawsSyllables(path, report);
  }
  BitmapFont font;
  if (!ReadBitmapFont(path, font) || !CheckCharset(font, path)) return false;
  // Must follow the report's reset and precede PlaceSyllables, which reads the row from the
  // report.
  report.baselineRow = BaselineRow(font.ascent, font.descent);
  return PlaceSyllables(font, kCell, path, drawings, report);
}
