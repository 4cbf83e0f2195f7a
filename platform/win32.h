// Our own stand-in for the parts of the Win32 API that the library and the demo use.
// Names, records and constants are those of the platform, declared here from what the
// library needs of them; the implementations live beside this header:
//
//   kernel.cpp     GlobalAlloc, GlobalLock, GlobalUnlock, GlobalFree (movable blocks)
//   palette.cpp    CreatePalette, DeleteObject (logical palettes)
//   user.cpp       MessageBoxA (a program's handler, an SDL2 box, or standard error)
//   gdi_*.cpp      device contexts on 32-bit off-screen bitmaps, StretchDIBits,
//                  StretchBlt, SetStretchBltMode, SelectPalette, RealizePalette, SetPixelV
//
// Threads: as on Win32, every call here may come from any thread. The memory
// calls, palettes (CreatePalette, DeleteObject, SelectPalette) and the bitmap and
// device-context calls are safe at the same time from several threads on
// different objects; their bookkeeping (live blocks, live palettes, a palette's
// selections) is guarded by a mutex. One object (a block, a context) used by two
// threads at once is the caller's to serialise, as on Win32.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using COLORREF = DWORD;  // 0x00BBGGRR: red in the lowest byte
using SIZE_T = std::size_t;

struct HWND__;
struct HGLOBAL__;
struct HPALETTE__;
struct HDC__;
using HWND = HWND__*;
using HGLOBAL = HGLOBAL__*;
using HPALETTE = HPALETTE__*;
using HDC = HDC__*;
using HGDIOBJ = void*;

// TRUE and FALSE are macros, as on Win32, and many C libraries (curses, the JPEG
// library, parts of X11) define them too, some with #ifndef and some after an
// #undef. Defining them only when nobody has lets either order of inclusion work:
// every definition in use means 1 and 0.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The colour helpers are functions here. Their names stand in parentheses so that
// they are declared even where another library has made them function-like macros
// (as windows.h does); calls written without parentheses then use that library's
// macro, which computes the same values.
//
// Returns the colour 0x00BBGGRR of the given red, green and blue.
constexpr COLORREF(RGB)(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
// Returns the red of a colour (its lowest byte).
constexpr BYTE(GetRValue)(COLORREF c) { return static_cast<BYTE>(c); }
// Returns the green of a colour (its second byte).
constexpr BYTE(GetGValue)(COLORREF c) { return static_cast<BYTE>(c >> 8); }
// Returns the blue of a colour (its third byte).
constexpr BYTE(GetBValue)(COLORREF c) { return static_cast<BYTE>(c >> 16); }
// Returns a reference to entry `index` of the palette selected into a context.
constexpr COLORREF(PALETTEINDEX)(WORD index) { return 0x01000000u | index; }
// Returns a reference to the RGB colour (r, g, b) as matched in the selected palette.
constexpr COLORREF(PALETTERGB)(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

// ---------------------------------------------------------------------------
// Kernel: movable global memory (kernel.cpp)
// ---------------------------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Largest block GlobalAlloc hands out. A 32-bit process could never get more than
// this in one piece; refusing here turns absurd picture sizes into an ordinary
// out-of-memory result instead of an attempt to commit gigabytes.
constexpr SIZE_T GLOBAL_ALLOC_LIMIT = SIZE_T{256} << 20;

// Returns a handle to a new block of `bytes` bytes, or null when it cannot be had
// (zero bytes, more than GLOBAL_ALLOC_LIMIT, or no memory). The handle is not the
// block's address; once the block is freed, every call refuses it, whatever is
// made later.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Returns the block's address and counts one lock, or null for an invalid handle.
void* GlobalLock(HGLOBAL block);
// Counts one lock off; returns TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// Releases the block; returns null on success and the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes, 0 for an invalid handle.
SIZE_T GlobalSize(HGLOBAL block);

// ---------------------------------------------------------------------------
// GDI records
// ---------------------------------------------------------------------------
#pragma pack(push, 1)
struct BITMAPINFOHEADER {
  DWORD biSize;          // 40
  LONG biWidth;          // pixels
  LONG biHeight;         // negative: rows stored top-down
  WORD biPlanes;         // 1
  WORD biBitCount;       // 1, 8 or 24 (32 for our own bitmaps)
  DWORD biCompression;   // BI_RGB
  DWORD biSizeImage;     // may be 0 for BI_RGB
  LONG biXPelsPerMeter;  //
  LONG biYPelsPerMeter;  //
  DWORD biClrUsed;       // 0: the full table for the depth
  DWORD biClrImportant;  //
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the colour table follows the header in the same block
};
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow in the same block
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

// ---------------------------------------------------------------------------
// GDI objects: logical palettes (palette.cpp)
// ---------------------------------------------------------------------------
// Makes a palette object from the description; null when it cannot be made.
HPALETTE CreatePalette(const LOGPALETTE* description);
// Deletes a GDI object. A palette still selected into a device context is deleted
// once the last context lets go of it, so an image may be freed while its palette
// is selected. Returns FALSE for a null or unknown object. A palette's handle is
// its record's address: one already deleted is refused until a palette made later
// is given the same address, and then names that one (GlobalAlloc's handles are
// not addresses, and stay refused once freed).
BOOL DeleteObject(HGDIOBJ object);

// ---------------------------------------------------------------------------
// Virtual-key codes: the keys a key-down event names (TForm::OnKeyDown)
// ---------------------------------------------------------------------------
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;    // Alt
constexpr WORD VK_HANGUL = 0x15;  // the Korean/English key
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;  // Page Up
constexpr WORD VK_NEXT = 0x22;   // Page Down
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70;  // F3..F12 follow F2
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_RMENU = 0xA5;  // the right Alt

// ---------------------------------------------------------------------------
// GDI drawing (gdi_*.cpp)
// ---------------------------------------------------------------------------
// Raster operations: the ternary operation code in bits 16..23 (destination,
// source, brush as pattern), as Win32 defines them.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

constexpr int GDI_ERROR = -1;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;  // GetPixel outside the bitmap

// Draws the srcWidth x srcHeight rectangle of a device-independent bitmap of 1, 8
// or 24 bits (BI_RGB, top-down or bottom-up, rows padded to 4 bytes; colours from
// its table, DIB_RGB_COLORS only) into the destWidth x destHeight rectangle at
// (xDest, yDest), through the raster operation `rop`. As on Win32, ySrc counts the
// rows below the source rectangle from the bitmap's bottom row, whatever the row
// order: its top row is height - ySrc - srcHeight. Scaling picks one source
// pixel for each destination pixel as Win32's GDI does with COLORONCOLOR (every
// stretch mode here): along an axis of n source and m destination pixels,
// destination pixel i takes i when m = n, ((2i + 1)n - 1) div 2m when enlarging,
// ((2i + 2)n - m) div 2m when shrinking columns and (2in + m) div 2m when
// shrinking rows, both counted from the top-left of their rectangles as shown.
// Pixels outside either bitmap are skipped; operations that do not read the
// source fill the whole (clipped) destination rectangle. Returns srcHeight (also
// when clipping leaves nothing to draw), or 0 when it refuses, drawing nothing: a
// null context or header, another depth, compression or usage, a zero or
// negative size (no mirroring), or null bits for an operation that reads them.
// The bits are read as the header describes; their size is not checked.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
// Copies the srcWidth x srcHeight rectangle of `src` at (xSrc, ySrc), y from the
// top, into the destWidth x destHeight rectangle of `dest` at (xDest, yDest),
// sampled and clipped as StretchDIBits does. `src` may be `dest`: the result is
// that of copying from an unchanged original, however the rectangles overlap.
// Returns FALSE, drawing nothing, for a null context (`src` may be null only for
// an operation that does not read it) or a zero or negative size; TRUE otherwise,
// also when clipping leaves nothing to draw.
BOOL StretchBlt(HDC dest, int xDest, int yDest, int destWidth, int destHeight, HDC src, int xSrc,
                int ySrc, int srcWidth, int srcHeight, DWORD rop);
// Sets the stretch mode (BLACKONWHITE .. HALFTONE) and returns the previous one;
// 0 for a null context or an unknown mode, which leave it unchanged. The mode is
// kept for Win32's sake: every mode samples the same way here.
int SetStretchBltMode(HDC dc, int mode);
// The context's stretch mode; 0 for a null context.
int GetStretchBltMode(HDC dc);
// Selects the logical palette into the context, which holds it until another is
// selected or the context is deleted. Returns the previously selected palette,
// which is null when none was; null also when nothing is selected: a null
// context, an unknown palette, or one whose deletion is pending.
// forceBackground is ignored.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Realises the selected palette: our bitmaps are true colour, so nothing is
// mapped; returns the number of its entries, 0 when none is selected.
UINT RealizePalette(HDC dc);
// Sets pixel (x, y) to `color`. As on Win32, bit 24 says what the rest means:
// set (PALETTEINDEX, or a top byte such as 0xFF), entry `color & 0xFFFF` of the
// palette selected into the context (of Win32's twenty-colour default palette
// when none is; entry 0 for an index past the end); clear, the RGB colour of the
// low 24 bits, 0x00BBGGRR, whatever the rest of the top byte (so PALETTERGB and
// 0x80123456 both draw 0x123456). A pixel outside the bitmap is left alone.
// Returns FALSE for a null context only, TRUE otherwise.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
// The colour of pixel (x, y) as a COLORREF; CLR_INVALID outside the bitmap.
COLORREF GetPixel(HDC dc, int x, int y);

// ---------------------------------------------------------------------------
// User: message boxes (user.cpp)
// ---------------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// Shows `text` under `caption`, both CP949: through the program's handler when
// it set one (SetMessageBoxHandler in user.h, which returns the button), else
// in a modal box with an OK button while a window of ours runs or
// HAN_MESSAGE_BOX is "window" (IDOK once it is closed), else as one line
// "caption: text" in UTF-8 on standard error (IDOK at once).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
