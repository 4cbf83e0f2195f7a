// Fitting a face to a font that draws only some of the syllables (Baekmuk draws the
// 2,350 of KS X 1001): few drawings stand behind each glyph, and most syllables are
// never seen, so what the drawings leave open shows in every syllable composed anew.
//
// The vowels that lie under the initial (ㅗ ㅛ ㅜ ㅠ ㅡ and the compounds made with
// them) share their bar with each other, so that beside them the bar is in every
// syllable of an initial's set, as if it were the initial's own; with few drawings the
// split then gives it, and the stub of ㅗ or ㅜ touching the initial, to the initial
// glyphs (their vowel glyphs come out blank, and an initial carries stubs of a vowel it
// does not meet: 동 composes as 등, 늘 as 플). FixHorizontalVowels gives them back: in
// each drawn syllable of such a vowel the lowest long horizontal stroke above the final
// is the vowel's bar, and the narrow strokes that stand on it (ㅗ ㅛ) or hang from it
// (ㅜ ㅠ) are its stubs.
//
// make_family_fnt mends the split so, fits the glyphs (FitJamoGlyphs), then mends the
// glyphs: MendLostStrokes, NarrowCompoundInitials.
#pragma once

#include <vector>

#include "tools/jamo_solver.h"
#include "tools/jamo_split.h"

// Gives the bar and stubs of the horizontal vowels in `split` (as SplitSyllables made
// it from `drawings`) to the vowel, and counts the split's own and other again.
// Returns the number of ink pixels that changed hands.
long FixHorizontalVowels(const SyllableDrawings& drawings, JamoSplit& split);

// Where the drawings move a stroke of a glyph's jamo by a pixel from one syllable to
// the next, the glyph fitted pixel by pixel loses it (ㄱ beside ㅘ ㅝ with a final keeps
// only its top, the compounds' stubs go). Mends each glyph of `bits` (as
// DeriveJamoGlyphs returns them) from its jamo's typical drawing: the jamo as one of its
// syllables draws it (by `split`), the one nearest to all its other drawings. A glyph
// with less than `kKeptInk` of that drawing's ink becomes the drawing; another gets the
// drawing's pixels that it lacks and does not draw a pixel aside. Only where the split
// lets the glyph have ink (JamoMasks), so no stroke of a neighbour comes in. Returns the
// number of glyphs changed.
inline constexpr double kKeptInk = 0.7;
long MendLostStrokes(const SyllableDrawings& drawings, const JamoSplit& split,
                     std::vector<std::uint8_t>& bits);

// Initial sets 3, 4 and 7 stand beside every compound vowel, ㅙ and ㅞ with two upright
// strokes on the right as well as ㅚ with one; an initial as wide as the drawings beside
// ㅚ draws it runs into the uprights of ㅙ and ㅞ. Draws each of their initial glyphs
// that has a drawing beside ㅙ or ㅞ as the one of those nearest to all its drawings.
// Returns the number of glyphs drawn so.
long NarrowCompoundInitials(const SyllableDrawings& drawings, const JamoSplit& split,
                            std::vector<std::uint8_t>& bits);
