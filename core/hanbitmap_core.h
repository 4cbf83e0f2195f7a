/* The embedded core: Hangul and English text drawn straight into raw pixel
 * buffers, with the fonts read in their file layouts from read-only memory.
 *
 * For microcontrollers and other small targets. The core uses no heap, no C
 * library call and no writable static data (its few tables are constants);
 * every call works only on what it is given, so any thread may call it at any
 * time. The fonts stay as stored: a Hangul font in the 8x4x4 jamo layout
 * ("Han.Fnt", 11,008 bytes) composes all 11,172 syllables at draw time, and an
 * English font ("Eng.Fnt", 1,536 bytes) gives the ASCII characters 32..127.
 * Both may sit in flash.
 *
 * Glossary
 *   code point   a Unicode character. The fonts have glyphs for the Hangul
 *                syllables U+AC00..U+D7A3, the compatibility jamo
 *                U+3131..U+3163 (drawn alone) and ASCII 32..127.
 *   glyph        16 rows (the font's `rows`) of 2 bytes, top row first, the
 *                leftmost pixel in bit 7 of the first byte of a row; a 1 bit
 *                is ink. A syllable or jamo is 16 pixels wide, an ASCII
 *                character 8 (its second byte of each row is 0), a pack's
 *                glyph as wide as the pack says.
 *   pen          the top-left corner of the next glyph. A syllable or jamo
 *                moves it 16 pixels right, an ASCII character 8, a pack's
 *                glyph its width; a line feed back to the x of the call and
 *                a line (16 rows, or the font's `rows`) down.
 *   surface      a caller's pixel buffer: `height` rows of `stride` bytes (for
 *                HAN_MONO_VLSB, `height` / 8 pages rounded up, of `stride`
 *                bytes). Pixels outside it are never touched.
 */
#ifndef HANBITMAP_CORE_H
#define HANBITMAP_CORE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads `size` bytes (at most 32: one glyph) at `offset` of a font file kept
 * where the CPU cannot address it (an AVR's program memory, SPI flash ...)
 * into `out`. `source` is the font's han_source or eng_source. Returns
 * non-zero when it read them; on 0 the pen still moves as it would over the
 * glyph, so that text measures as it draws, and a syllable's cell shows the
 * placeholder while a letter's stays empty. Called from within the drawing: it
 * must not draw itself. */
typedef int (*HanCoreRead)(const void* source, uint32_t offset, uint8_t* out, uint32_t size);

/* The fonts, as stored in their files. Old initialisers of the first two
 * fields stay valid: every field after them may be left 0.
 *
 *   han, eng    the Hangul font (8x4x4 layout: 11,008 bytes for 16 rows, 8,256
 *               for 12) and the English font (ASCII 32..127: 1,536 bytes for
 *               16 rows, 1,152 for 12), in memory the CPU reads. Either may be
 *               NULL: its characters then have no glyph, unless `read` and the
 *               matching source are given.
 *   pack        a glyph pack that han_core_pack_check accepted, or NULL: the
 *               code points other than syllables and ASCII draw from it (the
 *               compatibility jamo too, when it has them), and U+FFFD's glyph
 *               from it is the placeholder. A pack whose height is not the
 *               fonts' is not used.
 *   rows        the fonts' cell height: 0 or 16 for the 16-pixel fonts, 12 for
 *               the 12-pixel face (any height of 1..16 rows works alike, with
 *               glyphs of `rows` rows of 2 bytes and 1 byte). Lines are `rows`
 *               apart. With any other value nothing is drawn.
 *   read, han_source, eng_source
 *               where `han` (or `eng`) is NULL, and `read` and `han_source` (or
 *               `eng_source`) are not, the glyphs are read through `read`, one
 *               glyph of at most 32 bytes a call, onto the stack. */
typedef struct HanCoreFont {
  const uint8_t* han;
  const uint8_t* eng;
  const uint8_t* pack; /* a checked pack or NULL */
  int rows;
  HanCoreRead read;
  const void* han_source;
  const void* eng_source;
} HanCoreFont;

/* How the pixels of a surface are stored. Colours are given as 0xRRGGBB and
 * reduced to each format: the mono formats set the bit for a non-zero colour,
 * HAN_GS8 takes the low byte, the 16-bit formats keep red 5, green 6 and blue
 * 5 bits, and the 32-bit formats write A as 0xFF. */
typedef enum HanPixelFormat {
  HAN_MONO_HLSB, /* 1 bit, rows of bytes, leftmost pixel in bit 7 */
  HAN_MONO_VLSB, /* 1 bit, pages of 8 rows, one byte a column, top pixel in bit 0 (SSD1306) */
  HAN_GS8,       /* 8 bits a pixel, grey or palette index */
  HAN_RGB565,    /* 16 bits, little-endian */
  HAN_RGB565_BE, /* 16 bits, big-endian, as many SPI displays take it */
  HAN_RGB888,    /* 3 bytes R, G, B */
  HAN_BGRA8888,  /* 4 bytes B, G, R, A (SDL's and most framebuffers' 32-bit layout) */
  HAN_RGBA8888   /* 4 bytes R, G, B, A */
} HanPixelFormat;

/* A caller's pixel buffer. `stride` is the bytes from one row (for
 * HAN_MONO_VLSB, one page of 8 rows) to the next; it must be at least the
 * bytes of one row of `width` pixels, or nothing is drawn. */
typedef struct HanSurface {
  uint8_t* pixels;
  int width, height, stride;
  HanPixelFormat format;
} HanSurface;

/* Composes the glyph of one code point.
 *
 * Syllables are put together from their jamo as the 8x4x4 layout says, each
 * jamo in the variant set its neighbours choose; a compatibility jamo is drawn
 * alone (or taken from the pack when it has it); other code points come from
 * the pack. `glyph` receives the font's `rows` rows of 2 bytes (see the
 * glossary), the rest of it untouched; when there is no glyph it is left
 * untouched. This is the code point's own glyph: no placeholder.
 *
 * Returns the glyph's width: 16 for a syllable or jamo, 8 for ASCII 32..127, a
 * pack glyph's width, 0 when the fonts have no glyph (controls, other code
 * points, a NULL font, a read that failed). */
int han_core_glyph(const HanCoreFont* font, uint32_t codepoint, uint8_t glyph[32]);

/* Draws UTF-8 text with its pen starting at (x, y), the glyph's top-left pixel.
 *
 * Glyphs are clipped to the surface. `ink` and `background` are 0xRRGGBB (for
 * HAN_GS8 the low byte; for the mono formats non-zero sets the bit). With
 * `opaque` non-zero every pixel of a glyph's cell is drawn, ink or background;
 * with 0 only the ink. Controls follow han_core_control: a line feed, or "\r\n",
 * moves the pen to `x` and 16 rows down; \r alone, \t and the other controls
 * below 32 draw a blank 8-pixel cell (the English font's space); a byte-order
 * mark at the very start draws nothing. Code points without a glyph, and each
 * malformed UTF-8 sequence (as han_core_utf8_next reads it), draw the English
 * font's '?'. A NULL font, surface or text draws nothing.
 *
 * Returns the pen's x after the last line: `x` plus the width of the text after
 * its last line feed. */
int han_core_draw_utf8(const HanCoreFont* font, const HanSurface* surface, int x, int y,
                       const char* utf8, uint32_t ink, uint32_t background, int opaque);

/* A rectangle of pixels: `width` x `height` from (x, y), the top-left. */
typedef struct HanCoreRect {
  int x, y, width, height;
} HanCoreRect;

/* Flags of han_core_draw_utf8_ex, ORed together. */
enum HanCoreDrawFlags {
  HAN_CORE_OPAQUE = 1,  /* every pixel of each glyph's cell, ink or background */
  HAN_CORE_SCALE_2X = 2 /* each pixel of a glyph as 2 x 2: cells, advances and lines double */
};

/* Draws as han_core_draw_utf8 does, with `flags` (HAN_CORE_OPAQUE,
 * HAN_CORE_SCALE_2X), and tells which pixels it touched.
 *
 * Lines are the font's `rows` (times the scale) apart. When `touched` is not
 * NULL it receives the smallest rectangle, inside the surface, that holds
 * every pixel the call may have written (the drawn glyphs' cells, clipped), so
 * that a display driver can send just that; with nothing drawn its width and
 * height are 0 (and x, y the call's).
 *
 * Returns the pen's x after the last line. */
int han_core_draw_utf8_ex(const HanCoreFont* font, const HanSurface* surface, int x, int y,
                          const char* utf8, uint32_t ink, uint32_t background, unsigned flags,
                          HanCoreRect* touched);

/* Measures UTF-8 text as han_core_draw_utf8 draws it with the 16-pixel fonts
 * and no pack, whatever the font: a syllable or compatibility jamo 16 pixels,
 * every other character 8.
 *
 * Returns the width in pixels of the widest line of the text (0 for NULL). */
int han_core_text_width(const char* utf8);

/* Measures UTF-8 text as han_core_draw_utf8 draws it with `font`: a pack's
 * glyphs at their own widths (see han_core_advance). Needed when the font has
 * a pack; the same as han_core_text_width otherwise. At 2x, twice this.
 *
 * Returns the width in pixels of the widest line (0 for a NULL text or font,
 * or a font that draws nothing). Its height is the font's rows a line. */
int han_core_text_width_font(const HanCoreFont* font, const char* utf8);

/* The pen's advance over one code point drawn with `font` (a `const
 * HanCoreFont*`, so that it serves han_core_wrap as its `width_of`, with the
 * font as `context`): 16 for a syllable or compatibility jamo, 8 for ASCII, a
 * pack glyph's own width, else the placeholder's (U+FFFD's in the pack, or 8).
 * Controls are the caller's: a line feed gives 0 here and every other one is a
 * blank cell of 8. Returns 0 for a NULL font. */
int han_core_advance(const void* font, uint32_t codepoint);

/* ------------------------------------------------------------------------ */
/* Glyph packs (han_pack.c)                                                  */
/* ------------------------------------------------------------------------ */
/* A glyph pack is a read-only file of glyphs for any set of code points
 * (symbols, Hanja, compatibility jamo, all of Plane 0 ...), sorted by code
 * point and used in place: mapped, in memory or in flash. Each glyph is
 * `height` rows, 8 or 16 pixels wide; a row of a glyph 8 wide is 1 byte, of one
 * 16 wide 2 bytes, the leftmost pixel in bit 7 of its first byte, 1 = ink. The
 * layout is in the README ("Glyph packs"); integers are little-endian and no
 * alignment is assumed. */

/* Checks a pack once: the header (magic "HBGP", version 1, a height of 1..16
 * rows, reserved fields 0), the index (inside `size`, code points at most
 * U+10FFFF and strictly ascending, widths 8 or 16) and every glyph's rows
 * (after the index and inside `size`). Never reads outside `size` bytes.
 *
 * Returns the pack's glyph count, 0 when it is malformed, truncated, empty or
 * NULL. Only a pack this accepted may be given to the two calls below. */
uint32_t han_core_pack_check(const uint8_t* data, uint32_t size);

/* Finds a code point in a checked pack (a binary search, no heap).
 *
 * Returns the glyph's width in pixels (8 or 16) and points `*rows` (when
 * `rows` is not NULL) at its `han_core_pack_height` rows; returns 0 and leaves
 * `*rows` untouched when the pack has no glyph for it or `data` is NULL. */
int han_core_pack_glyph(const uint8_t* data, uint32_t codepoint, const uint8_t** rows);

/* Returns a checked pack's glyph height in rows (0 for NULL). */
int han_core_pack_height(const uint8_t* data);

/* ------------------------------------------------------------------------ */
/* Word wrap (han_wrap.c)                                                    */
/* ------------------------------------------------------------------------ */

/* Where lines may break. Both modes break at spaces, where a line feed stands,
 * and never before closing punctuation (. , ! ? ) ] } ” ’ 」 』 〉 》 … · and
 * the like) or after opening punctuation (( [ { “ ‘ 「 『 〈 《 and the like).
 * HAN_WRAP_WORDS breaks inside a word only when the word alone is wider than
 * the line, as Korean text breaks between words; HAN_WRAP_CHARS breaks between
 * any two characters. */
typedef enum HanWrapMode { HAN_WRAP_WORDS, HAN_WRAP_CHARS } HanWrapMode;

/* The advance in pixels of one code point, as the text will be drawn.
 * `context` is what han_core_wrap was given. */
typedef int (*HanWidthFunction)(const void* context, uint32_t codepoint);

/* One line that han_core_wrap laid out, in bytes from where it started. */
typedef struct HanLine {
  uint32_t length; /* the line's text: its first `length` bytes (the spaces it
                      broke at and a line feed left out) */
  uint32_t next;   /* where the next line starts */
  int width;       /* the line's width in pixels, spaces at its end left out */
} HanLine;

/* Lays out the first line of UTF-8 text in `width_px` pixels.
 *
 * The line takes as much of the text as fits, breaking as `mode` allows
 * (HAN_WRAP_WORDS or HAN_WRAP_CHARS); a character that fits exactly fits. It
 * is never wider than `width_px`, except that each line takes at least one
 * character so that the text always advances: a single glyph wider than the
 * line stands alone on it. When no break the mode allows fits, the line
 * breaks between characters, keeping the punctuation rule where it can.
 * Spaces where a line breaks belong to neither line; spaces at the start of
 * the text or after a line feed are kept. A line feed or "\r\n" ends a line.
 * The text is read as han_core_utf8_next reads it, and `width_of` gives each
 * code point's advance (NULL: the core's own, 16 pixels for a syllable or
 * jamo, 8 for everything else: other characters, a malformed sequence, the
 * controls han_core_control draws as blank cells). A byte-order mark is a
 * character here: a caller that skips one at the text's start drops it first.
 *
 * Fills *line and returns 1 when another line follows (it starts at
 * utf8 + line->next, and may be empty after a line feed), 0 when this was the
 * last. A NULL text is an empty one; a NULL `line` returns 0. Heap-free and
 * reentrant:
 *
 *     const char* p = text;  HanLine line;  int more;
 *     do { more = han_core_wrap(p, 256, HAN_WRAP_WORDS, 0, 0, &line);
 *          ... the line is p[0 .. line.length) ...
 *          p += line.next; } while (more);
 */
int han_core_wrap(const char* utf8, int width_px, HanWrapMode mode, HanWidthFunction width_of,
                  const void* context, HanLine* line);

/* ------------------------------------------------------------------------ */
/* The nibble table (han_nibbles.c)                                          */
/* ------------------------------------------------------------------------ */

/* Fills `pixels` so that pixels[n] are the four pixels of the four bits `n`,
 * bit 3 the leftmost: `set` where a bit is 1, `clear` where it is 0. Loops
 * that draw a row four pixels at a time copy pixels[n] whole. */
void han_core_nibble_pixels(uint32_t set, uint32_t clear, uint32_t pixels[16][4]);

/* ------------------------------------------------------------------------ */
/* Line layout (han_layout.c)                                                */
/* ------------------------------------------------------------------------ */

/* Returns the pixel column at which a line `line_px` wide starts when centred
 * in `area_px`: half the room left (rounded down), 0 when the line is as wide
 * as the area or wider. */
int han_core_centre(int line_px, int area_px);

/* Where a line stands in the width it is given. */
typedef enum HanAlign { HAN_ALIGN_LEFT, HAN_ALIGN_CENTRE, HAN_ALIGN_RIGHT } HanAlign;

/* Returns the pixel column at which a line `line_px` wide starts in `area_px`
 * by `align`: 0 for HAN_ALIGN_LEFT, han_core_centre's for HAN_ALIGN_CENTRE,
 * the room left for HAN_ALIGN_RIGHT. A line as wide as the area or wider
 * starts at 0 whatever the alignment, and runs past the area's end; any other
 * `align` is left. The one rule of the library, the page, the JavaScript
 * module and the command-line tools. */
int han_core_line_x(int line_px, int area_px, HanAlign align);

/* One line of a centred paragraph, in bytes from where it was laid out. */
typedef struct HanParagraphLine {
  uint32_t start;  /* the line's text, blanks trimmed, begins here */
  uint32_t length; /* and is this long: 0 for a line of blanks, which keeps its row */
  uint32_t next;   /* where the next line is laid out from */
  int x;           /* the pixel column of its text, centred on the width */
} HanParagraphLine;

/* Lays out the next line of a centred paragraph `width_px` pixels wide.
 *
 * `cells` is a zero-terminated text of cells 8 pixels wide: a byte with bit 7
 * clear is one cell, one with it set begins a character of two (itself and the
 * byte after it; before the terminator, it is drawn alone as the last). A
 * line holds width_px / 8 - 3 cells less one, and is finished after the
 * character that finds it holding that many or more, so it may run two cells
 * past that count; a text that ends, or whose next character would begin at
 * byte `limit` or later, finishes it too. Blanks (' ') are trimmed from both
 * ends and the rest centred with han_core_centre on 8 pixels a byte.
 *
 * Fills *line and returns 1 when a line was laid out (the next starts at
 * cells + line->next), 0 when none is left, for a NULL text, or for a width
 * under 32 pixels, which holds no cell. Heap-free and reentrant. */
int han_core_paragraph_line(const char* cells, uint32_t limit, int width_px,
                            HanParagraphLine* line);

/* ------------------------------------------------------------------------ */
/* The rule book                                                             */
/* ------------------------------------------------------------------------ */
/* What every part of the system needs to know about a character, written
 * once here: its jamo and their glyph numbers, the variant sets the 8x4x4
 * layout gives them, where their glyphs lie in a Hangul font file, the strict
 * reading of UTF-8 and what a control character draws. The drawing above uses
 * exactly these rules. */

/* Glyph numbers of a character's jamo in the 8x4x4 font, each counted from 1
 * in its group: initial 1..19 (ㄱ ㄲ ㄴ ... ㅎ), vowel 1..21 (ㅏ ㅐ ... ㅣ),
 * final 1..27 (ㄱ ㄲ ㄳ ... ㅎ); 0 where the character has none. */
typedef struct HanCoreJamo {
  uint8_t initial, vowel, final;
} HanCoreJamo;

/* The jamo of a Hangul syllable U+AC00..U+D7A3 or of a compatibility jamo
 * U+3131..U+3163 (a consonant takes its initial glyph where it can begin a
 * syllable, else its final glyph, as the conversion to Johab chooses).
 *
 * Returns 1 and fills `jamo`, or 0 for every other code point (`jamo` is then
 * all 0). */
int han_core_jamo_of_codepoint(uint32_t codepoint, HanCoreJamo* jamo);

/* The jamo of a Johab code's three fields (bits 14..10 initial, 9..5 vowel,
 * 4..0 final), as the composer reads them: bit 15 is not examined, and a fill
 * or unassigned field gives 0.
 *
 * Returns 1 when at least one jamo is there, 0 when none is (or the code is
 * above 0xFFFF); `jamo` is filled either way. */
int han_core_jamo_of_johab(uint32_t johab, HanCoreJamo* jamo);

/* The variant set each jamo takes from its neighbours, the 8x4x4 rules:
 * sets[0] the initial's 0..7 (by the vowel, and whether a final follows),
 * sets[1] the vowel's 0..3 (by the initial, and whether a final follows),
 * sets[2] the final's 0..3 (by the vowel). The set of an absent jamo is 0. */
void han_core_jamo_sets(const HanCoreJamo* jamo, uint8_t sets[3]);

/* The jamo groups of a Hangul font file, in their order in it. */
enum HanCoreJamoGroup { HAN_CORE_INITIAL = 0, HAN_CORE_VOWEL = 1, HAN_CORE_FINAL = 2 };

/* han_core_jamo_offset's answer for a group, set or glyph number out of range. */
#define HAN_CORE_NO_OFFSET 0xFFFFFFFFu

/* The byte offset in a Hangul font file (16 rows of 2 bytes a glyph: the
 * initials' 8 sets of 19, the vowels' 4 of 21, the finals' 4 of 27, set after
 * set, glyph number 1 first) of glyph number `glyph` (1 and up) of variant set
 * `set` in `group`. Its 32 bytes start there. A font of 12 rows has the same
 * order at 24 bytes a glyph: three quarters of this offset.
 *
 * Returns HAN_CORE_NO_OFFSET for a group, set or glyph out of range. */
uint32_t han_core_jamo_offset(int group, int set, int glyph);

/* Reads one character of strict UTF-8 from the `n` bytes at `s`.
 *
 * Overlong forms, surrogates, values past U+10FFFF, stray continuation bytes
 * and sequences cut short are malformed: each gives U+FFFD and takes the
 * longest start of a well-formed sequence that breaks off (at least one byte),
 * so that reading resumes at the byte that broke it. A 0 byte is U+0000.
 *
 * Returns the bytes taken (1..4) and sets *codepoint (when not NULL), or 0
 * when `n` is 0 or `s` is NULL. */
int han_core_utf8_next(const char* s, size_t n, uint32_t* codepoint);

/* Writes `codepoint` as UTF-8 into `out`, which has room for 4 bytes: the
 * inverse of han_core_utf8_next for every character it reads well-formed.
 *
 * Returns the bytes written (1..4), or 0, writing nothing, for a surrogate, a
 * value past U+10FFFF or a NULL `out`. */
int han_core_utf8_put(uint32_t codepoint, char* out);

/* What a character draws, for the rule below. */
enum HanCoreControl {
  HAN_CORE_CHARACTER = 0,      /* an ordinary character: its glyph, or the placeholder */
  HAN_CORE_LINE_BREAK = 1,     /* \n: the pen goes to the start of the next line */
  HAN_CORE_RETURN = 2,         /* \r: with a \n right after it the pair is one line break;
                                  alone a blank cell */
  HAN_CORE_BLANK = 3,          /* \t and every other control below 32: a blank 8-pixel cell */
  HAN_CORE_BYTE_ORDER_MARK = 4 /* U+FEFF: nothing at the very start of a text; anywhere
                                  else an ordinary character */
};

/* The control rule that the core, the library and the page all draw by: what
 * `codepoint` draws (an enum HanCoreControl). The caller's loop applies the two
 * rules that need a neighbour: "\r\n" is one line break, and a byte-order mark
 * is skipped only as the first character of a text. */
int han_core_control(uint32_t codepoint);

#ifdef __cplusplus
}
#endif

#endif /* HANBITMAP_CORE_H */
