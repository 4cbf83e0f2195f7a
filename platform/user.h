// Platform-side settings of the message boxes that are not part of Win32: where
// a program's messages go, and over which window a box is shown. Threads: any
// thread may show a box (win32.h); set these on the user-interface thread,
// before other threads show boxes.
#pragma once

#include <string>

#include "platform/win32.h"

// One message as MessageBoxA was given it, in both encodings. The pointers stay
// valid only while the handler runs.
struct MessageBoxRequest {
  const char* captionUtf8;  // the caption, converted to UTF-8
  const char* textUtf8;     // the text, converted to UTF-8
  const char* caption;      // the caption as passed: CP949 bytes ("" for null)
  const char* text;         // the text as passed: CP949 bytes ("" for null)
  UINT type;                // MB_OK, MB_ICONERROR, ... as passed
  HWND owner;               // as passed
};

// A program's own display of messages. Returns the button that closed it
// (IDOK); MessageBoxA returns what the handler returns.
using MessageBoxHandler = int (*)(const MessageBoxRequest* message, void* userData);

// Routes every later MessageBoxA, the library's own messages included, to
// `handler`, called on the calling thread with `userData` as given. A null
// handler returns to the default display:
//   - a modal SDL2 box (OK button only) while an Application has been
//     initialised, or when the environment variable HAN_MESSAGE_BOX is
//     "window", provided the program has the window part (HanBitmap::window),
//     a display is there and the box can be shown;
//   - otherwise one line "caption: text" in UTF-8 on standard error, at once,
//     without waiting for anyone.
// While the default box is up, SIGINT and SIGTERM end the program as they
// would without it (a signal the program ignores stays ignored).
void SetMessageBoxHandler(MessageBoxHandler handler, void* userData);

// How the window part shows a modal box (caption and text in UTF-8); false
// when it cannot. The window part sets it when it is linked in; null: no box.
using WindowMessageBox = bool (*)(const std::string& captionUtf8, const std::string& textUtf8,
                                  UINT type);
void PlatformSetWindowMessageBox(WindowMessageBox show);

// Marks that the program runs a window of ours, so that the default display of
// messages is the modal box. TApplication::Initialize sets it.
void PlatformSetWindowedMessageBoxes(bool on);
