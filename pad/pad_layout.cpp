/*
 * Converts between indexes into a text and pixel positions on its wrapped rows. PadLayOut splits
 * the text at line feeds and has the word wrap cut each piece; the caret functions then work on
 * the rows it returns. Rows hold indexes, not characters, so they must be laid out again once the
 * text changes.
 */
#include "pad/pad_layout.h"

#include <cstdint>

#include "core/hanbitmap_core.h"
#include "pad/pad_document.h"

namespace {

int WidthOf(const void* /*context*/, uint32_t codepoint) {
  return PadCharWidth(static_cast<char32_t>(codepoint));
}

}  // namespace

int PadCharWidth(char32_t c) {
  const bool wide = (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x3163);
  return wide ? 16 : 8;
}

std::vector<PadRow> PadLayOut(const std::u32string& text, int width) {
  std::vector<PadRow> rows;
  std::size_t lineStart = 0;
  while (true) {
    std::size_t lineEnd = text.find(U'\n', lineStart);
    if (lineEnd == std::u32string::npos) lineEnd = text.size();
    // The line in UTF-8, with the byte where each of its characters starts.
    std::string utf8;
    std::vector<std::size_t> starts;
    for (std::size_t i = lineStart; i < lineEnd; ++i) {
      starts.push_back(utf8.size());
      PadAppendUtf8(text[i], utf8);
    }
    // The extra entry maps the line's end: for "가a" the starts are 0, 3 and 4, so byte 4 gives
    // lineStart + 2.
    starts.push_back(utf8.size());
    auto indexOf = [&](std::size_t byte) {
      std::size_t k = 0;
      while (k + 1 < starts.size() && starts[k] < byte) ++k;
      return lineStart + k;
    };
    std::size_t offset = 0;
    // Starting at 1 gives an empty line its row too, so the result is never empty.
    int more = 1;
    while (more) {
      HanLine line{};
      more = han_core_wrap(utf8.c_str() + offset, width, HAN_WRAP_WORDS, WidthOf, nullptr, &line);
      rows.push_back({indexOf(offset), indexOf(offset + line.length)});
      offset += line.next;
      if (offset >= utf8.size()) break;
    }
    if (lineEnd == text.size()) break;
    lineStart = lineEnd + 1;
  }
  return rows;
}

std::size_t PadRowOf(const std::vector<PadRow>& rows, std::size_t index) {
  std::size_t row = 0;
  while (row + 1 < rows.size() && rows[row + 1].start <= index) ++row;
  return row;
}

int PadXOf(const std::u32string& text, const PadRow& row, std::size_t index) {
  int x = 0;
  for (std::size_t i = row.start; i < index && i < row.end; ++i) x += PadCharWidth(text[i]);
  return x;
}

std::size_t PadIndexAt(const std::u32string& text, const PadRow& row, int x) {
  int left = 0;
  for (std::size_t i = row.start; i < row.end; ++i) {
    const int w = PadCharWidth(text[i]);
    // The left half of a character maps before it, the right half after: 7 pixels into a syllable
    // gives i, 8 gives i + 1.
    if (x < left + w / 2) return i;
    left += w;
  }
  return row.end;
}
