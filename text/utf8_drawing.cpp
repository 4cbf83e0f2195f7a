// UTF-8 text: into images (PutUtf8StringXY, PutUtf8Paragraph), on controls
// (DrawUtf8String, DrawUtf8StringXY) and measured (Utf8TextWidth). Every call
// takes the text to Johab first and then draws it as the Johab calls do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/hanbitmap_core.h"
#include "hangul/hangul.h"
#include "hangul/hangul_internal.h"
#include "image/image.h"
#include "platform/clip_internal.h"
#include "text/paragraph_layout_internal.h"
#include "text/text.h"
#include "text/text_internal.h"

namespace {

constexpr int CELL_WIDTH = 8;
constexpr int LINE_HEIGHT = 16;

bool IsLead(char byte) { return (static_cast<std::uint8_t>(byte) & 0x80) != 0; }

// The text as the calls here draw it, by the core's control rule
// (han_core_control): Johab, with "\r\n" as "\n", every other control character
// as a space (the fonts have no glyph below 32, and the composer reads no glyph
// for them), and a byte-order mark at the very start left out. With `breaks`
// false every control character, line breaks included, becomes one space, so
// that the text keeps the byte count of Utf8ToJohab's (and lays out as it
// would). Trail bytes are never touched: Utf8ToJohab puts none below 0x41.
std::string DrawableJohab(const char* utf8, bool breaks) {
  if (std::strncmp(utf8, "\xEF\xBB\xBF", 3) == 0) utf8 += 3;
  const std::string johab = Utf8ToJohab(utf8);
  std::string text;
  text.reserve(johab.size());
  for (std::size_t i = 0; i < johab.size(); ++i) {
    const char byte = johab[i];
    if (IsLead(byte) && i + 1 < johab.size()) {
      text += byte;
      text += johab[++i];
      continue;
    }
    switch (han_core_control(static_cast<std::uint8_t>(byte))) {
      case HAN_CORE_CHARACTER: text += byte; break;
      case HAN_CORE_LINE_BREAK: text += breaks ? '\n' : ' '; break;
      case HAN_CORE_RETURN:
        // Before a line feed, the line break that follows stands for both.
        if (!(breaks && i + 1 < johab.size() && johab[i + 1] == '\n')) text += ' ';
        break;
      default: text += ' '; break;  // a blank cell
    }
  }
  return text;
}

// What PutJohabXY draws with: one scratch glyph of the target's depth family
// (8 bits, the composer's byte plane) and the two colours in the target's
// pixel format.
struct ImagePen {
  DibImage* target;
  int bytes;  // 1 or 3 a pixel
  std::uint8_t ink[3];
  std::uint8_t background[3];
  bool opaque;
  DibImage glyph;  // 16 x 16, 8 bits: 0xFF where the glyph has ink
};

// Readies `pen` for `target`; false when the target takes no text or the
// scratch glyph cannot be made (the image toolkit said so).
bool StartPen(ImagePen* pen, DibImage* target) {
  if (target == nullptr || (target->bpp != 8 && target->bpp != 24)) return false;
  pen->target = target;
  pen->bytes = target->bpp / 8;
  if (!ImageHoldsPixels(target)) return false;
  const RGBQUAD ink = HanInkColour();
  const RGBQUAD background = HanBackgroundColour();
  const RGBQUAD colours[2] = {ink, background};
  std::uint8_t* out[2] = {pen->ink, pen->background};
  for (int c = 0; c < 2; ++c) {
    out[c][0] = colours[c].rgbBlue;
    out[c][1] = colours[c].rgbGreen;
    out[c][2] = colours[c].rgbRed;
    if (pen->bytes == 1) out[c][0] = NearestColourIndex(target, colours[c]);
  }
  pen->opaque = GlyphRop == SRCCOPY;
  pen->glyph = DibImage{};
  return CreateImage(&pen->glyph, 2 * CELL_WIDTH, LINE_HEIGHT, 8) != 0 &&
         ImageHoldsPixels(&pen->glyph);
}

// Composes one character (lead, trail) and paints its cell at (x, y), clipped.
void PaintCell(ImagePen* pen, std::int64_t x, std::int64_t y, const char* cell, int cellWidth) {
  DibImage* target = pen->target;
  const ClipRect clip = ClipRectangle(x, y, cellWidth, LINE_HEIGHT, target->width, target->height);
  if (clip.Empty()) return;
  ComposeGlyph(&pen->glyph, cell);
  const auto bytes = static_cast<std::size_t>(pen->bytes);
  for (std::int64_t row = clip.rows.first; row < clip.rows.last; ++row) {
    const std::uint8_t* from = pen->glyph.pixels + row * pen->glyph.stride;
    std::uint8_t* to = target->pixels + (y + row) * target->stride;
    for (std::int64_t column = clip.columns.first; column < clip.columns.last; ++column) {
      const bool inked = from[column] != 0;
      if (!inked && !pen->opaque) continue;
      std::memcpy(to + (x + column) * pen->bytes, inked ? pen->ink : pen->background, bytes);
    }
  }
}

// Draws the drawable Johab `text` from (x, y): lines 16 pixels apart, each from x.
void PutJohabXY(ImagePen* pen, std::int64_t x, std::int64_t y, const std::string& text) {
  std::int64_t penX = x;
  std::int64_t penY = y;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      penX = x;
      penY += LINE_HEIGHT;
      ++i;
      continue;
    }
    const bool wide = IsLead(text[i]) && i + 1 < text.size();
    const char cell[3] = {text[i], wide ? text[i + 1] : '\0', '\0'};
    const int cellWidth = wide ? 2 * CELL_WIDTH : CELL_WIDTH;
    PaintCell(pen, penX, penY, cell, cellWidth);
    penX += cellWidth;
    i += wide ? 2 : 1;
  }
}

}  // namespace

void PutUtf8StringXY(DibImage* image, int x, int y, const char* utf8) {
  if (image == nullptr || utf8 == nullptr) return;
  ImagePen pen{};
  if (StartPen(&pen, image)) PutJohabXY(&pen, x, y, DrawableJohab(utf8, true));
  FreeImage(&pen.glyph);
}

int Utf8TextWidth(const char* utf8) {
  if (utf8 == nullptr) return 0;
  const std::string text = DrawableJohab(utf8, true);
  std::int64_t widest = 0;
  std::int64_t line = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      line = 0;
      ++i;
      continue;
    }
    const bool wide = IsLead(text[i]) && i + 1 < text.size();
    line += wide ? 2 * CELL_WIDTH : CELL_WIDTH;
    widest = std::max(widest, line);
    i += wide ? 2 : 1;
  }
  return static_cast<int>(std::min<std::int64_t>(widest, std::numeric_limits<int>::max()));
}

void PutUtf8Paragraph(DibImage* image, const char* utf8) {
  if (image == nullptr || utf8 == nullptr) return;
  ImagePen pen{};
  if (StartPen(&pen, image)) {
    const std::string text = DrawableJohab(utf8, false);
    const std::vector<ParagraphLine> lines = LayOutParagraph(
        text.c_str(), image->width, image->height, std::numeric_limits<std::size_t>::max(),
        std::numeric_limits<std::size_t>::max());
    for (const ParagraphLine& line : lines)
      if (!line.text.empty()) PutJohabXY(&pen, line.x, line.y, line.text);
  }
  FreeImage(&pen.glyph);
}

void DrawUtf8String(TImage* imageControl, int column, int row, const char* utf8) {
  const std::int64_t x = std::int64_t{column} * CELL_WIDTH;
  const std::int64_t y = std::int64_t{row} * LINE_HEIGHT;
  // A cell whose pixel position does not fit an int lies off every control.
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max() ||
      y < std::numeric_limits<int>::min() || y > std::numeric_limits<int>::max())
    return;
  DrawUtf8StringXY(imageControl, static_cast<int>(x), static_cast<int>(y), utf8);
}

void DrawUtf8StringXY(TImage* imageControl, int x, int y, const char* utf8) {
  if (imageControl == nullptr || utf8 == nullptr) return;
  const std::string text = DrawableJohab(utf8, true);
  // The text is Johab now: the KS C 5601 conversion must not touch it.
  const std::int32_t savedConvert = ConvertMode;
  ConvertMode = 0;
  std::int64_t lineY = y;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (lineY > std::numeric_limits<int>::max()) break;
    if (end > start)
      DrawHanStringXY(imageControl, x, static_cast<int>(lineY),
                      text.substr(start, end - start).c_str());
    start = end + 1;
    lineY += LINE_HEIGHT;
  }
  ConvertMode = savedConvert;
}

std::int64_t MeasureUtf8Paragraph(const char* utf8, int width, int height, std::int64_t* top) {
  if (top != nullptr) *top = 0;
  if (utf8 == nullptr) return 0;
  const std::string text = DrawableJohab(utf8, false);
  const std::vector<ParagraphLine> lines =
      LayOutParagraph(text.c_str(), width, height, std::numeric_limits<std::size_t>::max(),
                      std::numeric_limits<std::size_t>::max());
  if (top != nullptr && !lines.empty()) *top = lines.front().y;
  return static_cast<std::int64_t>(lines.size());
}
