// Ours first, then other libraries' headers, which redefine or keep our macros.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <curses.h>
#include <hanbitmap.h>
#include <jpeglib.h>

#include <cstdio>  // jpeglib.h needs FILE declared before it

#include "units.h"

int UNIT_NAME(OthersAfter)() {
  const BOOL ours = TRUE;
  const boolean jpegs = TRUE;
  const Bool x11s = False;
  const COLORREF blue = RGB(0, 0, 255);
  if (ours != 1 || jpegs != 1 || x11s != 0) return __LINE__;
  if (blue != 0xFF0000u || GetBValue(blue) != 255) return __LINE__;
  if (std::string(HANBITMAP_VERSION).empty()) return __LINE__;
  DibImage image{};
  if (!CreateImage(&image, 3, 3, 24)) return __LINE__;
  FreeImage(&image);
  return 0;
}
