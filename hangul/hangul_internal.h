// The text engine's module-level state. Defined in font_bank.cpp; declared here,
// apart from the public interface, for the parts of the library that read it and
// for tests. The raster operation that SetHanDrawMode chooses, GlyphRop, is kept
// by the image toolkit (image.h), whose PutImage draws with it.
// Threads: one thread only, without locks, like all of the text engine (hangul.h).
#pragma once

#include <cstdint>

#include "hangul/hangul.h"

// The state that every character drawn reads is hidden from the symbol tables
// of shared objects: only the library and the programs linked with it (its
// tests) reach it, and a position-independent build then reads it directly,
// not through an address looked up first.
#define HAN_HOT_STATE [[gnu::visibility("hidden")]]

HAN_HOT_STATE extern FontSlot FontBank[FONT_SLOT_COUNT];  // the loaded fonts
extern std::uint8_t CodeTable[CODE_TABLE_SIZE];           // "Code.Dat": Johab->KS, then KS->Johab
extern DibImage ConvGlyphCanvas;   // 32x16 one-bit: double-byte characters just converted
extern DibImage PlainGlyphCanvas;  // 32x16 one-bit: every other character
HAN_HOT_STATE extern std::int32_t CurrentFontSlot;  // slot that composition reads
extern std::int32_t ConvertMode;                    // 1: convert KS C 5601 before composition

// ---------------------------------------------------------------------------
// Layout of a FontSlot, shared by the loaders and the composer
// ---------------------------------------------------------------------------
// Glyph g (from 0) of set s of a region starts at offset + s * setStride + g * glyphSize.

// The three jamo groups, in file and slot order.
enum JamoGroup { JAMO_INITIAL = 0, JAMO_VOWEL = 1, JAMO_FINAL = 2, JAMO_GROUP_COUNT = 3 };

// Where each group's glyphs lie in the Hangul font file is the core's rule
// (han_core_jamo_offset); these are the slot's own planes.
struct JamoRegion {
  int sets;           // variant sets: 8, 4, 4
  int glyphs;         // glyphs a set: 19, 21, 27
  int bitOffset;      // where its one-bit plane starts in the slot (64 bytes a glyph)
  int bitSetStride;   // glyphs * 64
  int byteOffset;     // where its byte plane starts in the slot (256 bytes a glyph)
  int byteSetStride;  // glyphs * 256
};
inline constexpr JamoRegion JamoRegions[JAMO_GROUP_COUNT] = {
    {8, 19, 0, 1216, 22016, 4864},      // initial consonants
    {4, 21, 9728, 1344, 60928, 5376},   // vowels
    {4, 27, 15104, 1728, 82432, 6912},  // final consonants
};

constexpr int HAN_FILE_GLYPH_SIZE = 32;   // 16 rows of 2 bytes
constexpr int BIT_GLYPH_SIZE = 64;        // 16 rows of 4 bytes: a 32x16 one-bit canvas
constexpr int BIT_GLYPH_STRIDE = 4;       // bytes a row of a one-bit block
constexpr int GLYPH_ROWS = 16;            // rows of every glyph
constexpr int HAN_BYTE_GLYPH_SIZE = 256;  // 16 rows of 16 bytes
constexpr int HAN_GLYPH_WIDTH = 16;       // pixels
constexpr int HAN_PART_SIZE = 110080;     // bytes 0..110079 of a slot: the Hangul part

constexpr int ENG_FIRST_CODE = 32;  // the English font covers 32..127
constexpr int ENG_GLYPH_COUNT = 96;
constexpr int ENG_FILE_GLYPH_SIZE = 16;   // 16 rows of 1 byte
constexpr int ENG_BIT_OFFSET = 110080;    // English one-bit plane, 64 bytes a glyph
constexpr int ENG_BYTE_OFFSET = 116224;   // English byte plane, 128 bytes a glyph
constexpr int ENG_BYTE_GLYPH_SIZE = 128;  // 16 rows of 8 bytes
constexpr int ENG_GLYPH_WIDTH = 8;        // pixels
constexpr int ENG_PART_SIZE = FONT_SLOT_SIZE - ENG_BIT_OFFSET;  // 18432

// Byte offsets of the two halves of CodeTable.
constexpr int JOHAB_TO_KS_OFFSET = 0;
constexpr int KS_TO_JOHAB_OFFSET = 65536;

// ---------------------------------------------------------------------------
// Glyph packs, for the composer and the drawing calls (glyph_packs.cpp)
// ---------------------------------------------------------------------------

// The number of packs in use (slot packs and fallback packs); 0 lets every
// drawing call skip the packs with one test.
HAN_HOT_STATE extern std::int32_t HanPackCount;

// The Unicode code points of KS X 1001: entry 94 * (row - 1) + (column - 1),
// 0 where the code has no character (made at build time from iconv).
extern const std::uint16_t KsX1001Unicode[94 * 94];

// A glyph found in a pack: `height` rows of width / 8 bytes; width 0: none.
struct PackGlyphRows {
  const std::uint8_t* rows = nullptr;
  int width = 0;
  int height = 0;
};

// The glyph of `codepoint` in the current slot's pack, else the first fallback
// pack that holds it; width 0 when none does.
PackGlyphRows FindPackGlyph(std::uint32_t codepoint);

// The code point of the KS X 1001 symbol or Hanja that the Johab code (lead,
// trail) stands for: lead 0xD9..0xF9, a code that CodeTable maps to a KS C 5601
// character and back to itself. 0 for every other code, and before "Code.Dat"
// is read.
std::uint32_t JohabPackCodePoint(std::uint8_t lead, std::uint8_t trail);

// The pack glyph of that character as FindPackGlyph finds it for the current slot
// (remembered from the last time); width 0 for none.
PackGlyphRows FindJohabPackGlyph(std::uint8_t lead, std::uint8_t trail);

// Composes a pack glyph into `targetImage` as ComposeGlyph composes a character
// (the pixels cleared, then the glyph's ink set, by the same rules for every kind
// of target): in the left `cellWidth` (8 or 16) columns, a glyph narrower than
// the cell centred in it, its rows from the top.
void ComposePackGlyph(DibImage* targetImage, const PackGlyphRows& glyph, int cellWidth);

// ---------------------------------------------------------------------------
// The Johab codes of Utf8ToJohab (code_convert.cpp)
// ---------------------------------------------------------------------------

// Returns the Johab code Utf8ToJohab gives a syllable or one of the 51 modern
// compatibility jamo, 0 for every other character.
unsigned JohabOfCharacter(char32_t c);
