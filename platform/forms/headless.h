// The headless window backend: the same forms, timers and painting as on a
// screen, with the window's pixels kept in memory and the user and the message
// loop replaced by calls. For tests, the snapshot tool, and machines without a
// display.
//
// Threads: one thread only, the one that runs the forms (vcl_forms.h).
//
//   PlatformUseHeadless(true);
//   Application->Initialize();         // headless now, display or not
//   Application->CreateForm(MyForm);
//   HeadlessShow(MyForm);              // OnResize, OnShow, painted
//   HeadlessKeyPress(MyForm, '\r');    // OnKeyPress, painted
//   HeadlessTick();                    // one tick of every running timer
//   HeadlessWindowPixels(MyForm);      // what the window shows now
//
// The calls deliver events exactly as the message loop does (handlers under the
// exception display, the window repainted after each when asked), so they work on
// the SDL backend too.
//
// Application->Run() on the headless backend shows the main form, then follows
// the script in the environment variable HAN_HEADLESS_SCRIPT, if any, and closes
// the main form when the script ends. The script is a list of commands separated
// by semicolons or line breaks:
//
//   key N        a typed character of code N (13 is Enter)
//   text ABC     the characters of ABC, one after another
//   tick N       N passes of the timers (each running timer ticks once a pass)
//   resize W H   the window's client area becomes W x H
//   png FILE     writes what the window shows to FILE and prints its path
//   close        the window's close button
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TForm;

// Makes TApplication::Initialize choose the headless backend whatever the
// display (true), or the SDL2 backend when a display is there (false, the default).
void PlatformUseHeadless(bool on);
// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool PlatformDisplayAvailable();
// True when the application's backend is the headless one.
bool PlatformUsingHeadless();

// Shows the form: its window opens, OnResize reports its client size, OnShow runs.
void HeadlessShow(TForm* form);
// The user types `key`. Returns the key as it left the form's handlers: 0 when a
// handler consumed it. A form that is not shown receives nothing.
char HeadlessKeyPress(TForm* form, char key);
// A key goes down: `key` is its virtual-key code (win32.h), `shift` the
// modifiers held (HEADLESS_SHIFT...). Returns the key as OnKeyDown left it. Only the
// key-down event: the character a key types is HeadlessKeyPress's.
std::uint16_t HeadlessKeyDown(TForm* form, std::uint16_t key, int shift = 0);
// The modifiers for HeadlessKeyDown, to be combined with |.
constexpr int HEADLESS_SHIFT = 1, HEADLESS_ALT = 2, HEADLESS_CTRL = 4;
// One pass of the message loop's timers: every running timer ticks once, in the
// order they were made; none does once the application has been terminated
// (Initialize makes it runnable again). Returns the number of ticks.
int HeadlessTick();
// The window's client area becomes width x height (OnResize).
void HeadlessResize(TForm* form, int width, int height);
// The user presses the window's close button (OnClose decides what happens).
void HeadlessClose(TForm* form);

// What a window shows: its client area as last painted.
struct THeadlessPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row after row from the top
};
// The form's window as last painted; empty (0 x 0) when it is not open.
THeadlessPicture HeadlessWindowPixels(TForm* form);

// Runs a script of the commands above against `form`. Returns true, or false
// with `error` naming the command that could not be done.
bool HeadlessRunScript(TForm* form, const std::string& script, std::string& error);
