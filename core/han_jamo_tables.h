/* The tables that turn a Johab code into glyph numbers and variant sets: the
 * 8x4x4 rules in one place. Plain C, so that the embedded core can use them as
 * well as the C++ composer and the font maker in tools/, which must all agree.
 * Only constant data: in C each file that includes it gets its own read-only
 * copy, which the linker drops where it goes unused. */
#ifndef HAN_JAMO_TABLES_H
#define HAN_JAMO_TABLES_H

#include <stdint.h>

#if defined(__cplusplus) && __cplusplus >= 201703L
#define HAN_JAMO_TABLE inline constexpr
#elif defined(__cplusplus)
#define HAN_JAMO_TABLE static constexpr
#else
#define HAN_JAMO_TABLE static const
#endif

// Field value of the initial consonant (bits 14..10) to glyph number 0..19.
HAN_JAMO_TABLE uint8_t InitialIndexTable[32] = {
    // clang-format off
    0, 0,                                                               // 0, 1 (fill)
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,  // ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                    // 21..31 unassigned
    // clang-format on
};

// Field value of the vowel (bits 9..5) to glyph number 0..21.
HAN_JAMO_TABLE uint8_t VowelIndexTable[32] = {
    0,  0,  0,               // 0, 1, 2 (fill)
    1,  2,  3,  4,  5,       // ㅏ ㅐ ㅑ ㅒ ㅓ
    0,  0,                   // 8, 9
    6,  7,  8,  9,  10, 11,  // ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ
    0,  0,                   // 16, 17
    12, 13, 14, 15, 16, 17,  // ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ
    0,  0,                   // 24, 25
    18, 19, 20, 21,          // ㅠ ㅡ ㅢ ㅣ
    0,  0,                   // 30, 31
};

// Field value of the final consonant (bits 4..0) to glyph number 0..27.
HAN_JAMO_TABLE uint8_t FinalIndexTable[32] = {
    0,  0,  // 0, 1 (fill)
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
    12, 13, 14, 15, 16,  // ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ
    0,                   // 18
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,  // ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ
    0,  0,                                       // 30, 31
};

// Variant sets, five rows one after the other.
//   A (0..21)   initial-consonant set 0..7 by vowel glyph number, no final
//   B (22..43)  initial-consonant set 0..7 by vowel glyph number, with a final
//   C (44..63)  vowel set 0..3 by initial glyph number, no final
//   D (64..83)  vowel set 0..3 by initial glyph number, with a final
//   E (84..105) final-consonant set 0..3 by vowel glyph number
HAN_JAMO_TABLE int JAMO_ROW_A = 0;
HAN_JAMO_TABLE int JAMO_ROW_B = 22;
HAN_JAMO_TABLE int JAMO_ROW_C = 44;
HAN_JAMO_TABLE int JAMO_ROW_D = 64;
HAN_JAMO_TABLE int JAMO_ROW_E = 84;
HAN_JAMO_TABLE uint8_t JamoSetTable[106] = {
    // clang-format off
    // A: v = 0 none, ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0,
    // B: the same vowels, with a final
    0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5,
    // C: c = 0 none, ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
    0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0,
    // D: the same initials, with a final
    0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3,
    // E: by vowel, as row A
    0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1,
    // clang-format on
};

#undef HAN_JAMO_TABLE

#endif /* HAN_JAMO_TABLES_H */
