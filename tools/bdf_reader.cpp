// The BDF reader: a line-based text format, keyword first. Only what a bitmap needs
// is read: the font's ascent, descent and charset, and per glyph its ENCODING,
// DWIDTH, BBX and BITMAP rows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/bitmap_font.h"
#include "tools/tool_error.h"

namespace {

// Glyph boxes larger than this are taken for a broken file, not a font.
constexpr int kMaxBox = 1024;

// Takes both letter cases; the -1 lets the BITMAP loop refuse a row instead of storing a wrong
// byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A property value without its double quotes.
std::string Unquote(std::string value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  // Both quotes must be there: a lone quote is front and back at once, and size() - 2 would wrap
  // round.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return value;
}

// The result is always false, so a parsing step can report and leave in one statement.
bool Fail(const std::string& name, int line, const char* what) {
  std::fprintf(stderr, "%s%s:%d: %s\n", ToolErrorPrefix(), name.c_str(), line, what);
  return false;
}

}  // namespace

// One pass over the lines, steered by flags: a glyph is gathered from STARTCHAR on and joins the
// font only at ENDCHAR. The font is reset first and filled along the way, so after a failure it
// may hold part of the file; use it only when the result is true.
bool ParseBdfFont(const std::string& text, const std::string& name, BitmapFont& font) {
  font = BitmapFont();
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool started = false, ascentSeen = false, descentSeen = false;
  int boxHeight = 0, boxY = 0;  // FONTBOUNDINGBOX, for fonts without FONT_ASCENT
  FontGlyph glyph;
  bool inChar = false, hasEncoding = false, hasBox = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    // getline removes only the line feed, so a file with CRLF line ends would leave a carriage
    // return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword.empty() || keyword == "COMMENT") continue;
    if (!started) {
      if (keyword != "STARTFONT") return Fail(name, lineNumber, "not a BDF font (no STARTFONT)");
      started = true;
      continue;
    }
    if (keyword == "FONTBOUNDINGBOX") {
      int w = 0, x = 0;
      if (!(words >> w >> boxHeight >> x >> boxY))
        return Fail(name, lineNumber, "bad FONTBOUNDINGBOX");
    } else if (keyword == "FONT_ASCENT") {
      // A value that is no number leaves the flag false, and the FONTBOUNDINGBOX then supplies the
      // ascent below.
      ascentSeen = static_cast<bool>(words >> font.ascent);
    } else if (keyword == "FONT_DESCENT") {
      descentSeen = static_cast<bool>(words >> font.descent);
    } else if (keyword == "CHARSET_REGISTRY" || keyword == "CHARSET_ENCODING") {
      std::string rest;
      std::getline(words, rest);
      // For an empty or blank rest the search gives npos, and erase then clears it all.
      rest.erase(0, rest.find_first_not_of(" \t"));
      (keyword == "CHARSET_REGISTRY" ? font.registry : font.encoding) = Unquote(rest);
    } else if (keyword == "STARTCHAR") {
      if (inChar) return Fail(name, lineNumber, "STARTCHAR inside a glyph");
      // Starting afresh keeps the box, advance and rows of the previous glyph, kept or left out,
      // from leaking into this one.
      glyph = FontGlyph();
      inChar = true, hasEncoding = false, hasBox = false;
    } else if (inChar && keyword == "ENCODING") {
      // "ENCODING -1 n" names a glyph outside the encoding: left out like one with -1.
      long code = -1;
      if (!(words >> code)) return Fail(name, lineNumber, "bad ENCODING");
      // A code above 0x7FFFFFFF is treated like a negative one: the glyph's lines are still
      // parsed, but ENDCHAR doesn't keep it.
      hasEncoding = code >= 0 && code <= 0x7FFFFFFF;
      glyph.code = hasEncoding ? static_cast<unsigned>(code) : 0;
    } else if (inChar && keyword == "DWIDTH") {
      if (!(words >> glyph.advance)) return Fail(name, lineNumber, "bad DWIDTH");
    } else if (inChar && keyword == "BBX") {
      // The limits are checked before any rows are allocated, so a glyph takes at most 128 bytes
      // by 1024 rows. A width or height of 0 is accepted.
      if (!(words >> glyph.width >> glyph.height >> glyph.xOffset >> glyph.yOffset) ||
          glyph.width < 0 || glyph.height < 0 || glyph.width > kMaxBox || glyph.height > kMaxBox ||
          std::abs(glyph.xOffset) > kMaxBox || std::abs(glyph.yOffset) > kMaxBox)
        return Fail(name, lineNumber, "bad BBX");
      hasBox = true;
    } else if (inChar && keyword == "BITMAP") {
      if (!hasBox) return Fail(name, lineNumber, "BITMAP before BBX");
      // A width of 12 gives 2 bytes, so each row needs at least 4 hex digits.
      const int rowBytes = (glyph.width + 7) / 8;
      glyph.rows.assign(static_cast<std::size_t>(rowBytes) * glyph.height, 0);
      // The rows have no keyword, so they are taken from the stream here, past the main loop; that
      // is why the line count and the carriage return are handled again.
      for (int y = 0; y < glyph.height; ++y) {
        if (!std::getline(in, line)) return Fail(name, lineNumber, "file ends inside a BITMAP");
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Rows may carry padding digits beyond the box; they are ignored.
        if (static_cast<int>(line.size()) < 2 * rowBytes)
          return Fail(name, lineNumber, "BITMAP row shorter than the box");
        for (int i = 0; i < rowBytes; ++i) {
          const int high = HexDigit(line[2 * i]), low = HexDigit(line[2 * i + 1]);
          if (high < 0 || low < 0) return Fail(name, lineNumber, "bad hex digit in a BITMAP row");
          glyph.rows[static_cast<std::size_t>(y) * rowBytes + i] =
              static_cast<std::uint8_t>(high * 16 + low);
        }
        // Bits beyond the box's width are not the glyph's.
        if (glyph.width % 8 != 0)
          glyph.rows[static_cast<std::size_t>(y) * rowBytes + rowBytes - 1] &=
              static_cast<std::uint8_t>(0xFF00u >> (glyph.width % 8));
      }
    } else if (keyword == "ENDCHAR") {
      if (!inChar) return Fail(name, lineNumber, "ENDCHAR outside a glyph");
      if (hasEncoding) {
        // A box without area passes without a BITMAP, as both sizes are 0. A second BBX that
        // changes the size after the BITMAP is caught here.
        if (glyph.rows.size() != static_cast<std::size_t>((glyph.width + 7) / 8) * glyph.height)
          return Fail(name, lineNumber, "glyph without its BITMAP");
        font.glyphs.push_back(std::move(glyph));
      }
      // From here to the next STARTCHAR, glyph keywords such as BBX are ignored.
      inChar = false;
    } else if (keyword == "ENDFONT") {
      // Text after ENDFONT is not read. A missing ENDFONT is no error, but one inside a glyph
      // still fails the check below.
      break;
    }
  }
  if (!started) return Fail(name, lineNumber, "not a BDF font (no STARTFONT)");
  if (inChar) return Fail(name, lineNumber, "file ends inside a glyph");
  // A box 16 high with y offset -2 gives an ascent of 14 and a descent of 2.
  if (!ascentSeen) font.ascent = boxHeight + boxY;
  if (!descentSeen) font.descent = -boxY;
  // FindGlyph's binary search needs this order; being stable, the sort leaves the first glyph in
  // the file as the one found for a repeated code.
  std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                   [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
  return true;
}
