/*
 * Turns keystrokes into UTF-8 text by running the core's input state, which lives inside each
 * Typing object. The core writes code points to a stack array and returns their count, and Utf8
 * encodes them; type() drives key(), backspace() and flush() over a whole string.
 */
#include "hanbitmap/typing.hpp"

#include <cstdint>
#include <new>

#include "core/hanbitmap_core.h"
#include "core/hanbitmap_ime.h"

namespace hanbitmap {

namespace {

static_assert(sizeof(HanIme) <= 32 && alignof(HanIme) <= alignof(void*),
              "Typing's room holds the core's state");

// Valid only once the constructor has created the HanIme in these bytes; launder lets the byte
// pointer reach that object.
HanIme* State(unsigned char* room) { return std::launder(reinterpret_cast<HanIme*>(room)); }
const HanIme* State(const unsigned char* room) {
  return std::launder(reinterpret_cast<const HanIme*>(room));
}

void AppendUtf8(std::uint32_t c, std::string& out) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(han_core_utf8_put(c, bytes)));
}

std::string Utf8(const std::uint32_t* text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) AppendUtf8(text[i], out);
  return out;
}

}  // namespace

Typing::Typing(Keyboard keyboard) {
  const HanImeLayout* layout = keyboard == Keyboard::three_set_final ? &han_ime_3set_final
                               : keyboard == Keyboard::three_set_390 ? &han_ime_3set_390
                                                                     : &han_ime_2set;
  han_ime_init(new (state_) HanIme, layout);
}

std::string Typing::key(char key) {
  std::uint32_t text[HAN_IME_COMMIT_MAX];
  // The cast keeps bytes from 0x80 up positive where plain char is signed.
  return Utf8(text, han_ime_key(State(state_), static_cast<unsigned char>(key), text));
}

bool Typing::backspace() { return han_ime_backspace(State(state_)) != 0; }

std::string Typing::preedit() const {
  std::uint32_t text[HAN_IME_PREEDIT_MAX];
  return Utf8(text, han_ime_preedit(State(state_), text));
}

std::string Typing::flush() {
  std::uint32_t text[HAN_IME_PREEDIT_MAX];
  return Utf8(text, han_ime_flush(State(state_), text));
}

// Composition left by earlier key() calls carries on here, since nothing resets it first.
std::string Typing::type(std::string_view keys) {
  std::string text;
  for (char k : keys) {
    if (k != '\b') {
      text += key(k);
    } else if (!backspace() && !text.empty()) {
      // The last character: back over its UTF-8 continuation bytes.
      std::size_t end = text.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      // Cuts at the lead byte: with two three-byte syllables, end goes from 5 to 3 and one whole
      // syllable remains.
      text.resize(end);
    }
  }
  return text + flush();
}

}  // namespace hanbitmap
