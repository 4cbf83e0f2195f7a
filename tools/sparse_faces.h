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
// A full source drawn in 12 rows shows the same faults: there the bar of such a vowel
// lies so near the initial (and, with a final, the final) that the split gives it to
// them as well, and strokes move by a row from one drawing to the next. FitFace, which
// the font makers (make_family_fnt, hanfont make) share, mends what each source needs:
// the split (SeparateFinals, FixHorizontalVowels), then the fitted glyphs (MendLostStrokes,
// NarrowCompoundInitials).
#pragma once

#include <vector>

#include "tools/jamo_solver.h"
#include "tools/jamo_split.h"

// Gives the bar and stubs of the horizontal vowels in `split` (as SplitSyllables made
// it from `drawings`) to the vowel, and counts the split's own and other again.
// Returns the number of ink pixels that changed hands. The source draws its syllables in
// the `width` columns from the left: the long upright strokes on the right of a compound
// are looked for in the right half of those.
long FixHorizontalVowels(const SyllableDrawings& drawings, JamoSplit& split, int width = 16);

// At 12 rows the bar of such a vowel lies a row or two above the final, and the split
// can give it to the final (as the bar is in every syllable of the final's set too).
// Where a syllable of such a vowel with a final leaves a row free of ink between the
// final and the rest (but for the long upright strokes on the right of a compound), its
// ink below that row is the final's and the ink above it not: relabels it so (the
// final's ink from above goes to the initial, which FixHorizontalVowels, run next, parts
// from the vowel) and counts the split's own and other again. Returns the number of ink
// pixels that changed hands. A 16-pixel source does not need it (its bar and final lie
// apart), and on the Baekmuk faces it reads worse.
// `width` as for FixHorizontalVowels.
long SeparateFinals(const SyllableDrawings& drawings, JamoSplit& split, int width);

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

// A face fitted to a source's drawings, and what the mendings changed.
struct FaceFit {
  std::vector<std::uint8_t> bits;  // laid out as the solver's (DeriveJamoGlyphs)
  long finalPixels = -1;           // SeparateFinals' count; -1: not run
  long vowelPixels = -1;           // FixHorizontalVowels' count; -1: not run
  long mendedGlyphs = -1;          // MendLostStrokes' count; -1: not run
  long narrowedInitials = -1;      // NarrowCompoundInitials' count; -1: not run
  long foreignGlyphs = 0;          // glyphs with ink outside their jamo (GlyphsWithForeignInk)
};

// Splits `drawings` (SplitSyllables) and fits the glyphs to the split (FitJamoGlyphs),
// with the mendings its source needs: one that draws only some syllables gets the
// vowels' bars, the lost strokes and the narrowed initials; one whose syllables are drawn
// in fewer than 16 rows (`rows`, the 12-pixel face's 12) the finals parted from the
// rest, the vowels' bars and the lost strokes, but not the narrowed initials: a full
// source draws every initial beside each compound vowel, and the one glyph fitted to
// them all reads better than the narrowest of them. Deterministic.
FaceFit FitFace(const SyllableDrawings& drawings, int rows);
