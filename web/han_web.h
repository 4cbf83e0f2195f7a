/* The calls that han.wasm exports to the playground page. The page writes the fonts
 * and the text into the module's memory at the addresses these calls return, draws
 * with han_web_render and reads the pixels back from that memory. Addresses are byte
 * offsets into the module's memory; 0 means "none". */
#ifndef HAN_WEB_H
#define HAN_WEB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  HAN_WEB_MAX_SCALE = 8,     /* the largest enlargement the page offers */
  HAN_WEB_MIN_CENTRE = 32,   /* the narrowest centring width, as hantext --width */
  HAN_WEB_MAX_CENTRE = 8192, /* the widest */
  HAN_WEB_INSPECT_SIZE = 136 /* bytes han_web_inspect writes */
};

/* Where the page writes Han.Fnt, 11,008 bytes in its file layout.
 * Returns the address of the module's Hangul font. */
uint8_t* han_web_han_font(void);

/* Where the page writes Eng.Fnt, 1,536 bytes in its file layout.
 * Returns the address of the module's English font. */
uint8_t* han_web_eng_font(void);

/* Makes room for a glyph pack of `size` bytes (the page's Plane0.Pack), which the
 * page writes there and then hands over with han_web_pack_ready. Forgets the text
 * and the last picture (write the text again). Returns the pack's address, or 0
 * when memory cannot grow or `size` is negative. */
uint8_t* han_web_pack_buffer(int size);

/* Checks the `size` bytes written at han_web_pack_buffer's address and, when they
 * are a glyph pack, draws from it from now on: every character but ASCII and the
 * syllables that it holds, a modern compatibility jamo it lacks composed, every other
 * character it lacks as its U+FFFD glyph, as hantext draws with its packs. Returns
 * the pack's glyph count, 0 (and no pack) when malformed. */
uint32_t han_web_pack_ready(int size);

/* Makes room for a UTF-8 text of `length` bytes and its terminating zero, which the
 * page writes there before it calls han_web_render. Forgets the last picture.
 * Returns the text's address, or 0 when memory cannot grow or `length` is negative. */
char* han_web_text_buffer(int length);

/* Rewrites the text written at han_web_text_buffer's address, in place, as the
 * library draws UTF-8 by the core's control rule (han_core_control): a CR LF
 * becomes one line feed and every other control character a blank, and a
 * byte-order mark at the very start goes; with `centred` every control character,
 * a line feed too, is one blank (a CR LF two), as the library's centred paragraph
 * lays them out. The JavaScript module calls it with `centred` 0 before it draws or
 * measures (han_web_render's wrapping takes a line feed as a line break).
 * Returns the text's new length in bytes, or -1 when no text was given. */
int han_web_drawable_text(int centred);

/* Draws the text through the core into RGBA bytes, each pixel enlarged to scale x
 * scale. With `centreWidth` 0 the picture is as wide as the text's widest line and 16
 * rows a line, each line (a line feed ends one) drawn from column 0. With a
 * `centreWidth` of HAN_WEB_MIN_CENTRE to HAN_WEB_MAX_CENTRE the picture is that wide
 * and 16 rows a line: the text is wrapped to the width by the core's line-break rule
 * (han_core_wrap between words, as hantext --width --centre wraps it; a line feed ends
 * a line too, spaces where a line breaks are dropped) and each line is centred on the
 * width by han_core_centre. `ink` and `background` are 0xRRGGBB; with `opaque` 0 the
 * background is transparent (all four bytes 0).
 * Returns the pixels' address (han_web_picture_width x han_web_picture_height x 4
 * bytes), or 0 when no text was given, `scale` or `centreWidth` is out of its range,
 * a side would pass 32,767 pixels or memory cannot grow. */
uint8_t* han_web_render(uint32_t ink, uint32_t background, int opaque, int scale, int centreWidth);

/* Returns the last picture's width in pixels, scale included; 0 when none. */
int han_web_picture_width(void);

/* Returns the last picture's height in pixels, scale included; 0 when none. */
int han_web_picture_height(void);

/* The character under pixel (x, y) of the last picture (scaled coordinates).
 * Returns its code point, or 0 when the pixel lies past its line or the picture. */
uint32_t han_web_char_at(int x, int y);

/* The core's glyph of a code point: 16 rows of 2 bytes, leftmost pixel in bit 7.
 * Returns the address of those 32 bytes, or 0 when the fonts have no glyph for it. */
uint8_t* han_web_glyph(uint32_t codepoint);

/* One jamo glyph of Han.Fnt as stored: `group` 0 initials (sets 0..7, numbers 1..19),
 * 1 vowels (sets 0..3, numbers 1..21), 2 finals (sets 0..3, numbers 1..27).
 * Returns the address of its 32 bytes, or 0 when a value is out of its range. */
uint8_t* han_web_jamo(int group, int set, int number);

/* How a syllable U+AC00..U+D7A3 is composed: bytes 0..2 its initial, vowel and final
 * glyph numbers (final 0: none), bytes 3..5 the set each is taken from, then four
 * 32-byte glyphs from byte 8 on: the initial, the vowel, the final (blank when none)
 * and the core's glyph of the syllable, the OR of the three.
 * Returns the address of those HAN_WEB_INSPECT_SIZE bytes, or 0 for any other code. */
uint8_t* han_web_inspect(uint32_t codepoint);

/* Typing with the 2-set layout through the core's input automaton (one typing
 * session for the page). The calls that give text write its code points at
 * han_web_ime_text's address (HAN_IME_COMMIT_MAX of room) and return how many. */
uint32_t* han_web_ime_text(void);
/* Types one key (its ASCII character, Shift included): the text committed. */
int han_web_ime_key(int key);
/* Undoes the last jamo of the syllable being composed: 1, or 0 when none was. */
int han_web_ime_backspace(void);
/* The syllable being composed. */
int han_web_ime_preedit(void);
/* Commits the syllable being composed: it, and then nothing is composed. */
int han_web_ime_flush(void);

#ifdef __cplusplus
}
#endif

#endif
