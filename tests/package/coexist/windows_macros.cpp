// A library that brings the Win32 macros itself, defined the way windows.h
// defines them, included before ours: its definitions win and ours still compile.
#define TRUE 1
#define FALSE 0
#define RGB(r, g, b)                                                                    \
  ((unsigned long)(((unsigned char)(r) | ((unsigned short)((unsigned char)(g)) << 8)) | \
                   (((unsigned long)(unsigned char)(b)) << 16)))
#define GetRValue(rgb) ((unsigned char)(rgb))
#define GetGValue(rgb) ((unsigned char)(((unsigned short)(rgb)) >> 8))
#define GetBValue(rgb) ((unsigned char)((rgb) >> 16))

#include <hanbitmap.h>

#include "units.h"

int UNIT_NAME(WindowsMacros)() {
  const unsigned long theirs = RGB(1, 2, 3);  // the macro
  const COLORREF ours = (RGB)(1, 2, 3);       // our function, by its parenthesised name
  if (theirs != ours || theirs != 0x030201u) return __LINE__;
  if (GetGValue(theirs) != 2 || (GetGValue)(ours) != 2) return __LINE__;
  if (TRUE != 1 || FALSE != 0) return __LINE__;
  return 0;
}
