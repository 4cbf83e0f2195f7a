// Reading bitmap fonts in the two formats of X11: BDF (text) and PCF (binary, as X
// installs it, usually gzip-compressed). Both come out as the same plain record: the
// font's ascent and descent, its charset, and each glyph's code, bounding box and rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One glyph as the font draws it. The box is `width` x `height` pixels; its lower left
// corner is `xOffset` pixels right of the origin and `yOffset` pixels above the
// baseline (negative below). Rows run top to bottom, (width + 7) / 8 bytes each,
// leftmost pixel in the most significant bit, 1 = ink.
struct FontGlyph {
  unsigned code = 0;  // the encoding's code, e.g. 0x3021 in KSC5601.1987-0
  int advance = 0;    // pixels the origin moves after the glyph
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  std::vector<std::uint8_t> rows;
};

// A whole font. `registry` and `encoding` are its CHARSET_REGISTRY and
// CHARSET_ENCODING ("KSC5601.1987" and "0", "ISO10646" and "1"), empty when the font
// does not say. Glyphs without an encoding are left out.
struct BitmapFont {
  int ascent = 0;   // FONT_ASCENT: rows above the baseline
  int descent = 0;  // FONT_DESCENT: rows below it
  std::string registry;
  std::string encoding;
  std::vector<FontGlyph> glyphs;
};

// Reads a BDF font from `text`, the file's contents; `name` is used in messages.
// Returns false, with a message on stderr naming the line, when the text is not a
// BDF font or a glyph is malformed (a BITMAP with the wrong number of rows or digits,
// an absurd box). A font without FONT_ASCENT or FONT_DESCENT takes them from the
// FONTBOUNDINGBOX.
bool ParseBdfFont(const std::string& text, const std::string& name, BitmapFont& font);

// Reads a PCF font from `bytes`, the file's contents after any decompression; `name`
// is used in messages. Returns false, with a message on stderr, when the bytes are
// not a PCF font or a table lies outside them or contradicts another.
bool ParsePcfFont(const std::vector<std::uint8_t>& bytes, const std::string& name,
                  BitmapFont& font);

// Reads the font file at `path`, whichever it is: BDF or PCF, either of them
// gzip-compressed or not (told by the contents, not the name). Returns false, with a
// message on stderr, when the file can't be read or is neither format.
bool ReadBitmapFont(const std::string& path, BitmapFont& font);

// Returns the glyph of `code`, or nullptr when the font has none. Glyphs are sorted by
// code by the readers above, so this is a binary search.
const FontGlyph* FindGlyph(const BitmapFont& font, unsigned code);

// Returns whether the glyph has ink at pixel (x, y) of its box, x from the left and
// y from the top; false outside the box.
bool GlyphInk(const FontGlyph& glyph, int x, int y);
