// Synthetic font files and conversion tables for the text engine's tests, and a
// reset of the engine's module-level state.
//
// In a synthetic Hangul font every glyph is recognisable from its bytes: each
// group draws only in its own band of rows (initials rows 0..5, vowels 6..10,
// finals 11..15), so the blocks of one syllable never overlap, and a row of the
// band holds (set << 5 | glyph + 1) in its first byte and (salt << 4 | row) in
// its second. The salt tells one font file from another.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/hanbitmap_core.h"
#include "hangul/hangul_internal.h"
#include "tests/support/test_support.h"

namespace hantest {

constexpr int kBandFirstRow[JAMO_GROUP_COUNT] = {0, 6, 11};
constexpr int kBandLastRow[JAMO_GROUP_COUNT] = {5, 10, 15};

// Bytes 0 and 1 of row `row` of glyph `glyph` (from 0) of set `set` of a group.
inline std::uint8_t HanRowByte(int salt, int group, int set, int glyph, int row, int byte) {
  if (row < kBandFirstRow[group] || row > kBandLastRow[group]) return 0;
  return static_cast<std::uint8_t>(byte == 0 ? (set << 5 | (glyph + 1)) : (salt << 4 | row));
}

// Row `row` of the English glyph of character code 32 + `glyph`.
inline std::uint8_t EngRowByte(int salt, int glyph, int row) {
  return static_cast<std::uint8_t>((glyph + ENG_FIRST_CODE) ^ (row * 8) ^ (salt * 0x55));
}

// A Hangul font file in the file's own layout (groups, sets, glyphs of 32 bytes).
inline std::string HanFontFile(int salt) {
  std::string file(HAN_FONT_FILE_SIZE, '\0');
  for (int group = 0; group < JAMO_GROUP_COUNT; ++group) {
    const JamoRegion& region = JamoRegions[group];
    for (int s = 0; s < region.sets; ++s)
      for (int g = 0; g < region.glyphs; ++g)
        for (int r = 0; r < GLYPH_ROWS; ++r)
          for (int b = 0; b < 2; ++b)
            file[han_core_jamo_offset(group, s, g + 1) + 2 * r + b] =
                static_cast<char>(HanRowByte(salt, group, s, g, r, b));
  }
  return file;
}

inline std::string EngFontFile(int salt) {
  std::string file(ENG_FONT_FILE_SIZE, '\0');
  for (int g = 0; g < ENG_GLYPH_COUNT; ++g)
    for (int r = 0; r < GLYPH_ROWS; ++r)
      file[g * 16 + r] = static_cast<char>(EngRowByte(salt, g, r));
  return file;
}

// The salt of the font whose Hangul / English part is in the slot (0 when blank).
inline int HanSaltOf(int slot) { return FontBank[slot].bytes[1] >> 4; }
inline int EngSaltOf(int slot) {
  return (FontBank[slot].bytes[ENG_BIT_OFFSET] ^ ENG_FIRST_CODE) / 0x55;
}

// Offset of the entry of input code lead * 256 + trail in a table of CodeTable.
inline int EntryOffset(int tableOffset, int lead, int trail) {
  return tableOffset + 2 * (lead * 256 + trail - 32768);
}

inline void SetEntry(std::string* table, int tableOffset, int lead, int trail, int out0, int out1) {
  (*table)[EntryOffset(tableOffset, lead, trail)] = static_cast<char>(out0);
  (*table)[EntryOffset(tableOffset, lead, trail) + 1] = static_cast<char>(out1);
}

// A "Code.Dat" that knows 가 (KS C 5601 B0 A1, Johab 88 61) both ways and marks
// the library as started (byte 65536, the entry of KS input 0x8000, non-zero).
inline std::string CodeDatFile() {
  std::string table(CODE_TABLE_SIZE, '\0');
  SetEntry(&table, KS_TO_JOHAB_OFFSET, 0x80, 0x00, 0x84, 0x41);
  SetEntry(&table, KS_TO_JOHAB_OFFSET, 0xB0, 0xA1, 0x88, 0x61);
  SetEntry(&table, JOHAB_TO_KS_OFFSET, 0x88, 0x61, 0xB0, 0xA1);
  return table;
}

// Writes a font pair of the salt into the current directory.
inline void WriteFontFiles(int salt, const std::string& han = "Han.Fnt",
                           const std::string& eng = "Eng.Fnt") {
  WriteFile(han, HanFontFile(salt));
  WriteFile(eng, EngFontFile(salt));
}

// Puts the engine back into its program-start state.
inline void ResetEngine() {
  CloseHan();
  std::memset(FontBank, 0, sizeof FontBank);
  std::memset(CodeTable, 0, sizeof CodeTable);
  CurrentFontSlot = 0;
  ConvertMode = 0;
  GlyphRop = 0;
}

}  // namespace hantest
