// The three one-bit blocks of a font slot that a character's glyph canvas is the
// OR of: the hot step of composing, shared by ComposeGlyph and the string loops
// of text/ that compose straight into the canvas. Defined in compose.cpp.
// Threads: constant tables, readable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/hangul_internal.h"

/// The one-bit blocks (byte offset / 64 in a slot) that the fields of a Johab
/// code choose, worked out once at start-up from the core's rule book, so that
/// a character costs one look-up a jamo. NO_CANVAS_BLOCK: the field has no jamo.
constexpr std::uint16_t NO_CANVAS_BLOCK = 0xFFFF;
struct CanvasBlockTables {
  // [has a final][initial field * 32 + vowel field]: the initial's block in the
  // low 16 bits, the vowel's in the high 16, as both depend on the same three
  // things.
  std::uint32_t initialVowel[2][1024];
  std::uint16_t final[1024];  // [vowel field * 32 + final field]
};
extern const CanvasBlockTables CANVAS_BLOCK_TABLES;

/// Bit f set when final field f names a final jamo, so that whether a syllable
/// has one costs a shift, not a load.
constexpr std::uint32_t MakeFinalFieldBits() {
  std::uint32_t bits = 0;
  for (int f = 0; f < 32; ++f)
    if (FinalIndexTable[f] != 0) bits |= 1u << f;
  return bits;
}
constexpr std::uint32_t FINAL_FIELD_BITS = MakeFinalFieldBits();

/// 64 zero bytes: the block of a jamo a character does not have. Its bytes are
/// known to the compiler, which may then leave the OR of it out.
alignas(16) inline constexpr std::uint8_t BLANK_GLYPH_BLOCK[BIT_GLYPH_SIZE] = {};

/// The three blocks of a character, a blank block standing in for each jamo it
/// lacks; their OR is its glyph canvas.
struct CanvasBlocks {
  const std::uint8_t *a, *b, *c;
};

/// The block `block` of `slot`, or the blank block for NO_CANVAS_BLOCK.
inline const std::uint8_t* BlockOrBlank(const std::uint8_t* slot, unsigned block) {
  return block != NO_CANVAS_BLOCK ? slot + std::size_t{block} * BIT_GLYPH_SIZE : BLANK_GLYPH_BLOCK;
}

/// Finds the blocks of the character (lead, trail) in `slot` (not null), exactly
/// as ComposeGlyph composes it into a glyph canvas: a single-byte character
/// (trail 0) is its English block; any other pair is split into its Johab
/// fields (bit 15 not examined). Codes outside 32..127 are not tested: their
/// address still lies in the slot (the end of the Hangul byte planes below 32,
/// the English byte plane above 127) and shows no glyph. Returns them.
inline CanvasBlocks FindCanvasBlocks(const std::uint8_t* slot, std::uint8_t lead,
                                     std::uint8_t trail) {
  if (trail == 0) {
    return {slot + ENG_BIT_OFFSET + (lead - ENG_FIRST_CODE) * BIT_GLYPH_SIZE, BLANK_GLYPH_BLOCK,
            BLANK_GLYPH_BLOCK};
  }
  // The fields as the rule book reads them: [initial][vowel] and [vowel][final]
  // are the code's bits 14..5 and 9..0 as they stand.
  const unsigned code = lead * 256u + trail;
  const unsigned hasFinal = (FINAL_FIELD_BITS >> (trail & 31u)) & 1u;
  const std::uint32_t pair = CANVAS_BLOCK_TABLES.initialVowel[hasFinal][(code >> 5) & 1023u];
  const unsigned final = CANVAS_BLOCK_TABLES.final[code & 1023u];
  return {BlockOrBlank(slot, pair & 0xFFFFu), BlockOrBlank(slot, pair >> 16),
          BlockOrBlank(slot, final)};
}
