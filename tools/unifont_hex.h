// Reading glyphs from a GNU Unifont .hex file: one glyph a line, the code point in
// hexadecimal, a colon, then the rows in hexadecimal, top row first. A glyph 8
// pixels wide has 32 digits (one byte a row), a glyph 16 pixels wide 64 digits
// (two bytes a row, left half first). The leftmost pixel is the most significant
// bit and a 1 bit is ink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The row bytes of one glyph: 16 bytes for 8x16, 32 bytes for 16x16.
using HexGlyph = std::vector<std::uint8_t>;

// Reads the glyphs of the code points first..last (inclusive) from the .hex file at
// `path` into `glyphs`, resized to last - first + 1 entries; entry i belongs to code
// point first + i and stays empty when the file has no glyph for it. Lines outside
// the range are skipped unread. Returns false, with a message on stderr, when the
// file can't be opened or a line of the range is malformed (odd digits, a length
// other than 32 or 64 digits). Does not check that the glyphs have the width the
// caller expects.
bool ReadUnifontHex(const std::string& path, unsigned first, unsigned last,
                    std::vector<HexGlyph>& glyphs);
