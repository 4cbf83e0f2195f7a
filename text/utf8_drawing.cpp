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

// What a character below 0x80 draws as, by the core's control rule: itself, a
// line feed for a line break (with `breaks`; without, a blank), a blank for
// every other control character, and 0 (nothing) for a carriage return whose
// line feed, right after it, stands for both.
char DrawnAscii(std::uint32_t c, bool breaks, bool lineFeedNext) {
  switch (han_core_control(c)) {
    case HAN_CORE_CHARACTER: return static_cast<char>(c);
    case HAN_CORE_LINE_BREAK: return breaks ? '\n' : ' ';
    case HAN_CORE_RETURN: return breaks && lineFeedNext ? 0 : ' ';
    default: return ' ';  // a blank cell
  }
}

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
    const char drawn = DrawnAscii(static_cast<std::uint8_t>(byte), breaks,
                                  i + 1 < johab.size() && johab[i + 1] == '\n');
    if (drawn != 0) text += drawn;
  }
  return text;
}

// The drawable text and, while a glyph pack is loaded, the pack glyph of each of
// its characters that comes from a pack (at the character's first byte; width 0
// elsewhere). A pack character stands in the text as one byte 0x01 (8 wide) or
// the two bytes 0x80 0x01 (16 wide), neither of which any other character gives
// it, so that it takes its width in every count of bytes and cells as a
// character of that width does.
struct DrawableText {
  std::string text;
  std::vector<PackGlyphRows> pack;  // empty without packs
  const PackGlyphRows* glyphs(std::size_t from = 0) const {
    return pack.empty() ? nullptr : pack.data() + from;
  }
};

constexpr char PACK_NARROW = 0x01;
constexpr char PACK_WIDE_LEAD = static_cast<char>(0x80);
constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;
constexpr char32_t SYLLABLE_FIRST = 0xAC00, SYLLABLE_LAST = 0xD7A3;

// DrawableJohab, with the packs: a syllable composed; ASCII and controls as
// there; every other character from the packs when one holds it (the
// compatibility jamo too: a pack's drawing of a jamo alone is better than the
// jamo glyph meant for a syllable, which is composed only when no pack holds
// it); what no font or pack holds, and each malformed sequence, U+FFFD's pack
// glyph (or UTF8_PLACEHOLDER without one). A byte-order mark at the very start
// takes nothing.
DrawableText DrawableWithPacks(const char* utf8, bool breaks) {
  DrawableText out;
  if (HanPackCount == 0) {
    out.text = DrawableJohab(utf8, breaks);
    return out;
  }
  const PackGlyphRows replacement = FindPackGlyph(REPLACEMENT);
  const char* p = utf8;
  std::size_t left = std::strlen(utf8);
  auto put = [&](const char* bytes, std::size_t count, const PackGlyphRows& glyph) {
    out.text.append(bytes, count);
    out.pack.push_back(glyph);
    for (std::size_t k = 1; k < count; ++k) out.pack.push_back(PackGlyphRows{});
  };
  auto putPack = [&](const PackGlyphRows& glyph) {
    const char wide[2] = {PACK_WIDE_LEAD, PACK_NARROW};
    put(glyph.width == 16 ? wide : &PACK_NARROW, glyph.width == 16 ? 2 : 1, glyph);
  };
  auto putJohab = [&](unsigned johab) {
    const char bytes[2] = {static_cast<char>(johab >> 8), static_cast<char>(johab & 0xFF)};
    put(bytes, 2, PackGlyphRows{});
  };
  for (bool first = true; left != 0; first = false) {
    std::uint32_t c = 0;
    const int length = han_core_utf8_next(p, left, &c);
    p += length;
    left -= static_cast<std::size_t>(length);
    if (first && c == BYTE_ORDER_MARK) continue;
    if (c < 0x80) {
      const char byte = DrawnAscii(c, breaks, left != 0 && p[0] == '\n');
      if (byte != 0) put(&byte, 1, PackGlyphRows{});
      continue;
    }
    if (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) {
      putJohab(JohabOfCharacter(c));
      continue;
    }
    const PackGlyphRows glyph = FindPackGlyph(c);
    if (glyph.width != 0) {
      putPack(glyph);
    } else if (const unsigned johab = JohabOfCharacter(c)) {
      putJohab(johab);
    } else if (replacement.width != 0) {
      putPack(replacement);
    } else {
      put(&UTF8_PLACEHOLDER, 1, PackGlyphRows{});
    }
  }
  return out;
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

// Composes one character (lead, trail), or draws its pack glyph when it has one,
// and paints its cell at (x, y), clipped.
void PaintCell(ImagePen* pen, std::int64_t x, std::int64_t y, const char* cell, int cellWidth,
               const PackGlyphRows* packGlyph) {
  DibImage* target = pen->target;
  const ClipRect clip = ClipRectangle(x, y, cellWidth, LINE_HEIGHT, target->width, target->height);
  if (clip.Empty()) return;
  if (packGlyph != nullptr && packGlyph->width != 0)
    ComposePackGlyph(&pen->glyph, *packGlyph, cellWidth);
  else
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
void PutJohabXY(ImagePen* pen, std::int64_t x, std::int64_t y, const std::string& text,
                const PackGlyphRows* packGlyphs) {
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
    PaintCell(pen, penX, penY, cell, cellWidth, packGlyphs != nullptr ? packGlyphs + i : nullptr);
    penX += cellWidth;
    i += wide ? 2 : 1;
  }
}

}  // namespace

void PutUtf8StringXY(DibImage* image, int x, int y, const char* utf8) {
  if (image == nullptr || utf8 == nullptr) return;
  ImagePen pen{};
  if (StartPen(&pen, image)) {
    const DrawableText drawable = DrawableWithPacks(utf8, true);
    PutJohabXY(&pen, x, y, drawable.text, drawable.glyphs());
  }
  FreeImage(&pen.glyph);
}

int Utf8TextWidth(const char* utf8) {
  if (utf8 == nullptr) return 0;
  const std::string text = DrawableWithPacks(utf8, true).text;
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
    const DrawableText drawable = DrawableWithPacks(utf8, false);
    const std::vector<ParagraphLine> lines = LayOutParagraph(
        drawable.text.c_str(), image->width, image->height, std::numeric_limits<std::size_t>::max(),
        std::numeric_limits<std::size_t>::max());
    for (const ParagraphLine& line : lines)
      if (!line.text.empty())
        PutJohabXY(&pen, line.x, line.y, line.text, drawable.glyphs(line.start));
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
  const DrawableText drawable = DrawableWithPacks(utf8, true);
  const std::string& text = drawable.text;
  // The text is Johab now: the KS C 5601 conversion must not touch it.
  const std::int32_t savedConvert = ConvertMode;
  ConvertMode = 0;
  std::int64_t lineY = y;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (lineY > std::numeric_limits<int>::max()) break;
    if (end > start)
      DrawCellStringXY(imageControl, x, static_cast<int>(lineY),
                       text.substr(start, end - start).c_str(), drawable.glyphs(start));
    start = end + 1;
    lineY += LINE_HEIGHT;
  }
  ConvertMode = savedConvert;
}

std::int64_t MeasureUtf8Paragraph(const char* utf8, int width, int height, std::int64_t* top) {
  if (top != nullptr) *top = 0;
  if (utf8 == nullptr) return 0;
  const std::string text = DrawableWithPacks(utf8, false).text;
  const std::vector<ParagraphLine> lines =
      LayOutParagraph(text.c_str(), width, height, std::numeric_limits<std::size_t>::max(),
                      std::numeric_limits<std::size_t>::max());
  if (top != nullptr && !lines.empty()) *top = lines.front().y;
  return static_cast<std::int64_t>(lines.size());
}
