// The centred paragraph layout, shared by DrawHanParagraph (on a control) and
// PutUtf8Paragraph (into an image).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One laid-out line: its text, trimmed, and where it starts.
struct ParagraphLine {
  std::string text;   // trimmed; empty for a line of blanks, which keeps its row
  int x;              // pixel column of its first character
  std::int64_t y;     // pixel row of its top
  std::size_t start;  // index in the laid-out string of the text's first byte
};

// Lays out the zero-terminated `string` (single bytes and double-byte
// characters, as DrawHanStringXY reads them) for an area of width x height
// pixels by the rules of DrawHanParagraph, taking only characters that begin
// before byte `byteLimit` and at most `lineLimit` lines; the line under way at
// the byte limit is finished. Returns the lines in order; none for an empty
// text or a width under 32 pixels.
std::vector<ParagraphLine> LayOutParagraph(const char* string, int width, int height,
                                           std::size_t byteLimit, std::size_t lineLimit);
