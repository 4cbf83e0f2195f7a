// The SDL2 backend: each form is a real window whose window surface shows the
// form's painted client area.
//
//   window        at (Left, Top), client area ClientWidth x ClientHeight, title
//                 Caption in UTF-8; resizable only for bsSizeable/bsSizeToolWin,
//                 no title bar for bsNone (a window that cannot be resized gets
//                 no maximise button from the window manager)
//   keys          key-down events as virtual-key codes to OnKeyDown, then SDL
//                 text input, as CP949 bytes, one OnKeyPress each; Enter,
//                 Backspace, Tab, Escape and Ctrl+letter from key events, as the
//                 control characters the platform gives them (13, 8, 9, 27, 1..26)
//   close button  OnClose; a quit request (SIGTERM, say) closes the main form
//   message boxes modal over the main window (PlatformSetMessageBoxParent)
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/codepage.h"
#include "platform/forms/forms_internal.h"
#include "platform/user.h"

namespace {

TForm* FormOfWindowId(Uint32 id) {
  for (TForm* form : FormsInternal::Forms()) {
    const TFormWindowState& window = FormsInternal::Window(form);
    if (window.open && window.sdl != nullptr && SDL_GetWindowID(window.sdl) == id) return form;
  }
  return nullptr;
}

// The control character the platform gives a key that types no text, or 0.
char ControlCharacter(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    case SDLK_BACKSPACE: return '\b';
    case SDLK_TAB: return '\t';
    case SDLK_ESCAPE: return '\x1B';
    default: break;
  }
  const bool control = (key.mod & KMOD_CTRL) != 0 && (key.mod & (KMOD_ALT | KMOD_GUI)) == 0;
  if (control && key.sym >= SDLK_a && key.sym <= SDLK_z)
    return static_cast<char>(key.sym - SDLK_a + 1);
  return 0;
}

// The virtual-key code of a key, or 0 for one the forms do not name.
std::uint16_t VirtualKey(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z)
    return static_cast<std::uint16_t>('A' + (key.sym - SDLK_a));
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return static_cast<std::uint16_t>(key.sym);
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
    return static_cast<std::uint16_t>(VK_F1 + (key.sym - SDLK_F1));
  struct Named {
    SDL_Keycode sym;
    std::uint16_t vk;
  };
  static constexpr Named kNamed[] = {
      {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},
      {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_END, VK_END},
      {SDLK_HOME, VK_HOME},       {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},
      {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},     {SDLK_DELETE, VK_DELETE},
      {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},  {SDLK_LCTRL, VK_CONTROL},
      {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},     {SDLK_RALT, VK_RMENU},
  };
  for (const Named& named : kNamed)
    if (named.sym == key.sym) return named.vk;
  // The Korean/English key has no key name of its own in SDL, and a right Alt
  // set up as the Level 3 shift has another: both are known by their place.
  if (key.scancode == SDL_SCANCODE_LANG1) return VK_HANGUL;
  if (key.scancode == SDL_SCANCODE_RALT) return VK_RMENU;
  return 0;
}

TShiftState ShiftState(Uint16 mod) {
  TShiftState state;
  if (mod & KMOD_SHIFT) state << ssShift;
  if (mod & KMOD_ALT) state << ssAlt;
  if (mod & KMOD_CTRL) state << ssCtrl;
  return state;
}

class SdlBackend : public TWindowBackend {
 public:
  ~SdlBackend() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  bool Headless() const override { return false; }

  bool OpenWindow(TForm* form) override {
    TFormWindowState& window = FormsInternal::Window(form);
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (form->BorderStyle == bsSizeable || form->BorderStyle == bsSizeToolWin)
      flags |= SDL_WINDOW_RESIZABLE;
    if (form->BorderStyle == bsNone) flags |= SDL_WINDOW_BORDERLESS;
    if (form->BorderStyle == bsToolWindow || form->BorderStyle == bsSizeToolWin)
      flags |= SDL_WINDOW_UTILITY;
    window.sdl =
        SDL_CreateWindow(Cp949ToUtf8(form->Caption).c_str(), form->Left, form->Top,
                         std::max(form->ClientWidth, 1), std::max(form->ClientHeight, 1), flags);
    if (window.sdl == nullptr) return false;
    if (form == Application->MainForm) PlatformSetMessageBoxParent(window.sdl);
    return true;
  }

  void CloseWindow(TForm* form) override {
    TFormWindowState& window = FormsInternal::Window(form);
    if (window.sdl == nullptr) return;
    if (form == Application->MainForm) PlatformSetMessageBoxParent(nullptr);
    SDL_DestroyWindow(window.sdl);
    window.sdl = nullptr;
  }

  void MinimizeWindow(TForm* form) override {
    SDL_Window* window = FormsInternal::Window(form).sdl;
    if (window != nullptr) SDL_MinimizeWindow(window);
  }

  void ShowCaption(TForm* form) override {
    SDL_Window* window = FormsInternal::Window(form).sdl;
    if (window != nullptr) SDL_SetWindowTitle(window, Cp949ToUtf8(form->Caption).c_str());
  }

  void ResizeWindow(TForm* form, int width, int height) override {
    SDL_Window* window = FormsInternal::Window(form).sdl;
    if (window == nullptr) return;
    SDL_SetWindowSize(window, std::max(width, 1), std::max(height, 1));
    // The window system may refuse; the size it gives is what the form gets.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    FormsInternal::ReportClientSize(form, w, h);
  }

  void Present(TForm* form) override {
    TFormWindowState& window = FormsInternal::Window(form);
    if (window.sdl == nullptr) return;
    SDL_Surface* target = SDL_GetWindowSurface(window.sdl);
    if (target == nullptr) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (window.screenWidth > 0 && window.screenHeight > 0) {
      // The painted pixels are XRGB8888; SDL converts them to the window's format.
      SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
          window.screen.data(), window.screenWidth, window.screenHeight, 32, window.screenWidth * 4,
          SDL_PIXELFORMAT_XRGB8888);
      if (source != nullptr) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
      }
    }
    SDL_UpdateWindowSurface(window.sdl);
  }

  void RunMessageLoop() override {
    while (!Application->Terminated()) {
      const int wait = FormsInternal::MillisecondsToNextTick(FormsInternal::Now());
      SDL_Event event;
      const int got = wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait);
      if (got != 0) {
        Handle(event);
        // The pending input goes first; the timers come when it is all done.
        while (!Application->Terminated() && SDL_PollEvent(&event) != 0) Handle(event);
      }
      if (!Application->Terminated()) FormsInternal::RunTimers(FormsInternal::Now(), false);
    }
  }

 private:
  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        if (Application->MainForm != nullptr) FormsInternal::CloseForm(Application->MainForm);
        break;
      case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
      case SDL_KEYDOWN: {
        TForm* form = FormOfWindowId(event.key.windowID);
        const std::uint16_t vk = VirtualKey(event.key.keysym);
        // As on the platform, the character a key types follows whatever the
        // key-down handler did.
        if (form != nullptr && vk != 0)
          FormsInternal::KeyDown(form, vk, ShiftState(event.key.keysym.mod));
        const char key = ControlCharacter(event.key.keysym);
        if (form != nullptr && key != 0) FormsInternal::KeyPress(form, key);
        break;
      }
      case SDL_TEXTINPUT: {
        TForm* form = FormOfWindowId(event.text.windowID);
        if (form == nullptr) break;
        // Characters reach the program in its code page, a byte at a time.
        for (const char byte : Utf8ToCp949(event.text.text)) {
          if (!form->Showing()) break;
          FormsInternal::KeyPress(form, byte);
        }
        break;
      }
      default: break;
    }
  }

  void HandleWindowEvent(const SDL_WindowEvent& event) {
    TForm* form = FormOfWindowId(event.windowID);
    if (form == nullptr) return;
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE: FormsInternal::CloseForm(form); break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        FormsInternal::ReportClientSize(form, event.data1, event.data2);
        break;
      case SDL_WINDOWEVENT_EXPOSED: Present(form); break;
      default: break;
    }
  }
};

}  // namespace

std::unique_ptr<TWindowBackend> MakeSdlBackend(std::string& error) {
  // A quit request then comes only from outside (a signal, the session ending);
  // the close button of a window is that window's close event alone.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlBackend>();
}
