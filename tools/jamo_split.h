// Splitting drawn syllables into their jamo: which ink pixels of a syllable are its
// initial's, its vowel's and its final's. The glyphs of an 8x4x4 font are then fitted
// each to its own jamo's pixels (JamoMasks), so that a glyph drawn alone shows its
// jamo and nothing of its neighbours, and a syllable no source draws combines whole
// jamo.
//
// A syllable's ink falls into connected pieces (8-neighbours); each piece goes whole
// to the jamo whose glyph has ink there most consistently over the other syllables
// that use it (a stroke that belongs to the initial is there whatever the vowel, and
// the other way round). A piece in which strokes of two jamo touch is split pixel by
// pixel by the same measure, and in the last labelling straight stroke by straight
// stroke. The measure starts from how much more often a glyph's syllables have ink at
// a pixel than those of its set's other glyphs, and is then sharpened twice from the
// split itself. The vowel glyphs that only two or three initials use cannot be told
// from those initials so; they are split by the shape of the same vowel in the set the
// other initials use (their twin), moved by up to a pixel in each syllable.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/jamo_solver.h"

// What the split found, over the drawn syllables.
struct JamoSplit {
  // label[p * kSyllables + n]: 0 for no ink, else whose ink pixel p of syllable n is:
  // 1 initial, 2 vowel, 3 final.
  std::vector<std::uint8_t> label;
  // own[p * kJamoGlyphs + g]: drawn syllables using glyph g whose pixel p is ink of g's
  // jamo; other[...]: those whose pixel p is ink of one of their other jamo.
  std::vector<int> own;
  std::vector<int> other;
  std::vector<int> users;  // [kJamoGlyphs]: drawn syllables using each glyph
  // [kJamoGlyphs]: for a vowel glyph that only two or three initials use (after ㄱ, ㅊ
  // and ㅎ, or after ㄱ and ㅋ), the same vowel in the set the other initials use, by
  // which its strokes are told; -1 for the others.
  std::vector<int> twins;
};

// Splits every drawn syllable of `drawings`. Deterministic.
JamoSplit SplitSyllables(const SyllableDrawings& drawings);

// Counts `split`'s own and other anew from its labels (made from `drawings`), after
// they were changed.
void CountJamoPixels(const SyllableDrawings& drawings, JamoSplit& split);

// Returns where each glyph may have ink, laid out as the solver's bits
// (allowed[p * kJamoGlyphs + g]): where its own jamo has ink in some drawn syllable and
// at least as often as the syllables' other jamo have there.
std::vector<std::uint8_t> JamoMasks(const JamoSplit& split);

// Returns the number of glyphs of `bits` (laid out as the solver's) with ink at a pixel
// that JamoMasks would not allow them: ink that is a neighbour's, not their jamo's.
long GlyphsWithForeignInk(const JamoSplit& split, const std::vector<std::uint8_t>& bits);

// Gives the weak vowel glyphs (JamoSplit::twins) back the strokes of their twin that the
// solver left out: where such a glyph's syllables draw the vowel a row apart from one
// initial to the next, one glyph cannot follow them all, and fewer wrong pixels come
// from leaving the stroke out than from drawing it a row off, which no reader would
// prefer. Adds, within the masks, the twin's pixels (moved by the pixel or none that
// best meets the glyph's own ink) that have no ink of the glyph within a pixel. Returns
// how many pixels it added.
long RestoreWeakVowelStrokes(const JamoSplit& split, std::vector<std::uint8_t>& bits);

// The glyphs fitted to `split` (as SplitSyllables made it from `drawings`), laid out as
// the solver's: each glyph fitted within its jamo's pixels (DeriveJamoGlyphs within
// JamoMasks), then the weak vowel glyphs given back their strokes
// (RestoreWeakVowelStrokes).
std::vector<std::uint8_t> FitJamoGlyphs(const SyllableDrawings& drawings, const JamoSplit& split);
