// The Hangul text engine: up to ten fonts in memory, syllables composed at draw
// time from their Johab codes, the drawing settings, and conversion between
// KS C 5601, Johab and UTF-8.
//
// Glossary
//   Johab        the 16-bit combination code: bit 15 set, then three 5-bit fields
//                for the initial consonant (bits 14..10), the vowel (9..5) and the
//                final consonant (4..0). The composer understands only Johab.
//   KS C 5601    the 8-bit EUC-KR form of the Korean standard code: both bytes of
//                a syllable or symbol have bit 7 set. CP949 texts are this form.
//   lead, trail  the two bytes of a character. A trail byte of 0 marks a
//                single-byte character whose code is the lead byte; in a string,
//                a byte with bit 7 set is a lead byte and the next its trail byte.
//   text cell    8 pixels wide, 16 high; column c, row r starts at (8c, 16r). A
//                single-byte character takes one cell, a double-byte one two.
//   slot         one of the ten places of FontBank (0..9), each holding one
//                Hangul font and one English font.
//   variant set  the 8x4x4 layout draws each jamo in one of several shapes (8
//                sets of initials, 4 of vowels, 4 of finals) chosen by its
//                neighbours in the syllable.
//   glyph canvas a 32x16 one-bit image into which one character is composed
//                before it is drawn; bit 0 shows the background, bit 1 the ink.
#pragma once

#include <cstdint>
#include <string>

#include "hangul/jamo_tables.h"
#include "image/image.h"

class TImage;

// ---------------------------------------------------------------------------
// Font bank and start-up (font_bank.cpp)
// ---------------------------------------------------------------------------

constexpr int FONT_SLOT_COUNT = 10;
constexpr int FONT_SLOT_SIZE = 128512;
constexpr int HAN_FONT_FILE_SIZE = 11008;  // 8x19 + 4x21 + 4x27 glyphs of 32 bytes
constexpr int ENG_FONT_FILE_SIZE = 1536;   // 96 glyphs of 16 bytes, codes 32..127
constexpr int CODE_TABLE_SIZE = 131072;

// One font in pre-expanded form: every glyph as a 64-byte one-bit block (16 rows
// of 4 bytes, the drawing canvases' own layout) and as a byte plane.
//   offset      0  Hangul initials, one-bit: 8 sets x 19 glyphs, set stride 1216
//   offset   9728  Hangul vowels,   one-bit: 4 sets x 21 glyphs, set stride 1344
//   offset  15104  Hangul finals,   one-bit: 4 sets x 27 glyphs, set stride 1728
//   offset  22016  the same three groups as byte planes (256 bytes a glyph)
//   offset 110080  English, one-bit: 96 glyphs of 64 bytes (codes 32..127)
//   offset 116224  English, byte plane: 96 glyphs of 128 bytes
struct FontSlot {
  std::uint8_t bytes[FONT_SLOT_SIZE];
};

// Opens the library: loads `hanFontFile` and `engFontFile` into font slot `slot`
// (0..9) and, on the first successful call, reads "Code.Dat" from the current
// directory into CodeTable and makes the two glyph canvases. Call it once for each
// font; later calls only load fonts. `reserved` is not read. Returns 1, or 0 after
// showing a message (caption "오류"): slot out of range, a font file that does not
// open, or "Code.Dat" that does not open. A font file shorter than its format
// leaves the missing glyph rows blank; bytes past its format are ignored.
int OpenHan(const char* hanFontFile, const char* engFontFile, const char* reserved,
            std::uint16_t slot);

// Releases the two glyph canvases. Fonts, CodeTable and the settings are kept, and
// a later OpenHan makes the canvases again.
void CloseHan();

// Replace the Hangul part (bytes 0..110079) or the English part (110080..128511)
// of slot `slot` from a font file. Return 1 when the file opened, else 0 with the
// slot untouched. Called by OpenHan, which checks the slot first.
int LoadHanFont(const char* fileName, int slot);
int LoadEngFont(const char* fileName, int slot);

// ---------------------------------------------------------------------------
// Syllable composition (compose.cpp)
// ---------------------------------------------------------------------------

// Composes one character from slot CurrentFontSlot into the pixels of
// `targetImage`, cleared first. `character` points to its lead and trail byte. A
// trail byte of 0 takes the English glyph of the lead byte (codes outside 32..127
// give a blank glyph); otherwise the pair is taken as Johab and the glyphs of its
// initial, vowel and final are ORed together in the variant sets that fit.
// One-bit targets receive the 64-byte one-bit block (the glyph fills the left 16
// or 8 columns of a 32-pixel-wide target); 8-bit targets receive 0x00 or 0xFF per
// pixel and 24-bit targets the same byte for blue, green and red, from the byte
// planes. Nothing is read outside the character's own glyph blocks.
void ComposeGlyph(DibImage* targetImage, const char* character);

// targetBytes[i] |= sourceBytes[i] for i in 0..byteCount-1; nothing for byteCount <= 0.
void OrBytes(const std::uint8_t* sourceBytes, std::uint8_t* targetBytes, std::int32_t byteCount);

// InitialIndexTable, VowelIndexTable, FinalIndexTable and JamoSetTable: jamo_tables.h.

// ---------------------------------------------------------------------------
// Drawing settings (settings.cpp)
// ---------------------------------------------------------------------------

// Makes composition read slot `slot`.
void SelectHanFont(int slot);
// Sets the ink (entry 1) or background (entry 0) colour of both glyph canvases to
// DefaultPalette entry `colorIndex`. Nothing happens while the canvases do not exist.
void SetHanColor(int colorIndex);
void SetHanBkColor(int colorIndex);
// Sets the brush colour of the image control's canvas to DefaultPalette entry `colorIndex`.
void SetHanBrush(TImage* imageControl, int colorIndex);
// Double-byte characters are converted from KS C 5601 before composition while
// the value is exactly 1.
void SetHanConvert(int convertOn);
// Glyphs are drawn transparently (SRCAND) when `transparent` is non-zero, opaque
// (SRCCOPY) otherwise.
void SetHanDrawMode(int transparent);

// ---------------------------------------------------------------------------
// Code conversion (code_convert.cpp)
// ---------------------------------------------------------------------------

// KS C 5601 to Johab and back through CodeTable: every double-byte character is
// replaced by its table entry, single-byte characters are copied. The result is
// exactly as long as the input; a lead byte right before the terminator is copied
// unchanged and ends the text. Texts of any length are converted whole.
std::string KsToJohab(const char* string);
std::string JohabToKs(const char* string);

// UTF-8 to Johab by arithmetic, without CodeTable: Hangul syllables U+AC00..U+D7A3
// and compatibility jamo U+3131..U+3163 to their Johab codes, ASCII unchanged,
// everything else (and every malformed sequence) to UTF8_PLACEHOLDER.
std::string Utf8ToJohab(const char* string);
// Johab to UTF-8, the reverse; codes without a counterpart become U+FFFD.
std::string JohabToUtf8(const char* string);
// What Utf8ToJohab writes for a character the fonts do not have.
constexpr char UTF8_PLACEHOLDER = '?';
