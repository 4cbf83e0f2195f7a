// Deriving the 344 jamo glyphs of an 8x4x4 Hangul font from drawings of whole
// syllables, so that composing a syllable (ORing its initial, vowel and final glyph)
// reproduces the drawings as closely as the layout allows. Used for GNU Unifont,
// which draws all 11,172 syllables, and for fonts that draw only some of them (the
// 2,350 of KS X 1001): syllables without a drawing carry no weight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Syllables in Unicode's order (which is Johab's order of the jamo), from U+AC00.
inline constexpr unsigned kFirstSyllable = 0xAC00;  // 가
inline constexpr int kInitials = 19;
inline constexpr int kVowels = 21;
inline constexpr int kFinals = 27;                                      // 1..27; 0 = no final
inline constexpr int kSyllables = kInitials * kVowels * (kFinals + 1);  // 11172
inline constexpr int kCellPixels = 256;  // 16 x 16, row by row, leftmost first

// Glyph numbers: the 8 x 19 initials, the 4 x 21 vowels, the 4 x 27 finals, each group
// set by set, in the order of the font file, so glyph g starts at file offset g * 32.
// The rule is the core's (han_core_jamo_offset, which the solver composes by); these
// constants give the same numbers at compile time, for sizes, and a test holds them to it.
inline constexpr int kInitialSets = 8;
inline constexpr int kVowelSets = 4;
inline constexpr int kFinalSets = 4;
inline constexpr int kFirstVowelGlyph = kInitialSets * kInitials;                 // 152
inline constexpr int kFirstFinalGlyph = kFirstVowelGlyph + kVowelSets * kVowels;  // 236
inline constexpr int kJamoGlyphs = kFirstFinalGlyph + kFinalSets * kFinals;       // 344
inline constexpr int kJamoGlyphBytes = 32;
inline constexpr int kJamoFontBytes = kJamoGlyphs * kJamoGlyphBytes;  // 11008

// Syllable drawings to match. ink[p * kSyllables + n]: syllable n has ink at pixel p
// (0 or 1); drawn[n]: syllable n has a drawing (the others' ink is ignored).
struct SyllableDrawings {
  std::vector<std::uint8_t> ink;
  std::vector<std::uint8_t> drawn;
};

// Where pixel p of syllable n is in the arrays laid out by syllable
// (SyllableDrawings::ink, and the split's labels).
inline std::size_t InkAt(int p, int n) { return static_cast<std::size_t>(p) * kSyllables + n; }
// Where pixel p of glyph g is in the arrays laid out by glyph (the glyph bits, and the
// masks and counts of the split).
inline std::size_t BitAt(int p, int g) { return static_cast<std::size_t>(p) * kJamoGlyphs + g; }

// How well a set of glyphs reproduces the drawn syllables.
struct Fidelity {
  long drawn = 0;         // syllables with a drawing
  long exact = 0;         // of those, syllables with all 256 pixels right
  long wrongPixels = 0;   // wrong pixels over all of them
  long unusedGlyphs = 0;  // glyphs that no drawn syllable uses (shaped from another set)
};

// Returns drawings of the right size with no ink and nothing drawn.
SyllableDrawings MakeSyllableDrawings();

// Returns the number of the syllable of 0-based initial, vowel and final (0 = none).
int SyllableNumber(int initial, int vowel, int final);

// Glyph numbers of the initial, vowel and final (-1: none) that compose syllable n.
// Returns them through the three references.
void SyllableJamoGlyphs(int n, int& initial, int& vowel, int& final);

// Derives the glyphs for the drawings. Per pixel position it minimises wrong pixels,
// then weighs syllables by how close they are to exact; then it searches for a large
// set of drawn syllables that can all be exact at once and solves again with that set
// held exact, keeping a result only when it gains (each exact syllable counts 100,
// each wrong pixel 1). Where the drawings leave open which glyph carries a stroke, the
// glyph whose drawn syllables have ink there most often gets it. Glyphs that no drawn
// syllable uses take the shape of the same jamo in the set whose other glyphs are most
// like their own set's. Deterministic. Returns the glyph bits, bits[p * kJamoGlyphs + g]
// = 1 when glyph g has ink at pixel p.
std::vector<std::uint8_t> DeriveJamoGlyphs(const SyllableDrawings& drawings);

// The same with glyph g allowed ink at pixel p only where allowed[p * kJamoGlyphs + g]
// is 1 (as JamoMasks in tools/jamo_split.h gives them: where g's own jamo has ink in the
// drawn syllables), so that no glyph carries a stroke of its neighbours.
std::vector<std::uint8_t> DeriveJamoGlyphs(const SyllableDrawings& drawings,
                                           const std::vector<std::uint8_t>& allowed);

// Returns how well `bits` (as DeriveJamoGlyphs returns them) reproduce the drawings.
Fidelity MeasureFidelity(const SyllableDrawings& drawings, const std::vector<std::uint8_t>& bits);

// Returns the font file of `bits`: glyph g at offset g * 32, 16 rows of two bytes,
// leftmost pixel in the most significant bit; 11,008 bytes.
std::vector<std::uint8_t> JamoFontBytes(const std::vector<std::uint8_t>& bits);

// Returns the syllable n composed from a font file's bytes (11,008 of them), as 32
// bytes laid out like one glyph of the file.
std::vector<std::uint8_t> ComposeSyllable(const std::vector<std::uint8_t>& font, int n);
