// The three one-bit blocks of a font slot that a character's glyph canvas is the
// OR of: the hot step of composing, shared by ComposeGlyph and the string loops
// of text/ that compose straight into the canvas. Defined in compose.cpp.
// Threads: constant tables, readable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/hangul_internal.h"

/// The one-bit blocks that the fields of a Johab code choose, as byte offsets
/// in a slot (all below 32768: the Hangul one-bit planes are the slot's first
/// 22016 bytes), worked out once at start-up from the core's rule book, so that
/// a character costs two look-ups.
struct CanvasBlockTables {
  // [has a final * 1024 + initial field * 32 + vowel field]: the initial's block
  // in the low 16 bits, the vowel's in the high 16, as both depend on the same
  // three things; NO_CANVAS_BLOCK for a field without a jamo.
  std::uint32_t initialVowel[2048];
  // [vowel field * 32 + final field]: the final's block in the low 16 bits (0
  // for none: no final lies at offset 0), and in the high 16 where its
  // syllable's initialVowel entries start (1024 when it has a final, else 0).
  std::uint32_t final[1024];
};
/// The half of an initialVowel entry for a field without a jamo.
constexpr std::uint16_t NO_CANVAS_BLOCK = 0xFFFF;
/// Set in an initialVowel entry when either half is NO_CANVAS_BLOCK.
constexpr std::uint32_t CANVAS_JAMO_MISSING = 0x80008000u;
/// The tables, filled from the rule book as the library starts (compose.cpp).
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

/// The block at offset `block` of `slot`, or the blank block for NO_CANVAS_BLOCK.
inline const std::uint8_t* BlockOrBlank(const std::uint8_t* slot, unsigned block) {
  return block != NO_CANVAS_BLOCK ? slot + block : BLANK_GLYPH_BLOCK;
}

/// The byte offset in a slot of the one-bit block of the single-byte character
/// `code`. Codes outside 32..127 are not tested: their address still lies in the
/// slot (the end of the Hangul byte planes below 32, the English byte plane above
/// 127) and shows no glyph.
constexpr int EnglishBitOffset(std::uint8_t code) {
  return ENG_BIT_OFFSET + (code - ENG_FIRST_CODE) * BIT_GLYPH_SIZE;
}

/// The one-bit block of the single-byte character `code` in `slot`: the whole
/// glyph canvas of that character.
inline const std::uint8_t* EnglishBlock(const std::uint8_t* slot, std::uint8_t code) {
  return slot + EnglishBitOffset(code);
}

/// Finds the blocks of the character (lead, trail) in `slot` (not null), exactly
/// as ComposeGlyph composes it into a glyph canvas: a single-byte character
/// (trail 0) is its English block; any other pair is split into its Johab
/// fields (bit 15 not examined). Codes outside 32..127 are not tested: their
/// address still lies in the slot (the end of the Hangul byte planes below 32,
/// the English byte plane above 127) and shows no glyph. Returns them.
inline CanvasBlocks FindCanvasBlocks(const std::uint8_t* slot, std::uint8_t lead,
                                     std::uint8_t trail) {
  if (trail == 0) return {EnglishBlock(slot, lead), BLANK_GLYPH_BLOCK, BLANK_GLYPH_BLOCK};
  // The fields as the rule book reads them: [initial][vowel] and [vowel][final]
  // are the code's bits 14..5 and 9..0 as they stand.
  const unsigned code = lead * 256u + trail;
  const std::uint32_t final = CANVAS_BLOCK_TABLES.final[code & 1023u];
  const std::uint32_t pair =
      CANVAS_BLOCK_TABLES.initialVowel[((code >> 5) & 1023u) + (final >> 16)];
  const unsigned initial = pair & 0xFFFFu, vowel = pair >> 16, last = final & 0xFFFFu;
  if (__builtin_expect((pair & CANVAS_JAMO_MISSING) != 0, 0)) {
    // A lone jamo, or a code without any: blank blocks for what it lacks.
    return {BlockOrBlank(slot, initial), BlockOrBlank(slot, vowel),
            last != 0 ? slot + last : BLANK_GLYPH_BLOCK};
  }
  // Without a final the vowel's block stands in for it, ORed in twice to the
  // same effect: no branch on whether a syllable has one, which changes from
  // one character to the next.
  return {slot + initial, slot + vowel, slot + (last != 0 ? last : vowel)};
}
