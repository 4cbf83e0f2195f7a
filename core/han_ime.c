/* The Hangul input automaton: keys of a US keyboard in, syllables out.
 *
 * Freestanding C99 under the core's rules: no heap, no C library call, no
 * writable static data, no division, no switch (its Cortex-M0 jump table calls
 * a runtime helper). The state is the caller's HanIme.
 *
 * The syllable being composed is kept twice: as its initial, vowel and final,
 * and as the jamo in the order they were typed. The second makes backspace
 * exact (drop the last jamo typed, then type the rest again into an empty
 * syllable) and tells a 2-set final which of its parts moves on when a vowel
 * follows: the one typed last (닭 + ㅣ: ㄱ moves, 달 stays; 갂 + ㅏ: ㄲ, typed
 * with one key, moves whole). */
#include "hanbitmap_ime.h"

/* A typed jamo as kept in HanIme.keys: its kind in bits 5..6, its number (1 +
 * its place in Unicode's order of initials, vowels or finals) in bits 0..4. */
enum { KIND_INITIAL = 1, KIND_VOWEL = 2, KIND_FINAL = 3, KIND_SHIFT = 5, NUMBER_MASK = 31 };
enum { REFUSED = 0, TAKEN = 1, SPLIT = 2 }; /* what a jamo does to the syllable */

/* Initials, vowels and finals by number. */
enum { G = 1, GG, N, D, DD, R, M, B, BB, S, SS, NG, J, JJ, C, K, T, P, H };
enum { A = 1, AE, YA, YAE, EO, E, YEO, YE, O, WA, WAE, OE, YO, U, WEO, WE, WI, YU, EU, YI, I };
enum {
  F_G = 1,
  F_GG,
  F_GS,
  F_N,
  F_NJ,
  F_NH,
  F_D,
  F_L,
  F_LG,
  F_LM,
  F_LB,
  F_LS,
  F_LT,
  F_LP,
  F_LH,
  F_M,
  F_B,
  F_BS,
  F_S,
  F_SS,
  F_NG,
  F_J,
  F_C,
  F_K,
  F_T,
  F_P,
  F_H
};

/* A layout's key: a jamo is JAMO_KEY with the jamo as HanIme.keys keeps it; a
 * symbol of the 3-set layouts is its place in Symbols; anything else is the
 * ASCII character the key types (0: the key's own). */
#define JAMO_KEY 0x80u
#define INITIAL(n) (JAMO_KEY | KIND_INITIAL << KIND_SHIFT | (n))
#define VOWEL(n) (JAMO_KEY | KIND_VOWEL << KIND_SHIFT | (n))
#define FINAL(n) (JAMO_KEY | KIND_FINAL << KIND_SHIFT | (n))
enum { MIDDLE_DOT = 1, LEFT_QUOTE, RIGHT_QUOTE, REFERENCE_MARK };
static const uint16_t Symbols[5] = {0, 0x00B7, 0x201C, 0x201D, 0x203B};
/* How many jamo of each kind there are (none of kind 0). */
static const uint8_t JamoCount[4] = {0, 19, 21, 27};
#define KEY(c) [(c)-0x20]

/* Jamo that type one: kind and first part, second part, result. REPEAT marks
 * the doubles a 3-set layout makes by pressing a key twice. */
#define REPEAT 0x80
#define PAIR(kind, a) ((kind) << KIND_SHIFT | (a))
static const uint8_t Combinations[][3] = {{PAIR(KIND_VOWEL, O), A, WA},
                                          {PAIR(KIND_VOWEL, O), AE, WAE},
                                          {PAIR(KIND_VOWEL, O), I, OE},
                                          {PAIR(KIND_VOWEL, U), EO, WEO},
                                          {PAIR(KIND_VOWEL, U), E, WE},
                                          {PAIR(KIND_VOWEL, U), I, WI},
                                          {PAIR(KIND_VOWEL, EU), I, YI},
                                          {PAIR(KIND_FINAL, F_G), F_S, F_GS},
                                          {PAIR(KIND_FINAL, F_N), F_J, F_NJ},
                                          {PAIR(KIND_FINAL, F_N), F_H, F_NH},
                                          {PAIR(KIND_FINAL, F_L), F_G, F_LG},
                                          {PAIR(KIND_FINAL, F_L), F_M, F_LM},
                                          {PAIR(KIND_FINAL, F_L), F_B, F_LB},
                                          {PAIR(KIND_FINAL, F_L), F_S, F_LS},
                                          {PAIR(KIND_FINAL, F_L), F_T, F_LT},
                                          {PAIR(KIND_FINAL, F_L), F_P, F_LP},
                                          {PAIR(KIND_FINAL, F_L), F_H, F_LH},
                                          {PAIR(KIND_FINAL, F_B), F_S, F_BS},
                                          {REPEAT | PAIR(KIND_FINAL, F_G), F_G, F_GG},
                                          {REPEAT | PAIR(KIND_FINAL, F_S), F_S, F_SS},
                                          {REPEAT | PAIR(KIND_INITIAL, G), G, GG},
                                          {REPEAT | PAIR(KIND_INITIAL, D), D, DD},
                                          {REPEAT | PAIR(KIND_INITIAL, B), B, BB},
                                          {REPEAT | PAIR(KIND_INITIAL, S), S, SS},
                                          {REPEAT | PAIR(KIND_INITIAL, J), J, JJ}};

/* A 2-set consonant's final, by initial (0: it cannot end a syllable). */
static const uint8_t InitialAsFinal[20] = {0,   F_G,  F_GG, F_N, F_D, 0,   F_L, F_M, F_B, 0,
                                           F_S, F_SS, F_NG, F_J, 0,   F_C, F_K, F_T, F_P, F_H};
/* Each initial's and final's compatibility jamo, as an offset from U+3131. */
static const uint8_t InitialCompat[20] = {0,  0,  1,  3,  6,  7,  8,  16, 17, 18,
                                          20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
static const uint8_t FinalCompat[28] = {0,  0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13,
                                        14, 15, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29};

const HanImeLayout han_ime_2set = {
    {KEY('q') = INITIAL(B),  KEY('w') = INITIAL(J),  KEY('e') = INITIAL(D),  KEY('r') = INITIAL(G),
     KEY('t') = INITIAL(S),  KEY('y') = VOWEL(YO),   KEY('u') = VOWEL(YEO),  KEY('i') = VOWEL(YA),
     KEY('o') = VOWEL(AE),   KEY('p') = VOWEL(E),    KEY('a') = INITIAL(M),  KEY('s') = INITIAL(N),
     KEY('d') = INITIAL(NG), KEY('f') = INITIAL(R),  KEY('g') = INITIAL(H),  KEY('h') = VOWEL(O),
     KEY('j') = VOWEL(EO),   KEY('k') = VOWEL(A),    KEY('l') = VOWEL(I),    KEY('z') = INITIAL(K),
     KEY('x') = INITIAL(T),  KEY('c') = INITIAL(C),  KEY('v') = INITIAL(P),  KEY('b') = VOWEL(YU),
     KEY('n') = VOWEL(U),    KEY('m') = VOWEL(EU),   KEY('Q') = INITIAL(BB), KEY('W') = INITIAL(JJ),
     KEY('E') = INITIAL(DD), KEY('R') = INITIAL(GG), KEY('T') = INITIAL(SS), KEY('Y') = VOWEL(YO),
     KEY('U') = VOWEL(YEO),  KEY('I') = VOWEL(YA),   KEY('O') = VOWEL(YAE),  KEY('P') = VOWEL(YE),
     KEY('A') = INITIAL(M),  KEY('S') = INITIAL(N),  KEY('D') = INITIAL(NG), KEY('F') = INITIAL(R),
     KEY('G') = INITIAL(H),  KEY('H') = VOWEL(O),    KEY('J') = VOWEL(EO),   KEY('K') = VOWEL(A),
     KEY('L') = VOWEL(I),    KEY('Z') = INITIAL(K),  KEY('X') = INITIAL(T),  KEY('C') = INITIAL(C),
     KEY('V') = INITIAL(P),  KEY('B') = VOWEL(YU),   KEY('N') = VOWEL(U),    KEY('M') = VOWEL(EU)},
    HAN_IME_MOVING_FINALS};

/* The keys both 3-set layouts share: the jamo of the unshifted letters. */
#define THREE_SET_LETTERS                                                                      \
  KEY('1') = FINAL(F_H), KEY('2') = FINAL(F_SS), KEY('3') = FINAL(F_B), KEY('4') = VOWEL(YO),  \
  KEY('5') = VOWEL(YU), KEY('6') = VOWEL(YA), KEY('7') = VOWEL(YE), KEY('8') = VOWEL(YI),      \
  KEY('9') = VOWEL(U), KEY('0') = INITIAL(K), KEY('q') = FINAL(F_S), KEY('w') = FINAL(F_L),    \
  KEY('e') = VOWEL(YEO), KEY('r') = VOWEL(AE), KEY('t') = VOWEL(EO), KEY('y') = INITIAL(R),    \
  KEY('u') = INITIAL(D), KEY('i') = INITIAL(M), KEY('o') = INITIAL(C), KEY('p') = INITIAL(P),  \
  KEY('a') = FINAL(F_NG), KEY('s') = FINAL(F_N), KEY('d') = VOWEL(I), KEY('f') = VOWEL(A),     \
  KEY('g') = VOWEL(EU), KEY('h') = INITIAL(N), KEY('j') = INITIAL(NG), KEY('k') = INITIAL(G),  \
  KEY('l') = INITIAL(J), KEY(';') = INITIAL(B), KEY('\'') = INITIAL(T), KEY('z') = FINAL(F_M), \
  KEY('x') = FINAL(F_G), KEY('c') = VOWEL(E), KEY('v') = VOWEL(O), KEY('b') = VOWEL(U),        \
  KEY('n') = INITIAL(S), KEY('m') = INITIAL(H), KEY('/') = VOWEL(O)

const HanImeLayout han_ime_3set_final = {{THREE_SET_LETTERS,      KEY('-') = ')',
                                          KEY('=') = '>',         KEY('[') = '(',
                                          KEY(']') = '<',         KEY('\\') = ':',
                                          KEY('`') = '*',         KEY('~') = REFERENCE_MARK,
                                          KEY('!') = FINAL(F_GG), KEY('@') = FINAL(F_LG),
                                          KEY('#') = FINAL(F_J),  KEY('$') = FINAL(F_LP),
                                          KEY('%') = FINAL(F_LT), KEY('^') = '=',
                                          KEY('&') = LEFT_QUOTE,  KEY('*') = RIGHT_QUOTE,
                                          KEY('(') = '\'',        KEY(')') = '~',
                                          KEY('_') = ';',         KEY('+') = '+',
                                          KEY('Q') = FINAL(F_P),  KEY('W') = FINAL(F_T),
                                          KEY('E') = FINAL(F_NJ), KEY('R') = FINAL(F_LH),
                                          KEY('T') = FINAL(F_LS), KEY('Y') = '5',
                                          KEY('U') = '6',         KEY('I') = '7',
                                          KEY('O') = '8',         KEY('P') = '9',
                                          KEY('{') = '%',         KEY('}') = '/',
                                          KEY('|') = '\\',        KEY('A') = FINAL(F_D),
                                          KEY('S') = FINAL(F_NH), KEY('D') = FINAL(F_LB),
                                          KEY('F') = FINAL(F_LM), KEY('G') = VOWEL(YAE),
                                          KEY('H') = '0',         KEY('J') = '1',
                                          KEY('K') = '2',         KEY('L') = '3',
                                          KEY(':') = '4',         KEY('"') = MIDDLE_DOT,
                                          KEY('Z') = FINAL(F_C),  KEY('X') = FINAL(F_BS),
                                          KEY('C') = FINAL(F_K),  KEY('V') = FINAL(F_GS),
                                          KEY('B') = '?',         KEY('N') = '-',
                                          KEY('M') = '"',         KEY('<') = ',',
                                          KEY('>') = '.',         KEY('?') = '!'},
                                         HAN_IME_DOUBLE_BY_REPEAT};

const HanImeLayout han_ime_3set_390 = {
    {THREE_SET_LETTERS,      KEY('!') = FINAL(F_J),  KEY('Q') = FINAL(F_P),  KEY('W') = FINAL(F_T),
     KEY('E') = FINAL(F_K),  KEY('R') = VOWEL(YAE),  KEY('T') = ';',         KEY('Y') = '<',
     KEY('U') = '7',         KEY('I') = '8',         KEY('O') = '9',         KEY('P') = '>',
     KEY('A') = FINAL(F_D),  KEY('S') = FINAL(F_NH), KEY('D') = FINAL(F_LG), KEY('F') = FINAL(F_GG),
     KEY('G') = '/',         KEY('H') = '\'',        KEY('J') = '4',         KEY('K') = '5',
     KEY('L') = '6',         KEY('Z') = FINAL(F_C),  KEY('X') = FINAL(F_BS), KEY('C') = FINAL(F_LM),
     KEY('V') = FINAL(F_LH), KEY('B') = '!',         KEY('N') = '0',         KEY('M') = '1',
     KEY('<') = '2',         KEY('>') = '3'},
    HAN_IME_DOUBLE_BY_REPEAT};

const HanImeLayout* han_ime_layout(const char* name) {
  const HanImeLayout* layout = 0;
  if (!name) return 0;
  if (name[0] == '2') layout = &han_ime_2set;
  if (name[0] == '3' && name[1] == 'f') layout = &han_ime_3set_final;
  if (name[0] == '3' && name[1] == '9') layout = &han_ime_3set_390;
  if (!layout || name[layout == &han_ime_2set ? 1 : 2] != '\0') return 0;
  return layout;
}

void han_ime_init(HanIme* ime, const HanImeLayout* layout) {
  /* keys[] past count are never read: nothing to clear (and a loop here
   * would become a call of memset). */
  ime->layout = layout;
  ime->count = ime->initial = ime->vowel = ime->final = 0;
}

/* The jamo that `a` and `b` of one kind type together, or 0. */
static int combine(const HanIme* ime, int kind, int a, int b) {
  int repeats = ime->layout->flags & HAN_IME_DOUBLE_BY_REPEAT;
  unsigned i;
  for (i = 0; i < sizeof Combinations / sizeof Combinations[0]; ++i) {
    const uint8_t* c = Combinations[i];
    if ((c[0] & ~REPEAT) == PAIR(kind, a) && c[1] == b && (repeats || !(c[0] & REPEAT)))
      return c[2];
  }
  return 0;
}

/* Puts one typed jamo into the syllable: TAKEN, REFUSED (the syllable must be
 * committed first) or SPLIT (a 2-set vowel after a final). */
static int put(HanIme* ime, int jamo) {
  int kind = jamo >> KIND_SHIFT, n = jamo & NUMBER_MASK, joined = 0;
  if (kind == KIND_VOWEL) {
    if (ime->final) return ime->layout->flags & HAN_IME_MOVING_FINALS ? SPLIT : REFUSED;
    if (ime->vowel && !(n = combine(ime, KIND_VOWEL, ime->vowel, n))) return REFUSED;
    ime->vowel = (uint8_t)n;
    return TAKEN;
  }
  if (ime->layout->flags & HAN_IME_MOVING_FINALS) {
    /* A 2-set consonant: a final after a vowel, an initial before one; two
     * with no vowel that make a compound final stay together as one. */
    int final = InitialAsFinal[n];
    if (ime->final) {
      joined = combine(ime, KIND_FINAL, ime->final, final);
    } else if (ime->vowel) {
      joined = ime->initial ? final : 0;
    } else if (ime->initial) {
      if ((joined = combine(ime, KIND_FINAL, InitialAsFinal[ime->initial], final)) != 0)
        ime->initial = 0;
    } else {
      ime->initial = (uint8_t)n;
      return TAKEN;
    }
    if (!joined) return REFUSED;
    ime->final = (uint8_t)joined;
    return TAKEN;
  }
  if (kind == KIND_INITIAL) {
    if (ime->vowel || ime->final) return REFUSED;
    if (ime->initial) {
      /* Two initials: a double, or two that make a compound final, kept as
       * the first with that final (as a 2-set consonant pair stays one). */
      if ((joined = combine(ime, KIND_INITIAL, ime->initial, n)) != 0) {
        ime->initial = (uint8_t)joined;
        return TAKEN;
      }
      if (!(ime->final =
                (uint8_t)combine(ime, KIND_FINAL, InitialAsFinal[ime->initial], InitialAsFinal[n])))
        return REFUSED;
      return TAKEN;
    }
    ime->initial = (uint8_t)n;
    return TAKEN;
  }
  if (ime->final && !(n = combine(ime, KIND_FINAL, ime->final, n))) return REFUSED;
  ime->final = (uint8_t)n;
  return TAKEN;
}

/* Remembers a jamo put into the syllable (a syllable holds at most six). */
static void push(HanIme* ime, int jamo) {
  if (ime->count < sizeof ime->keys) ime->keys[ime->count++] = (uint8_t)jamo;
}

/* Types the remembered jamo again into an empty syllable. */
static void retype(HanIme* ime) {
  int i;
  ime->initial = ime->vowel = ime->final = 0;
  for (i = 0; i < ime->count; ++i) put(ime, ime->keys[i]);
}

int han_ime_preedit(const HanIme* ime, uint32_t text[HAN_IME_PREEDIT_MAX]) {
  int initial = ime->initial, vowel = ime->vowel, final = ime->final;
  if (initial && vowel) {
    text[0] = 0xAC00u + (uint32_t)(((initial - 1) * 21 + vowel - 1) * 28 + final);
    return 1;
  }
  if (!initial + !vowel + !final == 2) { /* one jamo alone */
    text[0] = initial ? 0x3131u + InitialCompat[initial]
              : vowel ? 0x314Eu + (uint32_t)vowel
                      : 0x3131u + FinalCompat[final];
    return 1;
  }
  if (!final) return 0;
  /* A final with an initial or a vowel but not both: conjoining jamo, with the
   * filler in the missing place. */
  text[0] = initial ? 0x10FFu + (uint32_t)initial : 0x115Fu;
  text[1] = 0x1160u + (uint32_t)vowel;
  text[2] = 0x11A7u + (uint32_t) final;
  return 3;
}

int han_ime_flush(HanIme* ime, uint32_t text[HAN_IME_PREEDIT_MAX]) {
  int n = han_ime_preedit(ime, text);
  ime->count = ime->initial = ime->vowel = ime->final = 0;
  return n;
}

int han_ime_key(HanIme* ime, int key, uint32_t commit[HAN_IME_COMMIT_MAX]) {
  unsigned typed;
  int jamo, n = 0, done;
  if (key < 0x20 || key > 0x7E) return han_ime_flush(ime, commit);
  typed = ime->layout->keys[key - 0x20];
  jamo = (int)(typed & ~JAMO_KEY);
  if (!(typed & JAMO_KEY) || (jamo & NUMBER_MASK) == 0 ||
      (jamo & NUMBER_MASK) > JamoCount[jamo >> KIND_SHIFT]) {
    /* A character, or what no jamo is (a layout of the caller's may hold
     * anything): the key types it, or itself. */
    n = han_ime_flush(ime, commit);
    commit[n++] = typed >= 0x20 && typed < 0x7F                         ? typed
                  : typed && typed < sizeof Symbols / sizeof Symbols[0] ? Symbols[typed]
                                                                        : (uint32_t)key;
    return n;
  }
  done = put(ime, jamo);
  if (done == SPLIT) {
    /* The final's last part begins the next syllable, with the vowel. */
    int moved = ime->keys[--ime->count];
    retype(ime);
    n = han_ime_flush(ime, commit);
    put(ime, moved);
    push(ime, moved);
    put(ime, jamo);
  } else if (done == REFUSED) {
    n = han_ime_flush(ime, commit);
    put(ime, jamo);
  }
  push(ime, jamo);
  return n;
}

int han_ime_backspace(HanIme* ime) {
  if (!ime->count) return 0;
  --ime->count;
  retype(ime);
  return 1;
}
