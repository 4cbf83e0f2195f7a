// The image toolkit: device-independent bitmaps of 1, 8 or 24 bits per pixel with
// their colour tables and palettes, the PCX reader, copying and scaling between
// bitmaps, output to a window's image control, and a colour filter.
//
// Conventions of every function here:
//   - rows are stored top-down, row 0 first, each `stride` bytes long; pixel x of
//     row y starts at byte y * stride + x * (bpp / 8); 24-bit pixels are blue,
//     green, red; a one-bit row packs 8 pixels a byte, leftmost in the top bit,
//     and bit 0 shows colour-table entry 0, bit 1 entry 1;
//   - coordinates are pixels, origin top-left, y growing downwards;
//   - operations that can fail return 1 for success and 0 for failure; a failure
//     the user must see is shown at once in a message box (caption "알림").
//
// Threads: the toolkit keeps one setting (GlyphRop, which the text engine's
// SetHanDrawMode writes), and the platform's memory, palette and device-context
// calls beneath it are thread-safe, so several threads may create, load, copy,
// filter and free images at once, each on records of its own; one record used by
// two threads at once is the caller's to serialise. Two things belong to the text
// engine's one drawing thread (hangul.h): GlyphRop, which PutImage reads, and an
// image control on a form, which belongs to the user-interface thread.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/win32.h"

class TImage;

// ---------------------------------------------------------------------------
// The image record (dib_image.cpp, default_palette.cpp)
// ---------------------------------------------------------------------------

// One picture: a device-independent bitmap with its header, colour table,
// logical palette and sizes. Owned by its caller; all zero before its first
// CreateImage (zero a record made on the stack or heap yourself), released with
// FreeImage. While it holds an image (width > 0) its three blocks stay locked.
struct DibImage {
  BITMAPINFOHEADER* infoHeader;  // the locked header block, as a header
  BITMAPINFO* bitmapInfo;        // the same address: header + 256-entry colour table
  HPALETTE hPalette;             // logical palette made from the colour table
  HGLOBAL hInfo;                 // header block, 1064 bytes
  HGLOBAL hBits;                 // pixel block, `size` bytes
  HGLOBAL hLogPalette;           // LOGPALETTE block, 8192 bytes
  LOGPALETTE* logPalette;        // the locked LOGPALETTE block
  std::uint8_t rgb[256][3];      // the image's colours, red, green, blue
  std::uint8_t* pixels;          // the locked pixel block
  std::int32_t hasPalette;       // non-zero: `rgb` came from a file; CreateImage keeps it
  std::int32_t rows;             // height / 16: whole 16-pixel text rows
  std::int32_t width;            // pixels; positive when the record holds an image
  std::int32_t height;           // pixels
  std::int32_t bpp;              // bits per pixel: 1, 8 or 24 (16 is copied too)
  std::int32_t stride;           // bytes per row, a multiple of 4
  std::int32_t size;             // stride * height: bytes in the pixel block
};

// The built-in 256 colours, red, green, blue each. Colour indexes given to the
// text engine refer to it, and new images of more than one bit per pixel get it.
extern const std::uint8_t DefaultPalette[256][3];

// Bytes of the header block: BITMAPINFOHEADER and 256 RGBQUADs.
constexpr int DIB_HEADER_BLOCK_SIZE = 1064;
// Bytes of the LOGPALETTE block (of which 1028 are used).
constexpr int DIB_PALETTE_BLOCK_SIZE = 8192;

// Makes `image` a fresh all-zero image of width x height pixels at `bpp` bits,
// releasing what it held before. The row length is width / 8 rounded up (1 bit),
// width (8 bits) or 3 * width (anything else), padded to a multiple of 4.
// Colours: `rgb` is kept when hasPalette is set; otherwise an image of more than
// one bit gets DefaultPalette and a one-bit image gets black for entry 1.
// Returns 1, or 0 when the pixel or header block cannot be had ("메모리가
// 부족합니다." / "헤더 메모리가 부족합니다."); a zero, negative or absurdly large
// size fails the same way. After a failure `width` is 0: the record holds no image
// and FreeImage or another CreateImage on it is safe.
int CreateImage(DibImage* image, int width, int height, int bpp);

// Releases the record's blocks and its palette object and marks it empty
// (width 0). `rgb`, `hasPalette` and the other size fields are kept. Safe on an
// empty record and twice in a row.
void FreeImage(DibImage* image);

// Builds the logical palette from the colour table as it is now, replacing (and
// releasing) the image's earlier one. Returns 1, or 0 when its block cannot be had
// ("팔레트 메모리가 부족합니다."), keeping the old one. A null record or one that
// holds no image (width 0) has no colour table: 0 without a message, nothing changed.
int CreateImagePalette(DibImage* image);

// True when the record holds pixels that can be addressed row by row: it is not
// null, has a positive width and height, its pixel block, header and colour
// table, and a stride and size that hold every row at its depth. An empty record
// (after FreeImage or a failed CreateImage) may still hold stale addresses; every
// operation that touches pixels asks this first and leaves such a record alone.
bool ImageHoldsPixels(const DibImage* image);

// Returns the entry of the image's colour table nearest to `colour` (squared
// distance over red, green and blue; the lowest index wins a tie): the index an
// 8-bit image stores for that colour. The image must hold a colour table.
std::uint8_t NearestColourIndex(const DibImage* image, RGBQUAD colour);

// ---------------------------------------------------------------------------
// PCX pictures (pcx_reader.cpp)
// ---------------------------------------------------------------------------

// Loads the version-5 PCX file `path` into `image`: 8 bits x 1 plane (with the
// file's 256-colour palette when it has one), 8 bits x 3 planes (24-bit image),
// 1 bit x 1 plane and 1 bit x 4 planes (8-bit indexed images), its scan lines
// run-length encoded (encoding byte 1) or stored plain (0). The width is the
// file's bytes per line (8 pixels a byte at 1 bit); the file of a 256-colour
// picture must be long enough to end in a palette section ("팔레트 찾기 에러!"
// otherwise), and its image data ends where that section starts. "파일 인식
// 에러!" refuses, besides a short or impossible header and another encoding, a
// header whose image data cannot fit in the file even at the best ratio of its
// encoding (nothing is allocated then), and a file whose data ends before the
// last scan line is whole. Only a file that is a regular file is read (data_file_internal.h).
// Returns 1 when read; 0, the record unchanged, when the file does not open, is
// no regular file or `path` is null (no message), is refused (its message), or
// its image cannot be made (CreateImage's message); after a 0, HanLastError
// (last_error.h) names the file and the system's reason or the rule it breaks
// (set once the message has shown).
int LoadPcx(DibImage* image, const char* path);

// Decodes the run-length data at the stream's position into an image the caller
// made: scan lines of the image's width, one plane for an 8-bit image, three (red,
// green, blue) for a 24-bit one; other depths are left as they are. A file that
// ends early decodes the missing bytes as 255. LoadPcx uses the same decoder with
// the layout its header gives.
void ReadPcxPixels(std::FILE* stream, DibImage* image);

// ---------------------------------------------------------------------------
// PNG pictures (png_load.cpp, png_save.cpp), through libpng
// ---------------------------------------------------------------------------
// Paths are used as given. Every failure sets HanLastError (last_error.h) with
// the call, the path and the reason (the system's, or the rule of the format
// that the file breaks).

// Loads the PNG file `path` into `image`. A palette PNG becomes an 8-bit image
// with the file's colours (entries past the file's palette keep DefaultPalette,
// hasPalette set); every other PNG (grey, RGB, with or without alpha, 1 to 16
// bits a sample) becomes a 24-bit image. Transparency is dropped by blending
// onto white: a fully transparent pixel reads as white, whether from an alpha
// channel or a palette entry's transparency. The whole file is decoded before
// the record is touched. Returns 1 when read; 0 when the file does not open,
// is not a regular file or `path` is null (no message); when it is no PNG or
// any chunk up to its last pixel is broken or cut short ("파일 인식 에러!",
// the record unchanged; a file that lacks only its closing chunk is read); or
// when its image cannot be made (the toolkit's memory message; the record left
// empty as CreateImage leaves it).
int LoadPng(DibImage* image, const char* path);

// Writes the image to `path` as a PNG: a 1-bit image as a two-colour palette
// PNG of one bit a pixel, an 8-bit image as a palette PNG of its 256 colours,
// a 24-bit image as an 8-bit RGB PNG. The colours are those of the image's
// colour table (the ones drawing shows). An existing file is replaced.
// Returns 1, or 0 (no message box) for a null or empty record, another depth,
// a null path, or a file that cannot be written in full; a regular file left
// half written is removed.
int SaveImagePng(const DibImage* image, const char* path);

// Writes what the control shows now (its bitmap, at the bitmap's size) to `path` as
// an 8-bit RGB PNG. Returns 1, or 0 (no message box) for a null control, one
// without pixels, a null path or a file that cannot be written in full.
int SaveControlPng(TImage* control, const char* path);

// ---------------------------------------------------------------------------
// Copying between images (image_copy.cpp)
// ---------------------------------------------------------------------------

// Copies the sw x sh rectangle of `source` at (sx, sy) into the dw x dh rectangle
// of `destination` at (dx, dy), scaling by nearest neighbour; source pixels that
// are zero leave the destination as it was. First the destination's colour table
// takes the source's colours. Both images must have the same depth of 8, 16 or
// 24 bits for pixels to be copied; rectangles are clipped to both images, and
// nothing is written outside the dw x dh rectangle.
// Precisely: when either record is null or empty nothing happens; otherwise the
// colour table (blue, green, red of all 256 entries) is always taken, even when
// no pixel follows (different or other depths, zero or negative sizes). Destination
// pixels outside the destination image are skipped, and those whose sampled
// source pixel lies outside the source image keep their value. Destination column
// n shows source column sx + trunc(X_n), X_n the single-precision sum of n steps
// of sw / dw (rows alike): the same pixels on every machine.
void StretchCopyImage(DibImage* destination, int dx, int dy, int dw, int dh, const DibImage* source,
                      int sx, int sy, int sw, int sh);

// The unscaled copy: StretchCopyImage(destination, dx, dy, w, h, source, sx, sy, w, h).
void CopyImageRect(DibImage* destination, int dx, int dy, const DibImage* source, int sx, int sy,
                   int w, int h);

// Zeroes the w x h rectangle at (x, y) of `image`, clipped to the image, row by
// row through `stride` (one-bit images bit by bit; row padding is never touched).
void ClearImageRows(DibImage* image, int x, int y, int w, int h);

// ---------------------------------------------------------------------------
// Output to a window's image control (canvas_output.cpp)
// ---------------------------------------------------------------------------
// Each call asks the control for its canvas's device context afresh (reading
// Canvas makes the control's bitmap if it has none yet). Rectangles are handed to
// the platform unclipped; it draws only what lies inside both bitmaps. A record
// that holds no image (empty, freed, or left so by a failed CreateImage) or a
// null control draws nothing. Only 1, 8 and 24-bit images are drawn.

// The raster operation PutImage draws a whole image with: SRCCOPY or SRCAND once
// the text engine's SetHanDrawMode has chosen one (it draws its glyph canvases
// through PutImage), 0 before. Kept here, with the call that reads it, so that the
// toolkit needs nothing of the text engine.
extern std::uint32_t GlyphRop;

// Selects the image's logical palette into the control's canvas and realises it.
void RealizeImagePalette(TImage* control, const DibImage* image);
// Sets one pixel of the control's canvas to `color` (0x00BBGGRR).
void PutPixel(TImage* control, int x, int y, COLORREF color);
// Draws the whole image unscaled at (x, y) with the raster operation in GlyphRop.
void PutImage(TImage* control, int x, int y, const DibImage* image);
// Draws the w x h rectangle of the image at (sx, sy) unscaled at (x, y), SRCCOPY,
// through StretchImageRect (so it too leaves the stretch mode COLORONCOLOR).
void PutImageRect(TImage* control, int x, int y, const DibImage* image, int sx, int sy, int w,
                  int h);
// Draws the sw x sh rectangle of the image at (sx, sy) scaled into the dw x dh
// rectangle of the canvas at (dx, dy), nearest neighbour, SRCCOPY. Sets the
// canvas's stretch mode to COLORONCOLOR and leaves it so.
void StretchImageRect(TImage* control, int dx, int dy, int dw, int dh, const DibImage* image,
                      int sx, int sy, int sw, int sh);

// ---------------------------------------------------------------------------
// Colour filter (color_filter.cpp)
// ---------------------------------------------------------------------------

// Recolours the w x h rectangle at (x, y) of a 24-bit image in place, clipped to
// the image. Mode 0 turns each pixel grey: all three components become
// mean(B, G, R) * percent / 100. Modes 1, 2, 3 set two components to their mean
// scaled the same way and keep the third: 1 averages red and green, 2 red and
// blue, 3 green and blue. Results are clamped to 0..255. Other modes, and images
// of other depths, change nothing.
void FilterImage(DibImage* image, int x, int y, int w, int h, int mode, int percent);
