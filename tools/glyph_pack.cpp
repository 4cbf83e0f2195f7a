/*
 * Collects the glyphs of chosen code points from a font file and packs them into one block of
 * bytes. The code points come from KS X 1001 rows, a written list of ranges or a text, and each of
 * these lists is returned sorted and without duplicates. The readers rely on that order, since a
 * .hex file is read from the first wanted code point to the last. They turn either kind of font
 * into the same glyph records, which the pack builder writes as an index followed by the rows.
 */
#include "tools/glyph_pack.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "tools/bitmap_font.h"
#include "tools/syllable_source.h"
#include "tools/unifont_hex.h"

namespace {

constexpr int kRows = 16;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// Lowest byte first on any machine; the four bytes must already exist.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool ParseHex(const std::string& text, std::uint32_t* value) {
  std::string digits = text;
  if (digits.size() > 2 && (digits[0] == 'U' || digits[0] == 'u') && digits[1] == '+')
    digits = digits.substr(2);
  // Six digits at most keep the value below 2^24, so it can't overflow before the range check.
  if (digits.empty() || digits.size() > 6) return false;
  std::uint32_t v = 0;
  for (const char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  *value = v;
  // The value is stored even when it is too large, so callers must look at the result first.
  return v <= kLastCodePoint;
}

// The glyphs of a .hex file for the wanted code points.
bool ReadHexGlyphs(const std::string& path, const std::vector<std::uint32_t>& wanted,
                   std::vector<PackGlyph>* glyphs) {
  // Entry 0 stands for wanted.front(), so the list must be sorted and not empty.
  std::vector<HexGlyph> hex;
  if (!ReadUnifontHex(path, wanted.front(), wanted.back(), hex)) return false;
  for (const std::uint32_t c : wanted) {
    const HexGlyph& rows = hex[c - wanted.front()];
    if (rows.empty()) continue;
    // At 16 rows, 16 bytes make a width of 8 and 32 bytes a width of 16.
    glyphs->push_back({c, static_cast<int>(rows.size() / 2), rows});
  }
  return true;
}

// The glyphs of a BDF or PCF font for the wanted code points, each placed in the cell.
bool ReadFontGlyphs(const std::string& path, const std::vector<std::uint32_t>& wanted,
                    std::vector<PackGlyph>* glyphs, long* cutGlyphs) {
  BitmapFont font;
  if (!ReadBitmapFont(path, font) || !CheckCharset(font, path)) return false;
  const int baselineRow = BaselineRow(font.ascent, font.descent);
  // The map points into font.glyphs, which must stay unchanged while it is in use.
  std::map<std::uint32_t, const FontGlyph*> byCodePoint;
  for (const FontGlyph& glyph : font.glyphs) {
    bool supported = true;
    const unsigned unicode = GlyphUnicode(font, glyph.code, supported);
    // A 0 is accepted only from the glyph whose own code is 0; others with that result are
    // dropped, not filed under code point 0.
    if (unicode != 0 || glyph.code == 0) byCodePoint.emplace(unicode, &glyph);  // the first counts
  }
  std::uint8_t cell[kRows * kRows];
  for (const std::uint32_t c : wanted) {
    const auto found = byCodePoint.find(c);
    if (found == byCodePoint.end()) continue;
    const FontGlyph& glyph = *found->second;
    SourceReport report;
    const long cut = PlaceGlyph(glyph, baselineRow, cell, report);
    PackGlyph out;
    out.codepoint = c;
    // The advance decides, not the box: 8 gives a narrow cell, 9 a wide one.
    out.width = glyph.advance > 8 ? 16 : 8;
    // Ink of an 8-wide glyph beyond its 8 columns is cut too.
    long beyond = 0;
    for (int row = 0; row < kRows && out.width == 8; ++row)
      for (int column = 8; column < kRows; ++column) beyond += cell[row * kRows + column];
    out.rows.assign(static_cast<std::size_t>(kRows * out.width / 8), 0);
    // Packs a byte a pixel into a bit a pixel: row 3, column 10 of a 16-wide glyph sets 0x20 in
    // byte 7.
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < out.width; ++column)
        if (cell[row * kRows + column])
          out.rows[static_cast<std::size_t>(row * out.width / 8 + column / 8)] |=
              static_cast<std::uint8_t>(0x80 >> (column % 8));
    // Adds 1 for a glyph that lost ink, however many pixels it lost.
    if (cutGlyphs) *cutGlyphs += cut + beyond > 0;
    glyphs->push_back(std::move(out));
  }
  return true;
}

}  // namespace

std::vector<std::uint32_t> KsX1001CodePoints(int firstRow, int lastRow) {
  std::vector<std::uint32_t> codepoints;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 1; column <= 94; ++column) {
      // Row 16, column 1 makes the code 0x3021.
      const unsigned unicode =
          KsToUnicode(static_cast<unsigned>((0x20 + row) << 8 | (0x20 + column)));
      if (unicode != 0) codepoints.push_back(unicode);
    }
  std::sort(codepoints.begin(), codepoints.end());
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
  return codepoints;
}

// The list is written only on success and the reason only on failure.
bool ParseCodePointRanges(const std::string& text, std::vector<std::uint32_t>* codepoints,
                          std::string* reason) {
  std::vector<std::uint32_t> found;
  std::size_t start = 0;
  // With <=, an empty text or a trailing comma still yields an empty part, which ParseHex refuses.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string part = text.substr(start, comma - start);
    const std::size_t dash = part.find('-');
    std::uint32_t first = 0, last = 0;
    // Without a dash the same part is parsed as both ends; "41-5A" gives 26 code points.
    const bool ok = dash == std::string::npos
                        ? ParseHex(part, &first) && ParseHex(part, &last)
                        : ParseHex(part.substr(0, dash), &first) &&
                              ParseHex(part.substr(dash + 1), &last) && first <= last;
    if (!ok) {
      *reason = "'" + part + "' is not a code point or range (hexadecimal, at most 10FFFF)";
      return false;
    }
    for (std::uint32_t c = first; c <= last; ++c) found.push_back(c);
    start = comma + 1;
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  *codepoints = std::move(found);
  return true;
}

std::vector<std::uint32_t> TextCodePoints(const std::string& text, long* malformed) {
  std::vector<std::uint32_t> found;
  long bad = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned lead = *p;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes from 0xF5 on only values past
    // U+10FFFF; like stray continuation bytes they get length 0.
    int length = lead < 0x80                    ? 1
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    // The mask keeps the lead byte's payload, 0x1F, 0x0F or 0x07 for lengths 2 to 4. E2 82 AC goes
    // from 2 to 0x82 to 0x20AC.
    std::uint32_t c = length <= 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
      // The end is tested first, so a character cut off by the end of the text is not read past
      // it.
      if (p + i >= end || (p[i] & 0xC0) != 0x80) {
        length = 0;
        break;
      }
      c = c << 6 | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are malformed too.
    const bool ok = length == 1 || length == 2 ||
                    (length == 3 && c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) ||
                    (length == 4 && c >= 0x10000 && c <= kLastCodePoint);
    if (length == 0 || !ok) {
      ++bad;
      // Only one byte is skipped, so a broken sequence may count more than once: E2 82 41 counts
      // two and still yields 0x41.
      ++p;
      continue;
    }
    p += length;
    // Control characters and the byte order mark are left out without counting as malformed.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF) continue;
    found.push_back(c);
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  if (malformed) *malformed = bad;
  return found;
}

bool ReadPackGlyphs(const std::string& path, const std::vector<std::uint32_t>& wanted,
                    std::vector<PackGlyph>* glyphs, long* cutGlyphs) {
  glyphs->clear();
  if (cutGlyphs) *cutGlyphs = 0;
  // Must come before the readers, as ReadHexGlyphs calls front() and back() on the list.
  if (wanted.empty()) return true;
  return EndsWith(path, ".hex") ? ReadHexGlyphs(path, wanted, glyphs)
                                : ReadFontGlyphs(path, wanted, glyphs, cutGlyphs);
}

// The pack is a 16-byte header, 8 bytes of index a glyph in the order given, then the rows. With
// two glyphs the rows begin at offset 32.
std::vector<std::uint8_t> BuildGlyphPack(const std::vector<PackGlyph>& glyphs) {
  if (glyphs.empty()) return {};
  std::vector<std::uint8_t> pack(16 + 8 * glyphs.size(), 0);
  std::memcpy(pack.data(), "HBGP", 4);
  pack[4] = 1;      // version
  pack[5] = kRows;  // height
  PutU32(pack, 8, static_cast<std::uint32_t>(glyphs.size()));
  std::map<std::vector<std::uint8_t>, std::uint32_t> written;  // rows -> their offset
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const PackGlyph& g = glyphs[i];
    auto at = written.find(g.rows);
    if (at == written.end()) {
      // The offset is the pack's size before these rows are appended; glyphs with equal rows share
      // it.
      at = written.emplace(g.rows, static_cast<std::uint32_t>(pack.size())).first;
      pack.insert(pack.end(), g.rows.begin(), g.rows.end());
    }
    // Code points need 21 bits, leaving the top byte for the width: 0x41 at width 8 becomes
    // 0x08000041.
    PutU32(pack, 16 + 8 * i, g.codepoint | static_cast<std::uint32_t>(g.width) << 24);
    PutU32(pack, 16 + 8 * i + 4, at->second);
  }
  return pack;
}
