// Feeds the input automaton any keys in any layout. Every call's text must stay
// within its room (HAN_IME_COMMIT_MAX, HAN_IME_PREEDIT_MAX) and be what the
// automaton gives: precomposed syllables, compatibility or conjoining jamo, or
// a character of the layout; backspace may say "nothing composed" only when
// nothing is; a flush leaves nothing composed. Anything else stops the run.
//
// Input: the first byte chooses the layout (2-set, 3-set final, 3-set 390), the
// rest are keys; 0x08 is the backspace key, 0x7F a flush.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/hanbitmap_ime.h"

namespace {

bool Typable(uint32_t c) {
  return (c >= 0x20 && c < 0x7F) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x3163) ||
         (c >= 0x1100 && c <= 0x1112) || (c >= 0x115F && c <= 0x1175) ||
         (c >= 0x11A8 && c <= 0x11C2) || c == 0xB7 || c == 0x201C || c == 0x201D || c == 0x203B;
}

void Check(const uint32_t* text, int n, int room) {
  if (n < 0 || n > room) std::abort();
  for (int i = 0; i < n; ++i)
    if (!Typable(text[i])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const HanImeLayout* layouts[] = {&han_ime_2set, &han_ime_3set_final, &han_ime_3set_390};
  HanIme ime;
  han_ime_init(&ime, layouts[data[0] % 3]);
  uint32_t text[HAN_IME_COMMIT_MAX + 1];
  for (std::size_t i = 1; i < size; ++i) {
    const int key = data[i];
    if (key == 0x08) {
      const int composed = han_ime_preedit(&ime, text);
      if (han_ime_backspace(&ime) != (composed > 0)) std::abort();
    } else if (key == 0x7F) {
      Check(text, han_ime_flush(&ime, text), HAN_IME_PREEDIT_MAX);
      if (han_ime_preedit(&ime, text) != 0) std::abort();
    } else {
      Check(text, han_ime_key(&ime, key, text), HAN_IME_COMMIT_MAX);
    }
    Check(text, han_ime_preedit(&ime, text), HAN_IME_PREEDIT_MAX);
  }
  return 0;
}
