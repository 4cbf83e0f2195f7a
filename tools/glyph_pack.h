// Making glyph packs (the format is in the README, "Glyph packs"; the reader is
// core/han_pack.c): glyphs for a chosen set of code points taken from a font file,
// GNU Unifont's .hex or a BDF or PCF font, written sorted by code point with
// identical glyphs sharing their rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One glyph of a pack: 16 rows of (width / 8) bytes, leftmost pixel in the top bit,
// 1 = ink.
struct PackGlyph {
  std::uint32_t codepoint = 0;
  int width = 0;  // 8 or 16
  std::vector<std::uint8_t> rows;
};

// Returns the code points of the KS X 1001 characters in rows `firstRow`..`lastRow`
// (1..94; rows 1..12 are the symbols, 16..40 the Hangul syllables, 42..93 the Hanja),
// found through the system's iconv from EUC-KR, ascending.
std::vector<std::uint32_t> KsX1001CodePoints(int firstRow, int lastRow);

// Reads "A-B,C,D-E" (hexadecimal code points, an optional "U+") into the code points
// it names, ascending and each once. Returns false with `*reason` set when a part is
// not a code point or range of them (at most U+10FFFF, A <= B).
bool ParseCodePointRanges(const std::string& text, std::vector<std::uint32_t>* codepoints,
                          std::string* reason);

// Returns the code points of the UTF-8 `text`, ascending and each once, without the
// controls (below U+0020, U+007F..U+009F) and byte-order marks. The bytes of
// malformed sequences are skipped; `*malformed` (when given) is set to their count.
std::vector<std::uint32_t> TextCodePoints(const std::string& text, long* malformed);

// Reads the glyphs of the font file at `path` for the `wanted` code points (ascending)
// into `glyphs`, ascending; code points the font has no glyph for are left out.
// A .hex file (told by its name) gives its glyphs as they are; a BDF or PCF font
// (ISO10646-1 or KSC5601.1987) has each glyph placed in the 16-row cell by the font's
// ascent and descent, 8 pixels wide when its advance is at most 8, else 16, ink
// outside the cell cut (counted in `*cutGlyphs`). Returns false, with a message on
// stderr, when the file can't be read or is malformed.
bool ReadPackGlyphs(const std::string& path, const std::vector<std::uint32_t>& wanted,
                    std::vector<PackGlyph>* glyphs, long* cutGlyphs);

// Returns the pack of `glyphs` (ascending by code point, each 16 rows), glyphs with
// identical rows sharing them. Empty when `glyphs` is.
std::vector<std::uint8_t> BuildGlyphPack(const std::vector<PackGlyph>& glyphs);
