/* Typing Korean: a Hangul input automaton that turns the keys of a Latin (US)
 * keyboard into text.
 *
 * For keyboards on small targets (a microcontroller, a terminal, a kiosk) that
 * have no input method. Like the rest of the core it uses no heap, no C library
 * call and no writable static data: all its state lives in a HanIme the caller
 * owns (16 bytes on a 32-bit target), so any number of them may type at once.
 *
 * A key press gives the text to commit and leaves the syllable being composed
 * (the preedit) in the state, for the caller to show at the caret:
 *
 *     HanIme ime;
 *     uint32_t text[HAN_IME_COMMIT_MAX];
 *     han_ime_init(&ime, &han_ime_2set);
 *     n = han_ime_key(&ime, 'r', text);  // 0 committed, preedit ㄱ
 *     n = han_ime_key(&ime, 'k', text);  // 0 committed, preedit 가
 *     n = han_ime_key(&ime, 'r', text);  // 0 committed, preedit 각
 *     n = han_ime_key(&ime, 'k', text);  // 가 committed, preedit 가
 *     n = han_ime_flush(&ime, text);     // 가 committed, nothing composed
 *
 * Text is given as Unicode code points. A complete syllable is one precomposed
 * syllable (U+AC00..U+D7A3), a lone jamo one compatibility jamo
 * (U+3131..U+3163). What the 3-set layouts can type beyond that, an initial
 * with a final and no vowel or a vowel with a final and no initial, is given
 * as conjoining jamo with the Unicode filler in the missing place (three code
 * points). */
#ifndef HANBITMAP_IME_H
#define HANBITMAP_IME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The most code points one call commits: a syllable of up to three code points
 * and the character of the key that ended it. */
#define HAN_IME_COMMIT_MAX 4
/* The most code points a preedit (or a flush) gives. */
#define HAN_IME_PREEDIT_MAX 3

/* A keyboard layout: what each key of a US keyboard types, and how its jamo
 * combine. Use one of the three below; the fields are the automaton's (a key
 * that holds no valid jamo or character types itself). */
typedef struct HanImeLayout {
  uint8_t keys[95]; /* ASCII 0x20..0x7E: 0x80 with a jamo (kind << 5 | number),
                       an ASCII character, 1..4 a symbol of the 3-set layouts
                       (· “ ” ※), or 0 (the key types itself) */
  uint8_t flags;    /* HAN_IME_MOVING_FINALS, HAN_IME_DOUBLE_BY_REPEAT */
} HanImeLayout;

/* Layout flags. A 2-set layout has one key for a consonant, initial or final:
 * a final moves to the next syllable when a vowel follows. A 3-set layout has
 * keys of their own for finals, and doubles ㄱ ㄷ ㅂ ㅅ ㅈ by pressing twice. */
#define HAN_IME_MOVING_FINALS 1
#define HAN_IME_DOUBLE_BY_REPEAT 2

/* 2-set (the standard layout): consonants on the left hand, vowels on the
 * right, ㄲ ㄸ ㅃ ㅆ ㅉ ㅒ ㅖ by Shift. */
extern const HanImeLayout han_ime_2set;
/* 3-set final: initials on the right hand, vowels in the middle, finals on the
 * left; digits and symbols by Shift. */
extern const HanImeLayout han_ime_3set_final;
/* 3-set 390: the 3-set layout with the digits and symbols of a US keyboard
 * mostly where they are. */
extern const HanImeLayout han_ime_3set_390;

/* The layout named "2", "3f" or "39" (NUL-terminated), or NULL for any other
 * name. */
const HanImeLayout* han_ime_layout(const char* name);

/* One typing session's state. Set it up with han_ime_init; the fields are the
 * automaton's. */
typedef struct HanIme {
  const HanImeLayout* layout;
  uint8_t keys[8];               /* the jamo of the syllable being composed, as typed */
  uint8_t count;                 /* how many of them */
  uint8_t initial, vowel, final; /* the syllable: 0 none, else 1 + the jamo's number */
} HanIme;

/* Starts a session with nothing composed, typing with `layout`. */
void han_ime_init(HanIme* ime, const HanImeLayout* layout);

/* Types one key: `key` is the ASCII character the key gives on a US keyboard
 * (with Shift where it was held).
 *
 * A jamo joins the syllable being composed where it can; where it cannot, the
 * syllable is committed and the jamo begins the next. A key the layout gives a
 * character to, or does not map at all (space, digits and punctuation in the
 * 2-set), ends the syllable: both are committed, the key as the character it
 * types. Any other value (a control key, Enter, an arrow) only ends the
 * syllable: the caller handles the key itself after the text committed.
 *
 * `commit` receives up to HAN_IME_COMMIT_MAX code points. Returns how many. */
int han_ime_key(HanIme* ime, int key, uint32_t commit[HAN_IME_COMMIT_MAX]);

/* Undoes the last jamo typed into the syllable being composed (a compound
 * vowel or final loses its last part). Returns 1, or 0 when nothing was
 * composed: the caller then deletes the character before the caret. */
int han_ime_backspace(HanIme* ime);

/* The syllable being composed, into `text` (up to HAN_IME_PREEDIT_MAX code
 * points). Returns how many: 0 when nothing is composed. */
int han_ime_preedit(const HanIme* ime, uint32_t text[HAN_IME_PREEDIT_MAX]);

/* Commits the syllable being composed: as han_ime_preedit, then nothing is
 * composed any more. */
int han_ime_flush(HanIme* ime, uint32_t text[HAN_IME_PREEDIT_MAX]);

#ifdef __cplusplus
}
#endif

#endif
