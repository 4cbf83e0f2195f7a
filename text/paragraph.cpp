// A message broken into lines that fit the control, each line centred, the block
// of lines centred vertically; and TrimSpaces.
//
// Lines are held as std::string rather than in fixed 256-byte records: a control
// 2056 pixels wide or more lets a line run to 256 bytes (a double-byte character
// that begins at byte 254), which such a record cannot hold with its terminator.
// DrawHanParagraph never takes a character that begins past byte 254, so none
// of its lines is longer than that; PutUtf8Paragraph lays out texts of any
// length with the same rules, its lines as long as the image is wide.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/hanbitmap_core.h"
#include "platform/vcl_controls.h"
#include "text/paragraph_layout_internal.h"
#include "text/text.h"

namespace {

constexpr std::size_t MAX_LINES = 80;
// The first byte index that is no longer laid out.
constexpr std::size_t LAYOUT_LIMIT = 255;

}  // namespace

std::string TrimSpaces(const char* string) {
  if (string == nullptr) return std::string();
  const char* begin = string;
  while (*begin == ' ') ++begin;
  const char* end = begin + std::strlen(begin);
  while (end > begin && end[-1] == ' ') --end;
  return std::string(begin, end);
}

std::vector<ParagraphLine> LayOutParagraph(const char* string, int width, int height,
                                           std::size_t byteLimit, std::size_t lineLimit) {
  std::vector<ParagraphLine> lines;
  // Three cells are held back so that a line may run two cells past this count
  // (han_core_paragraph_line's rule); none for a width under 32 pixels.
  const int charsPerLine = width / 8 - 3;
  if (charsPerLine <= 0) return lines;
  const std::size_t length = std::strlen(string);
  if (length == 0) return lines;

  // The vertical centring counts charsPerLine bytes a line; lines of double-byte
  // characters hold more, so the block may sit a little above the true centre.
  const std::size_t perLine = static_cast<std::size_t>(charsPerLine);
  const std::int64_t estimate =
      static_cast<std::int64_t>(length / perLine + (length % perLine != 0 ? 1 : 0));
  const std::int64_t firstY = (std::int64_t{height} - 16 * estimate) / 2 + 1;

  std::size_t at = 0;
  HanParagraphLine laid{};
  while (lines.size() < lineLimit && at < byteLimit) {
    // A line never runs past a few cells more than the width holds, so its
    // limit counted from where it begins fits 32 bits.
    const std::size_t left = byteLimit - at;
    const auto limit = static_cast<std::uint32_t>(std::min<std::size_t>(left, UINT32_MAX));
    if (han_core_paragraph_line(string + at, limit, width, &laid) == 0) break;
    ParagraphLine line;
    line.text.assign(string + at + laid.start, laid.length);
    line.start = at + laid.start;
    line.x = laid.x;
    line.y = firstY + std::int64_t{16} * static_cast<std::int64_t>(lines.size());
    lines.push_back(std::move(line));
    at += laid.next;
  }
  return lines;
}

void DrawHanParagraph(TImage* imageControl, const char* string) {
  if (imageControl == nullptr || string == nullptr) return;
  const std::vector<ParagraphLine> lines =
      LayOutParagraph(string, imageControl->Width, imageControl->Height, LAYOUT_LIMIT, MAX_LINES);
  // A line that held only blanks draws nothing but keeps its row; the lines
  // after it are still drawn.
  for (const ParagraphLine& line : lines) {
    if (line.text.empty()) continue;
    if (line.y < std::numeric_limits<int>::min() || line.y > std::numeric_limits<int>::max())
      continue;
    DrawHanStringXY(imageControl, line.x, static_cast<int>(line.y), line.text.c_str());
  }
}
