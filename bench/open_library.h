// The library as the text benchmarks open it: once, on the real data files of
// the build's run folder, drawing black on white with no code conversion.
#pragma once

#include <unistd.h>

#include "hangul/hangul.h"
#include "text/text.h"

// Opens the fonts of HAN_RUN_DIR (and makes it the current directory) the first
// time, and sets the ink, background, draw mode (0 opaque, 1 transparent) and
// conversion each time. Returns whether the fonts are open.
inline bool OpenLibrary(int draw_mode) {
  static const bool opened = chdir(HAN_RUN_DIR) == 0 && OpenHan("Han.Fnt", "Eng.Fnt", "", 0) == 1;
  if (!opened) return false;
  SetHanColor(0);
  SetHanBkColor(255);
  SetHanDrawMode(draw_mode);
  SetHanConvert(0);
  return true;
}
