// Other libraries' headers first, then ours.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <curses.h>
#include <hanbitmap.h>
#include <jpeglib.h>

#include <cstdio>  // jpeglib.h needs FILE declared before it

#include "units.h"

int UNIT_NAME(OthersFirst)() {
  const BOOL ours = TRUE;       // curses' TRUE, the same 1
  const boolean jpegs = FALSE;  // the JPEG library's boolean beside our BOOL
  const Bool x11s = True;       // X11's own spelling is untouched
  const COLORREF red = RGB(255, 0, 0);
  const bool curses = ERR == -1 && OK == 0;
  if (ours != 1 || jpegs != 0 || x11s != 1 || !curses) return __LINE__;
  if (red != 0x0000FFu || GetRValue(red) != 255) return __LINE__;
  if (SDL_MAJOR_VERSION != 2) return __LINE__;
  DibImage image{};
  if (!CreateImage(&image, 4, 2, 8)) return __LINE__;
  FreeImage(&image);
  return 0;
}
