// A message broken into lines that fit the control, each line centred, the block
// of lines centred vertically; and TrimSpaces, which the line finishing uses.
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
  // Three cells are held back so that a line may run two cells past this count.
  const int charsPerLine = width / 8 - 3;
  if (charsPerLine <= 0) return lines;  // no room for even one cell
  const std::size_t length = std::strlen(string);
  if (length == 0) return lines;

  // The vertical centring counts charsPerLine bytes a line; lines of double-byte
  // characters hold more, so the block may sit a little above the true centre.
  const std::size_t perLine = static_cast<std::size_t>(charsPerLine);
  const std::int64_t estimate =
      static_cast<std::int64_t>(length / perLine + (length % perLine != 0 ? 1 : 0));
  const std::int64_t firstY = (std::int64_t{height} - 16 * estimate) / 2 + 1;

  std::string current;
  std::size_t currentStart = 0;  // where the line under way began in `string`
  auto finishLine = [&]() {
    ParagraphLine line;
    line.text = TrimSpaces(current.c_str());
    line.start = currentStart + std::min(current.find_first_not_of(' '), current.size());
    line.x = (width - 8 * static_cast<int>(line.text.size())) / 2;
    line.y = firstY + std::int64_t{16} * static_cast<std::int64_t>(lines.size());
    lines.push_back(std::move(line));
    current.clear();
  };

  const auto* bytes = reinterpret_cast<const std::uint8_t*>(string);
  std::size_t i = 0;
  while (i < length && i < byteLimit && lines.size() < lineLimit) {
    // A character always joins the line under way; the line is finished after it
    // when it already held charsPerLine - 1 bytes or the text ends with it.
    const bool roomLeft = current.size() < perLine - 1;
    if (current.empty()) currentStart = i;
    if ((bytes[i] & 0x80) != 0) {
      current += string[i];
      if (bytes[i + 1] == 0) {
        // A lead byte right before the terminator: it is the last character,
        // drawn as (lead, 0). Nothing past the terminator is read.
        finishLine();
        break;
      }
      current += string[i + 1];
      if (!roomLeft || bytes[i + 2] == 0) finishLine();
      i += 2;
    } else {
      current += string[i];
      if (!roomLeft || bytes[i + 1] == 0) finishLine();
      i += 1;
    }
  }
  // The text went on past the last byte that is laid out: the line under way is
  // finished and drawn like any other.
  if (!current.empty() && lines.size() < lineLimit) finishLine();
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
