// The source unit Sample: the demonstration's main window THanWin and the state
// of the demonstration.
//
// The window shows "Test.Pcx" scaled to its image control with a centred Korean
// banner over it; each Enter starts or stops a display that scrolls the lines of
// "Test.Txt" up the window, one 16-pixel text row a tick, over the rolling
// picture, each line in the next palette colour. The window's layout and its
// event bindings come from its form resource (Sample.dfm).
//
// Threads: one thread only, the user-interface thread, which runs the window's
// events; the demonstration's state (the images, the text file, the counters) and
// the text engine it draws with are not locked.
#pragma once

#include <cstdint>
#include <cstdio>

#include "image/image.h"
#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_timer.h"

class THanWin : public TForm {
 public:
  // Built from the form resource: HanImage and ScrollTime, the timer disabled.
  explicit THanWin(TComponent* Owner);

  TImage* HanImage = nullptr;    // everything is drawn on it
  TTimer* ScrollTime = nullptr;  // each tick scrolls one line in

  // The window is shown: starts the library, puts the picture and the banner on
  // the control and opens "Test.Txt".
  void FormShow(TObject* Sender);
  // Fits HanImage to whole 8x16 text cells of the client area, centred.
  void FormResize(TObject* Sender);
  // Enter starts or stops the scrolling display and goes no further.
  void FormKeyPress(TObject* Sender, char& Key);
  // Frees the pictures and shuts the library down.
  void FormClose(TObject* Sender, TCloseAction& Action);
  // One step of the scrolling display.
  void ScrollTimeTimer(TObject* Sender);

  // What the form resource may name: the two components and the five handlers.
  static const TFormClassInfo ClassInfo;
};

// The one instance, made by the program entry.
extern THanWin* HanWin;

// The demonstration's pictures: element 0 holds "Test.Pcx", element 1 is
// BackBuffer; the others are never used.
extern DibImage BackgroundImages[10];
// The picture scaled to the size HanImage had when the window was shown, with
// the picture's depth and colours; the scrolling display draws 16-row bands of
// it. When "Test.Pcx" could not be read: an 8-bit picture of that size in
// DefaultPalette, all white (index 255). A control without pixels gets none
// (width 0), and the ticks then draw no band.
extern DibImage& BackBuffer;
// The band of BackBuffer drawn under the next scrolled line.
extern std::int32_t ScrollRow;
// The palette index the next scrolled line is drawn in, 0..255.
extern std::int32_t ColorCycle;
// "Test.Txt", open for reading for the whole run; null when it could not be opened.
extern std::FILE* TextFile;
