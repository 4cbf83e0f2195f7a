// Logical palette objects, shared between palette.cpp (create, delete) and the
// device contexts (select, realize).
#pragma once

#include "platform/win32.h"

struct HPALETTE__ {
  WORD count;
  PALETTEENTRY entries[256];
  // The two fields below change under palette.cpp's lock only; the entries are
  // fixed once made.
  int selections;      // device contexts that hold it selected
  bool deletePending;  // DeleteObject came while selected: free on the last release
};

// A device context takes the palette: counts one selection and returns true, or
// returns false, counting nothing, for an unknown palette or one whose deletion is
// pending (it counts as deleted). Checked and counted in one step, so that a
// DeleteObject on another thread cannot come between.
bool RetainPalette(HPALETTE palette);
// A device context lets go of the palette; the last release of a palette whose
// deletion is pending frees it. Unknown palettes are ignored.
void ReleasePalette(HPALETTE palette);
