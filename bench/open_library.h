// The library as the text benchmarks open it: once, on the real data files of
// the build's run folder, drawing black on white with no code conversion; and
// the sample screen in Johab, as the classic calls draw it.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "bench/sample_screen.h"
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

// The sample screen's lines (SCREEN_LINES of at most LINE_CELLS cells) in Johab.
inline std::vector<std::string> JohabScreenLines() {
  std::vector<std::string> lines;
  for (const std::string& line : Utf8Lines(SCREEN_LINES, LINE_CELLS))
    lines.push_back(Utf8ToJohab(line.c_str()));
  return lines;
}

// Draws the sample screen's Johab lines (from JohabScreenLines) with the classic
// DrawHanString onto `control`, one line to a row of cells: the library's text path
// every screen benchmark is measured against.
inline void DrawClassicScreen(TImage* control, const std::vector<std::string>& lines) {
  for (int k = 0; k < SCREEN_LINES; ++k)
    DrawHanString(control, 0, k, lines[static_cast<std::size_t>(k)].c_str());
}
