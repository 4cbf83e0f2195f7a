// hanpad's lines on the page: the text cut into rows by the library's word
// wrap (han_core_wrap), and where a character of the text stands.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The advance of one character as the library's fonts draw it: 16 pixels for
// a syllable or jamo, 8 for everything else.
int PadCharWidth(char32_t c);

// One row on the page: the characters text[start, end) of the text laid out.
// Spaces where the row broke and the line feed that ended it lie between its
// end and the next row's start.
struct PadRow {
  std::size_t start;
  std::size_t end;
};

// Cuts `text` into rows of at most `width` pixels: at line feeds, and where
// the word wrap breaks. An empty text (and the text after a final line feed)
// has one empty row.
std::vector<PadRow> PadLayOut(const std::u32string& text, int width);

// The row the character at `index` (0..text.size()) stands on: the caret
// after the last character of a row that broke at a space stays on that row.
std::size_t PadRowOf(const std::vector<PadRow>& rows, std::size_t index);

// The x of `index` on its row, in pixels from the row's start.
int PadXOf(const std::u32string& text, const PadRow& row, std::size_t index);

// The index on `row` nearest to `x` pixels from the row's start.
std::size_t PadIndexAt(const std::u32string& text, const PadRow& row, int x);
