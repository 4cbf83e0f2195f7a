/* A Cortex-M0 firmware that types with the input automaton and the 2-set
 * layout, built by scripts/ime_size.sh to measure what typing costs in flash
 * and stack on such a part. The keys come from a volatile register, as from a
 * keyboard's scanner, so nothing is worked out at compile time. */
#include "core/hanbitmap_ime.h"

static volatile int KeyRegister;
static volatile uint32_t TextRegister;

int main(void) {
  HanIme ime;
  uint32_t text[HAN_IME_COMMIT_MAX];
  int i, n, key;
  han_ime_init(&ime, &han_ime_2set);
  while ((key = KeyRegister) != 0) {
    n = key == 8 ? han_ime_backspace(&ime) * 0 : han_ime_key(&ime, key, text);
    for (i = 0; i < n; ++i) TextRegister = text[i];
    n = han_ime_preedit(&ime, text);
    for (i = 0; i < n; ++i) TextRegister = text[i];
  }
  n = han_ime_flush(&ime, text);
  for (i = 0; i < n; ++i) TextRegister = text[i];
  return (int)sizeof ime;
}
