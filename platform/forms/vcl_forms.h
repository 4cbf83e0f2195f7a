// Our stand-in for the application and form classes of the VCL, in the VCL's
// names: only what the demo uses.
//
//   TApplication   Initialize, CreateForm, Run, Terminate, ShowException, MainForm
//   Application    the one application object
//   TForm          a top-level window: Caption, client size, border, font,
//                  KeyPreview, and the events OnShow, OnResize, OnKeyDown,
//                  OnKeyPress, OnClose
//   TFont          the form's font properties (kept, not drawn with)
//
// Two window backends stand behind these classes, chosen by Initialize: SDL2,
// when a display is there (DISPLAY or WAYLAND_DISPLAY set), and headless, which
// keeps the window's pixels in memory and is driven by calls (headless.h).
//
// How a form is shown and painted (both backends):
//   - showing it the first time opens its window at (Left, Top) with a client
//     area of ClientWidth x ClientHeight, reports that size (OnResize), then runs
//     OnShow; OnResize runs again whenever the window reports another size;
//   - after every event handler the window is repainted if anything asked for it
//     (TControl::Invalidate, an image control's picture being assigned, a control
//     that moved, a new client size): the form's face colour, Color, with each
//     image control's bitmap at the control's place, clipped to the control;
//   - an exception that escapes a handler is shown by Application->ShowException
//     and the program goes on.
//
// Threads: everything here runs on the one user-interface thread: every handler,
// the timers' included, is called from the message loop one at a time, and
// nothing is locked. Other threads must not call the application, its forms or
// their controls; work done elsewhere is handed to the user-interface thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form_resource.h"
#include "platform/forms/vcl_events.h"
#include "platform/forms/vcl_sysutils.h"
#include "platform/vcl_controls.h"
#include "platform/vcl_graphics.h"

class TWindowBackend;
struct TFormWindowState;

// A set of members of the enumeration E (values 0..31), as the VCL's Set types.
template <class E>
class TEnumSet {
 public:
  TEnumSet() = default;
  TEnumSet(std::initializer_list<E> members) {
    for (E member : members) *this << member;
  }
  TEnumSet& operator<<(E member) {
    bits_ |= Bit(member);
    return *this;
  }
  TEnumSet& operator>>(E member) {
    bits_ &= ~Bit(member);
    return *this;
  }
  bool Contains(E member) const { return (bits_ & Bit(member)) != 0; }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TEnumSet& other) const { return bits_ == other.bits_; }
  bool operator!=(const TEnumSet& other) const { return bits_ != other.bits_; }

 private:
  static std::uint32_t Bit(E member) { return std::uint32_t{1} << static_cast<int>(member); }
  std::uint32_t bits_ = 0;
};

// The modifier keys held while a key goes down.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl };
using TShiftState = TEnumSet<TShiftStateItem>;
// A key went down: Key is its virtual-key code (VK_LEFT, 'A' for the letter
// key...; win32.h). The character the key types, if any, comes after it to
// OnKeyPress whatever the handler did, as on the platform.
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;

// The buttons in a form's title bar.
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TEnumSet<TBorderIcon>;

// The form's border: bsSingle and bsDialog cannot be resized by the user, bsNone
// has no border and no title bar.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle>;

// Character sets of a font, with the platform's numbers.
using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset JOHAB_CHARSET = 130;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset OEM_CHARSET = 255;

// A font's description. The form keeps it for its controls; nothing here draws
// with it (the library draws with fonts of its own).
class TFont : public TObject {
 public:
  TFontCharset Charset = DEFAULT_CHARSET;
  TColor Color = clBlack;
  int Height = -11;                    // pixels; negative: the character height without leading
  std::string Name = "MS Sans Serif";  // CP949
  TFontStyles Style;
};

// A top-level window. Its client area is ClientWidth x ClientHeight pixels at
// (Left, Top) on the screen; the window's frame belongs to the window system, so
// the control's Width and Height are kept equal to the client size.
class TForm : public TControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  std::string Caption;  // the title, CP949
  int ClientWidth = 0;
  int ClientHeight = 0;
  TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormBorderStyle BorderStyle = bsSizeable;
  TColor Color = clBtnFace;  // the face colour, shown where no control paints
  TFont* const Font;         // owned by the form
  // True: every typed character goes to OnKeyPress before anything else.
  bool KeyPreview = false;
  int PixelsPerInch = 96;  // the resolution the resource was designed at
  int TextHeight = 13;     // the designer's text height at that resolution

  TNotifyEvent OnShow;        // the window is being shown (after its first OnResize)
  TNotifyEvent OnResize;      // the client size was reported (ClientWidth/Height hold it)
  TKeyPressEvent OnKeyPress;  // a typed character
  TKeyEvent OnKeyDown;        // a key went down (before the character it types)
  TCloseEvent OnClose;        // the form is closing; the action starts as caHide

  // Shows the window: the first time opens it (OnResize, then OnShow).
  void Show();
  // Closes the form as the window's close button does: OnClose decides the action.
  // Unless it is caNone, the window goes (caMinimize: is minimised), the timers
  // the form owns are stopped before another tick can come, and closing the main
  // form ends the application.
  void Close();
  // True while the window is open and shown.
  bool Showing() const;

 private:
  friend class TApplication;
  friend struct FormsInternal;
  TFont font_;
  std::unique_ptr<TFormWindowState> window_;
};

// The application: the main form, the message loop, the exception display.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // The first call chooses the window backend for the rest of the run: SDL2 when
  // a display is there (and can be opened) and headless was not asked for
  // (PlatformUseHeadless in headless.h), headless otherwise. Every call makes the
  // application runnable again after an earlier Terminate.
  void Initialize();

  // Makes a form of class FormClass owned by the application and stores it in
  // `Reference`; the first form made becomes MainForm. An exception from the
  // form's constructor leaves `Reference` unchanged and goes to the caller.
  template <class FormClass>
  void CreateForm(FormClass*& Reference) {
    auto* form = new FormClass(this);
    if (MainForm == nullptr) MainForm = form;
    Reference = form;
  }

  // Shows the main form and runs the message loop until Terminate (closing the
  // main form calls it). Without a main form returns at once.
  void Run();
  // Ends the message loop after the current handler.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The standard exception display: a modal message box with the exception's
  // message, captioned with Title, OK button only.
  void ShowException(Exception* E);

  // The first form made by CreateForm; null again once it is deleted.
  TForm* MainForm = nullptr;
  // The caption of the exception display; the program's file name at start.
  std::string Title;

 private:
  friend struct FormsInternal;
  bool terminated_ = false;
  std::unique_ptr<TWindowBackend> backend_;
};

// The one application object, made before the program's entry runs.
extern TApplication* Application;
