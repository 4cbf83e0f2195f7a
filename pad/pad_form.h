// hanpad's window: the document drawn with the library's fonts, lines wrapped
// to the window, the syllable being composed highlighted at the caret, and a
// status line with the typing mode, the caret's line and column, the file's
// encoding and name.
//
// Keys: letters type Korean with the 2-set layout (Shift for ㄲ ㄸ ㅃ ㅆ ㅉ
// ㅒ ㅖ); Right Alt, the Korean/English key or Shift+Space switch to English
// and back; Backspace, Enter, Delete, the arrows, Home and End edit and move;
// Ctrl+S saves; F2 switches the encoding the file is saved in; Ctrl+Q closes.
#pragma once

#include <cstdint>
#include <string>

#include "image/image.h"
#include "pad/pad_document.h"
#include "platform/forms/vcl_forms.h"

class TPadForm : public TForm {
 public:
  // The window, 640 x 400 pixels of client area.
  explicit TPadForm(TComponent* Owner);
  ~TPadForm() override;

  PadDocument Document;
  TImage* Page = nullptr;  // everything is drawn on it

  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // Draws the page again from the document.
  void Repaint();

 private:
  void MoveVertically(int rows);

  DibImage view_{};
  std::size_t topRow_ = 0;     // the first row shown
  bool swallowSpace_ = false;  // Shift+Space switched the mode: its space types nothing
  std::string message_;        // the last save's result, shown in the status line
};
