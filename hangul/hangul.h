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
//
// Threads: one thread only. The font bank, the code table, the settings and the
// glyph canvases are module state without locks, shared by every call here and
// by the drawing calls of text.h. A program that draws from several threads must
// either draw from one thread only, or serialise every call of this header and of
// text.h under one lock of its own. (The image toolkit below, image.h, may be used
// from several threads on different records.)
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

// Opens the library: loads `hanFontFile` and `engFontFile` (found as
// SetHanDataDir describes) into font slot `slot` (0..9) and, on the first
// successful call, reads "Code.Dat" (found the same way) into CodeTable and
// makes the two glyph canvases. Call it once for each font; later calls only
// load fonts, and make again a glyph canvas that CloseHan released or that could
// not be made (such a canvas starts with a new image's colours; a canvas that
// exists keeps its own). `reserved` is not read.
// Returns 1, or 0 after setting HanLastError (platform/last_error.h) and showing
// a message (caption "오류"), in this order:
//   - slot greater than 9: nothing is opened or changed;
//   - the Hangul font file does not open (or a name is null): the slot is kept;
//   - the English font file does not open: the slot's Hangul part is already new;
//   - "Code.Dat" does not open: both fonts are in; no canvas is made, and the
//     next call tries "Code.Dat" again.
// Only a file that does not open is detected: a font file shorter than its format
// leaves the missing glyph rows blank, bytes past its format are ignored, and a
// short "Code.Dat" leaves the rest of CodeTable as it was. A canvas whose memory
// is refused shows the image toolkit's message and is left empty (nothing draws
// into it or recolours it); OpenHan still returns 1.
int OpenHan(const char* hanFontFile, const char* engFontFile, const char* reserved,
            std::uint16_t slot);

// Releases the two glyph canvases and returns their records to the all-zero
// state of program start. Fonts, CodeTable and the settings are kept; a later
// OpenHan makes the canvases again.
void CloseHan();

// Replace the Hangul part (bytes 0..110079) or the English part (110080..128511)
// of slot `slot` from a font file, built apart and copied into the slot in one
// step. The file is found as SetHanDataDir describes. Return 1 when the file
// opened, else 0 with the slot untouched and HanLastError set (no message box);
// a slot outside 0..9 also returns 0, without opening anything. The amount read
// is not examined (see OpenHan).
int LoadHanFont(const char* fileName, int slot);
int LoadEngFont(const char* fileName, int slot);

// ---------------------------------------------------------------------------
// Glyph packs (glyph_packs.cpp)
// ---------------------------------------------------------------------------
// A glyph pack (see the README, "Glyph packs") gives glyphs for any code points:
// symbols, punctuation, Hanja, the compatibility jamo as drawn alone. A pack
// belongs either to one font slot (a face's own symbols) or to the whole library
// (the fallback, shared by every slot: a large pack is held once). The UTF-8
// calls of text.h look a character up in the current slot's pack, then in the
// fallback packs in the order they were loaded; the Johab and KS C 5601 calls
// draw the KS X 1001 symbols and Hanja from them (see ComposeGlyph). With no
// pack loaded every call draws exactly as it does without packs.

// The slot number that stands for the library-wide fallback.
constexpr int HAN_PACK_FALLBACK = -1;
// How many fallback packs may be loaded at once.
constexpr int HAN_FALLBACK_PACKS = 4;

// Reads the glyph pack file `fileName` (found as SetHanDataDir describes) and
// checks it whole; it then becomes the pack of font slot `slot` (0..9; replacing
// that slot's pack), or, for HAN_PACK_FALLBACK, the last of the fallback packs.
// Returns 1, or 0 with HanLastError set and nothing changed: a file that does not
// open, a malformed or truncated pack, a slot outside 0..9 and -1, or a fifth
// fallback pack. No message is shown.
int LoadHanPack(const char* fileName, int slot);

// The same for a pack already in memory (mapped, or an array in the program):
// `data` is checked and then used in place, not copied, so it must stay valid
// and unchanged until the pack is dropped. Returns 1, or 0 with HanLastError set.
int UseHanPack(const std::uint8_t* data, std::uint32_t size, int slot);

// Drops the pack of slot `slot` (0..9), or every fallback pack for
// HAN_PACK_FALLBACK, releasing what LoadHanPack read. Nothing for other slots.
void DropHanPack(int slot);

// Loads the packs installed with the library as fallback packs, from the data
// directory (SetHanDataDir): "Plane0.Pack", or where it is missing
// "KSX1001.Pack". Packs already loaded are kept; a pack loaded before from the
// same path is not loaded again. Returns the number of fallback packs then
// loaded; 0 (HanLastError set) when neither file opens or checks.
int LoadInstalledHanPacks();

// Finds the glyph of `codepoint` as the UTF-8 calls do: in the current font
// slot's pack, then in each fallback pack. Returns its width (8 or 16) with
// `*rows` (when not null) pointing at its rows (1 byte a row when 8 wide, 2 when
// 16, top row first, leftmost pixel in the top bit) and `*height` (when not
// null) set to their count (16, or 12 for a 12-pixel face's pack; the library
// draws them at the top of its 16-row cell); 0 when no pack holds it.
int FindHanPackGlyph(std::uint32_t codepoint, const std::uint8_t** rows, int* height);

// ---------------------------------------------------------------------------
// Where the data files are found (data_dir.cpp)
// ---------------------------------------------------------------------------

// Sets the folder in which the font files and "Code.Dat" are looked for. A
// relative name given to OpenHan, LoadHanFont or LoadEngFont (and "Code.Dat") is
// used from the current directory when a file of that name exists there, as
// before; otherwise it is taken from the data directory: `directory` when one
// was set here, else the environment variable HAN_DATA_DIR when it is set and
// not empty, else the folder the library was installed with
// (<prefix>/share/hanbitmap). An absolute name is used as given. The text is
// copied; a null or empty `directory` returns to HAN_DATA_DIR and the installed
// folder. Nothing is opened or checked here.
void SetHanDataDir(const char* directory);

// Returns the data directory in use now, by the rule of SetHanDataDir (never
// empty); the environment is read at each call.
std::string HanDataDir();

// ---------------------------------------------------------------------------
// Syllable composition (compose.cpp)
// ---------------------------------------------------------------------------

// Composes one character from slot CurrentFontSlot into the pixels of
// `targetImage`: its `size` bytes are cleared, then the character's glyph blocks
// are ORed in. `character` points to its lead and trail byte. A trail byte of 0
// takes the English glyph of the lead byte; otherwise the pair is taken as Johab
// (bit 15 is not examined) and the glyphs of its initial, vowel and final are
// ORed together in the variant sets that fit; a code without any of them is blank.
// While a glyph pack is loaded (LoadHanPack), a Johab code of the KS X 1001
// symbol and Hanja area (lead byte 0xD9..0xF9, a code that "Code.Dat" maps to a
// KS C 5601 character and back) whose character a pack holds takes that glyph
// instead, 16 pixels wide (a glyph 8 wide centred in them), in the same places
// and by the same rules as a composed one.
// By target:
//   - one bit, stride 4 and 16 rows (the 32x16 glyph canvases, one-bit 16x16 and
//     8x16 images): the 64-byte one-bit blocks, whole; the glyph fills the left
//     16 (Hangul) or 8 (English) columns. A single-byte code outside 32..127 is
//     not tested: its block address falls on other bytes of the same slot, which
//     show no glyph of the font.
//   - other one-bit targets: the same blocks row by row, the first min(stride, 4)
//     bytes of each of the first 16 rows.
//   - 8 bits: 0xFF for an ink pixel, 0x00 elsewhere, from the byte planes;
//     24 bits: the same byte for blue, green and red. The glyph is clipped to the
//     target's width and height; single-byte codes outside 32..127 are blank.
//   - other depths, and a CurrentFontSlot outside 0..9: blank.
// Reads stay inside the character's own glyph blocks (for the untested
// single-byte codes above, inside the slot); nothing is written outside the pixel
// block. A null pointer or a record that holds no image (width
// 0 or less, or no pixels) is left alone. Allocates nothing.
void ComposeGlyph(DibImage* targetImage, const char* character);

// targetBytes[i] |= sourceBytes[i] for i in 0..byteCount-1; nothing for byteCount <= 0.
// The pointers are not checked.
void OrBytes(const std::uint8_t* sourceBytes, std::uint8_t* targetBytes, std::int32_t byteCount);

// InitialIndexTable, VowelIndexTable, FinalIndexTable and JamoSetTable: jamo_tables.h.

// ---------------------------------------------------------------------------
// Drawing settings (settings.cpp)
// ---------------------------------------------------------------------------

// Makes composition read slot `slot` (0..9); may be called before OpenHan. A
// slot outside 0..9 is ignored: the current slot stays.
void SelectHanFont(int slot);
// Sets the ink (entry 1) or background (entry 0) colour of ConvGlyphCanvas, then of
// PlainGlyphCanvas, to DefaultPalette entry `colorIndex` (0..255). Only the colour
// table in each canvas's bitmap header changes (red, green, blue; the reserved
// byte is kept), and it shows from the next glyph drawn. A canvas that does not
// exist (before a successful OpenHan, after CloseHan, or when its memory was
// refused) is skipped; an index outside 0..255 changes nothing.
void SetHanColor(int colorIndex);
void SetHanBkColor(int colorIndex);
// The same as SetHanColor and SetHanBkColor with any colour given as red, green
// and blue (each 0..255) instead of a DefaultPalette index; the colour is drawn
// exactly so into 24-bit images and image controls, and as the nearest entry
// of an 8-bit image's own colour table. A component outside 0..255 changes
// nothing; canvases that do not exist are skipped as above.
void SetHanColorRgb(int red, int green, int blue);
void SetHanBkColorRgb(int red, int green, int blue);
// Sets the brush colour of the image control's canvas to DefaultPalette entry
// `colorIndex`, as red + green * 256 + blue * 65536. A null control or an index
// outside 0..255 changes nothing.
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

// KS C 5601 to Johab (KsToJohab) and back (JohabToKs) through CodeTable. `string`
// is zero-terminated and not changed; a byte with bit 7 set and the byte after it
// (whatever its value) are one double-byte character, replaced by the two bytes of
// its table entry as they stand; other bytes are copied. The result, which the
// caller owns, is exactly as long as the input up to its terminator: byte i of the
// result replaces byte i of the input. A lead byte right before the terminator is
// copied unchanged and ends the text. Texts of any length are converted whole.
// An entry may hold a zero byte (every entry does before "Code.Dat" is read); the
// std::string then holds that zero, and read as a C string (c_str()) the result
// ends there. A null `string` gives an empty result.
std::string KsToJohab(const char* string);
std::string JohabToKs(const char* string);

// UTF-8 to Johab by arithmetic, without CodeTable: Hangul syllables U+AC00..U+D7A3
// to their Johab codes, compatibility jamo U+3131..U+3163 to Johab's single-jamo
// codes (a consonant that can begin a syllable as initial + fill + fill, e.g. ㄱ =
// 0x8841; a compound that exists only as a final as fill + fill + final, e.g. ㄳ =
// 0x8444; a vowel as fill + vowel + fill, e.g. ㅏ = 0x8461), ASCII unchanged, and
// every other character, and every malformed sequence (stray continuation bytes,
// overlong forms, surrogates, values past U+10FFFF, a sequence cut short), to
// UTF8_PLACEHOLDER: one for each character, or for each longest broken-off start
// of a sequence. The result is never longer than the input. A null `string` gives
// an empty result.
std::string Utf8ToJohab(const char* string);
// Johab to UTF-8, the inverse of Utf8ToJohab: single bytes are copied, Johab codes
// of syllables and of the 51 jamo become their characters, and every other
// double-byte code, and a lead byte right before the terminator, becomes U+FFFD.
// The caller owns the result.
std::string JohabToUtf8(const char* string);
// What Utf8ToJohab writes for a character the fonts do not have.
constexpr char UTF8_PLACEHOLDER = '?';
