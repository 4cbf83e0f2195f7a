// Logical palette objects, shared between palette.cpp (create, delete) and the
// device contexts (select, realize).
#pragma once

#include "platform/win32.h"

struct HPALETTE__ {
  WORD count;
  PALETTEENTRY entries[256];
  int selections;      // device contexts that hold it selected
  bool deletePending;  // DeleteObject came while selected: free on the last release
};

// Returns true when `palette` is a live palette object of ours.
bool IsPaletteObject(HPALETTE palette);
// A device context takes or lets go of the palette; the last release of a
// palette whose deletion is pending frees it.
void RetainPalette(HPALETTE palette);
void ReleasePalette(HPALETTE palette);
