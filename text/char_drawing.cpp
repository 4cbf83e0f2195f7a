// Characters and strings on an image control (through the glyph canvases) and
// single characters into a DibImage (through a temporary image of its depth).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "hangul/hangul.h"
#include "hangul/hangul_internal.h"
#include "image/image.h"
#include "platform/clip_internal.h"
#include "platform/gdi_glyph_internal.h"
#include "platform/vcl_controls.h"
#include "platform/win32.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/whole_cells_internal.h"

namespace {

constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;

// Pixel origin of text cell (column, row). False when it does not fit an int: such
// a cell lies far outside every canvas and image, so nothing is drawn for it.
bool CellOrigin(int column, int row, int* x, int* y) {
  const std::int64_t px = std::int64_t{column} * CELL_WIDTH;
  const std::int64_t py = std::int64_t{row} * CELL_HEIGHT;
  if (px < std::numeric_limits<int>::min() || px > std::numeric_limits<int>::max() ||
      py < std::numeric_limits<int>::min() || py > std::numeric_limits<int>::max()) {
    return false;
  }
  *x = static_cast<int>(px);
  *y = static_cast<int>(py);
  return true;
}

// Paints the ink pixels of `glyph` (every pixel that is not all zero) into
// `target` at (x, y), clipped to the target, in one colour of `bytes` bytes
// (one index, or blue, green, red). Both images have the same depth.
void PaintInk(DibImage* target, int x, int y, const DibImage* glyph, const std::uint8_t* ink,
              int bytes) {
  const ClipRect clip =
      ClipRectangle(x, y, glyph->width, glyph->height, target->width, target->height);
  for (std::int64_t row = clip.rows.first; row < clip.rows.last; ++row) {
    const std::uint8_t* from = glyph->pixels + row * glyph->stride;
    std::uint8_t* to = target->pixels + (y + row) * target->stride;
    for (std::int64_t column = clip.columns.first; column < clip.columns.last; ++column) {
      const std::uint8_t* pixel = from + column * bytes;
      bool inked = false;
      for (int b = 0; b < bytes; ++b) inked = inked || pixel[b] != 0;
      if (inked) std::memcpy(to + (x + column) * bytes, ink, static_cast<std::size_t>(bytes));
    }
  }
}

// Composes the character into the glyph canvas it is drawn from and returns that
// canvas; null when that canvas is missing, and nothing is drawn. A double-byte
// character is converted in place first while conversion is on. The result is as
// long as the input, but an entry may hold a zero byte, which ends it early: it
// is copied up to and including the first zero, never past the cell's own end.
const DibImage* ComposeCell(char* character) {
  if (character[1] != 0 && ConvertMode == 1) {
    if (!ImageHoldsPixels(&ConvGlyphCanvas)) return nullptr;
    const std::size_t length = std::strlen(character);
    const std::string converted = KsToJohab(character);
    for (std::size_t i = 0; i <= length; ++i) {
      const char byte = (i < length && i < converted.size()) ? converted[i] : '\0';
      character[i] = byte;
      if (byte == '\0') break;
    }
    ComposeGlyph(&ConvGlyphCanvas, character);
    return &ConvGlyphCanvas;
  }
  if (!ImageHoldsPixels(&PlainGlyphCanvas)) return nullptr;
  ComposeGlyph(&PlainGlyphCanvas, character);
  return &PlainGlyphCanvas;
}

// Columns [first, first + count) of a glyph canvas, all its rows, at (x, y) of
// the context: what PutImage draws of them, through GlyphRop.
[[gnu::noinline]] void PutCanvasColumns(HDC dc, std::int64_t x, int y, const DibImage* canvas,
                                        int first, int count) {
  if (canvas->infoHeader == nullptr) return;                // no header to draw it by, as PutImage
  if (x + first > std::numeric_limits<int>::max()) return;  // right of every bitmap
  StretchDIBits(dc, static_cast<int>(x + first), y, count, canvas->height, first,
                -canvas->infoHeader->biHeight - canvas->height, count, canvas->height,
                canvas->pixels, canvas->bitmapInfo, DIB_RGB_COLORS, GlyphRop);
}

// A glyph canvas and, once it is first drawn in a string, whether its rows can go
// straight into the context's bitmap (and how).
struct CanvasPath {
  const DibImage* canvas;
  bool looked = false;
  bool direct = false;
  GlyphBlits blits;
};

// Looks at the canvas of `path` for the direct path on `dc`: a canvas of the
// shape that the font bank makes (32x16, one bit, top-down, 4 bytes a row), as
// PutCanvasColumns would draw it.
[[gnu::noinline]] void LookAtCanvas(HDC dc, CanvasPath* path) {
  path->looked = true;
  const DibImage* canvas = path->canvas;
  path->direct = canvas->width == 32 && canvas->height == CELL_HEIGHT && canvas->stride == 4 &&
                 canvas->size >= 64 && canvas->pixels != nullptr && canvas->infoHeader != nullptr &&
                 canvas->infoHeader->biHeight == -CELL_HEIGHT &&
                 PrepareGlyphBlits(dc, canvas->bitmapInfo, GlyphRop, &path->blits);
}

// PutCanvasColumns for whole bytes of the canvas (first and count multiples of
// 8), straight into the bitmap when the canvas and the place allow it.
inline void DrawCanvasColumns(HDC dc, std::int64_t x, int y, CanvasPath* path, int first,
                              int count) {
  if (!path->looked) LookAtCanvas(dc, path);
  if (path->direct && BlitGlyphBytes(path->blits, x, y, path->canvas->pixels, first / 8, count / 8))
    return;
  PutCanvasColumns(dc, x, y, path->canvas, first, count);
}

// Fills `cells` for the runs of whole cells of a string at row `y` drawn through
// the plain canvas of `plain` on `dc`: where the processor draws them, the
// canvas goes straight into the bitmap, all 16 rows of the cells lie inside it,
// and the operation is opaque or ink over white. Returns whether runs are drawn.
bool PrepareWholeCells(HDC dc, CanvasPath* plain, int y, const PackGlyphRows* packGlyphs,
                       WholeCells* cells) {
  if (!WholeCellsDrawn() || CurrentFontSlot < 0 || CurrentFontSlot >= FONT_SLOT_COUNT) return false;
  if (!plain->looked) LookAtCanvas(dc, plain);
  const GlyphBlits& blits = plain->blits;
  if (!plain->direct || (blits.combine && !blits.inkOnly)) return false;
  if (y < 0 || std::int64_t{y} + CELL_HEIGHT > blits.height) return false;
  cells->slot = FontBank[CurrentFontSlot].bytes;
  cells->canvas = plain->canvas->pixels;
  cells->pixels = blits.pixels;
  cells->width = blits.width;
  cells->y = y;
  cells->opaque = !blits.combine;
  cells->ink = blits.table.pixels[15][0];
  cells->zero = blits.table.pixels[0][0];
  cells->packLead = HanPackCount != 0 ? 0xD9 : 0x100;
  cells->packGlyphs = packGlyphs;
  return true;
}

}  // namespace

RGBQUAD HanInkColour() {
  for (const DibImage* canvas : {&PlainGlyphCanvas, &ConvGlyphCanvas})
    if (ImageHoldsPixels(canvas)) return canvas->bitmapInfo->bmiColors[1];
  return RGBQUAD{0, 0, 0, 0};
}

RGBQUAD HanBackgroundColour() {
  for (const DibImage* canvas : {&PlainGlyphCanvas, &ConvGlyphCanvas})
    if (ImageHoldsPixels(canvas)) return canvas->bitmapInfo->bmiColors[0];
  return RGBQUAD{255, 255, 255, 0};
}

void PutHanChar(DibImage* targetImage, int column, int row, const char* character) {
  int x = 0;
  int y = 0;
  if (CellOrigin(column, row, &x, &y)) PutHanCharXY(targetImage, x, y, character);
}

void PutHanCharXY(DibImage* targetImage, int x, int y, const char* character) {
  if (targetImage == nullptr || character == nullptr) return;
  const auto lead = static_cast<std::uint8_t>(character[0]);
  const auto trail = static_cast<std::uint8_t>(character[1]);
  int glyphWidth = 0;
  if (lead != 0 && trail != 0) {
    glyphWidth = 16;  // any pair of non-zero bytes is composed as Johab
  } else if (trail == 0 && lead < 128) {
    glyphWidth = 8;
  } else {
    return;  // a lone lead byte, or a trail byte without a lead
  }

  // Only 8-bit and 24-bit pictures have a pixel format that the ink colour can be
  // written in; a one-bit target has no room for it and gets nothing.
  const int depth = targetImage->bpp;
  if (depth != 8 && depth != 24) return;
  const int bytes = depth / 8;
  if (!ImageHoldsPixels(targetImage)) return;

  // The ink is worked out before anything is allocated, from the target's own
  // colour table, which is left as it is: a picture that brought its palette
  // keeps its colours however many characters are drawn into it.
  const RGBQUAD colour = HanInkColour();
  std::uint8_t ink[3] = {colour.rgbBlue, colour.rgbGreen, colour.rgbRed};
  if (bytes == 1) ink[0] = NearestColourIndex(targetImage, colour);

  DibImage glyph{};
  if (CreateImage(&glyph, glyphWidth, CELL_HEIGHT, depth) != 0) {
    ComposeGlyph(&glyph, character);
    if (ImageHoldsPixels(&glyph)) PaintInk(targetImage, x, y, &glyph, ink, bytes);
  }
  FreeImage(&glyph);
}

void DrawHanChar(TImage* imageControl, int column, int row, char* character) {
  int x = 0;
  int y = 0;
  if (CellOrigin(column, row, &x, &y)) DrawHanCharXY(imageControl, x, y, character);
}

void DrawHanCharXY(TImage* imageControl, int x, int y, char* character) {
  if (imageControl == nullptr || character == nullptr) return;
  const DibImage* canvas = ComposeCell(character);
  if (canvas != nullptr) PutImage(imageControl, x, y, canvas);
}

void DrawHanString(TImage* imageControl, int column, int row, const char* string) {
  int x = 0;
  int y = 0;
  if (CellOrigin(column, row, &x, &y)) DrawHanStringXY(imageControl, x, y, string);
}

void DrawHanStringXY(TImage* imageControl, int x, int y, const char* string) {
  DrawCellStringXY(imageControl, x, y, string, nullptr);
}

void DrawCellStringXY(TImage* imageControl, int x, int y, const char* string,
                      const PackGlyphRows* packGlyphs) {
  if (imageControl == nullptr || string == nullptr) return;
  // The same pixels as DrawHanCharXY for every character in turn, for less work.
  // The context is looked up once: drawing does not replace the control's
  // picture. With SRCCOPY each canvas but the last is drawn only as wide as its
  // character, since the next character's canvas covers the rest of it; the rest
  // of the last one drawn (the `pending` columns) is drawn when the run of
  // characters ends. Other operations combine every canvas column with the
  // picture, so they draw whole canvases.
  // Each canvas is looked at once a string, when it is first drawn, for the direct
  // path into the bitmap; nothing in the loop changes a canvas's shape or colours.
  HDC dc = imageControl->Canvas->Handle;
  const bool opaque = GlyphRop == SRCCOPY;
  CanvasPath plainPath{&PlainGlyphCanvas, false, false, GlyphBlits{}};
  CanvasPath convPath{&ConvGlyphCanvas, false, false, GlyphBlits{}};
  CanvasPath* pending = nullptr;
  std::int64_t pendingX = 0;
  int pendingFirst = 0;
  auto finishRun = [&] {
    if (pending != nullptr && pendingFirst < pending->canvas->width) {
      DrawCanvasColumns(dc, pendingX, y, pending, pendingFirst,
                        pending->canvas->width - pendingFirst);
    }
    pending = nullptr;
  };
  // Without conversion every character is composed into the plain canvas, which
  // nothing in the loop frees: ComposeCell's choice is made once.
  const bool plainOnly = ConvertMode != 1 && ImageHoldsPixels(&PlainGlyphCanvas);
  // Each character goes through a private cell, so the in-place conversion never
  // touches `string`.
  char cell[3] = {0, 0, 0};
  std::int64_t penX = x;
  // The common case, whole cells composed and drawn in one pass, takes every
  // character it can; the loop below draws the others.
  WholeCells wholeCells;
  const bool runs = plainOnly && PrepareWholeCells(dc, &plainPath, y, packGlyphs, &wholeCells);
  for (std::size_t i = 0; string[i] != 0;) {
    if (runs) {
      const WholeCellRun run = DrawWholeCells(wholeCells, string, i, penX);
      if (run.lastAdvance != 0 && opaque) {
        pending = &plainPath;  // the rest of the last canvas drawn
        pendingX = run.lastX;
        pendingFirst = run.lastAdvance;
      }
      i = run.next;
      penX = run.penX;
      if (string[i] == 0) break;
    }
    if (penX > std::numeric_limits<int>::max()) break;  // everything further is off every canvas
    cell[0] = string[i];
    int advance = CELL_WIDTH;
    const bool last = (static_cast<std::uint8_t>(string[i]) & 0x80) != 0 && string[i + 1] == 0;
    if ((static_cast<std::uint8_t>(string[i]) & 0x80) != 0) {
      // A lead byte right before the terminator is drawn as (lead, 0), and the
      // string ends with it.
      cell[1] = string[i + 1];
      advance = 2 * CELL_WIDTH;
    }
    const DibImage* canvas = nullptr;
    if (packGlyphs != nullptr && packGlyphs[i].width != 0) {
      // A pack glyph of a UTF-8 text, in the plain canvas like any character.
      if (ImageHoldsPixels(&PlainGlyphCanvas)) {
        ComposePackGlyph(&PlainGlyphCanvas, packGlyphs[i], advance);
        canvas = &PlainGlyphCanvas;
      }
    } else if (plainOnly) {
      ComposeGlyph(&PlainGlyphCanvas, cell);
      canvas = &PlainGlyphCanvas;
    } else {
      canvas = ComposeCell(cell);
    }
    CanvasPath* path = canvas == &PlainGlyphCanvas ? &plainPath : &convPath;
    if (canvas == nullptr) {
      finishRun();  // nothing covers the previous canvas's rest here
    } else if (!opaque) {
      DrawCanvasColumns(dc, penX, y, path, 0, canvas->width);
    } else {
      pending = nullptr;  // covered by this canvas
      const int width = std::min(advance, canvas->width);
      DrawCanvasColumns(dc, penX, y, path, 0, width);
      pending = path;
      pendingX = penX;
      pendingFirst = width;
    }
    if (last) break;
    penX += advance;
    i += static_cast<std::size_t>(advance / CELL_WIDTH);
    cell[0] = 0;
    cell[1] = 0;
  }
  finishRun();
}
