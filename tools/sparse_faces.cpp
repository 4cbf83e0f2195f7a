#include "tools/sparse_faces.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kCell = 16;
constexpr std::uint8_t kInitial = 1, kVowel = 2, kFinal = 3;

// How a vowel (0-based, Johab's order from ㅏ) lies under the initial: 0 not at all,
// else its bar with stubs up (ㅗ ㅛ and their compounds), down (ㅜ ㅠ and theirs) or
// none (ㅡ ㅢ).
enum class Stubs { kNotUnder, kUp, kDown, kNone };
Stubs VowelStubs(int vowel) {
  constexpr int kO = 8, kYo = 12, kU = 13, kYu = 17, kEu = 18, kUi = 19;
  if (vowel >= kO && vowel <= kYo) return Stubs::kUp;    // ㅗ ㅘ ㅙ ㅚ ㅛ
  if (vowel >= kU && vowel <= kYu) return Stubs::kDown;  // ㅜ ㅝ ㅞ ㅟ ㅠ
  if (vowel == kEu || vowel == kUi) return Stubs::kNone;
  return Stubs::kNotUnder;
}

// The compounds of a vowel under the initial with one on its right (ㅘ ㅙ ㅚ ㅝ ㅞ ㅟ
// ㅢ), and those whose right one has two upright strokes (ㅙ ㅞ).
bool IsCompound(int vowel) {
  return (vowel >= 9 && vowel <= 11) || (vowel >= 14 && vowel <= 16) || vowel == 19;
}
bool HasTwoUprights(int vowel) { return vowel == 10 || vowel == 15; }

// One syllable's ink and labels as a 16x16 picture.
struct Cell {
  std::array<std::uint8_t, kCell * kCell> label{};  // 0 no ink, else whose
  int width = kCell;  // the columns from the left in which the source draws its syllables
  bool Ink(int x, int y) const {
    return x >= 0 && x < kCell && y >= 0 && y < kCell && label[y * kCell + x] != 0;
  }
  // Ink that is not the final's: where the initial and the vowel are.
  bool Upper(int x, int y) const { return Ink(x, y) && label[y * kCell + x] != kFinal; }
};

// The length of the run of upper ink in row y through column x (0 when x is blank).
int RunThrough(const Cell& cell, int x, int y) {
  if (!cell.Upper(x, y)) return 0;
  int left = x, right = x;
  while (cell.Upper(left - 1, y)) --left;
  while (cell.Upper(right + 1, y)) ++right;
  return right - left + 1;
}

// The vowel's long upright strokes in a compound (the ㅏ of ㅘ, the ㅐ of ㅙ, the ㅣ of
// ㅚ ㅟ ㅢ): the rightmost column with a long run of upper ink, and for ㅙ ㅞ the next
// one left of it. Marks them in `upright` (by column) and returns how many it found.
int FindUprights(const Cell& cell, bool two, std::array<std::uint8_t, kCell>& upright) {
  constexpr int kLongest = 6;
  upright.fill(0);
  auto longRun = [&](int x) {
    int best = 0;
    for (int y = 0, run = 0; y < kCell; ++y)
      best = std::max(best, run = cell.Upper(x, y) ? run + 1 : 0);
    return best >= kLongest;
  };
  int found = 0;
  for (int x = kCell - 1; x >= cell.width / 2 && found < (two ? 2 : 1); --x) {
    if (!longRun(x)) continue;
    upright[x] = 1, ++found;
    if (found == 1 && !two) break;
    x -= 1;  // a stroke two pixels thick is one stroke
    if (x >= 0 && longRun(x)) upright[x] = 1;
  }
  return found;
}

// Parts one syllable's final from the rest at the row free of ink between them
// (SeparateFinals). Returns the pixels changed.
long SeparateFinal(Cell& cell, bool compound) {
  constexpr int kLongest = 6;
  std::array<std::uint8_t, kCell> tall{};
  if (compound)
    for (int x = cell.width / 2; x < kCell; ++x)
      for (int y = 0, run = 0; y < kCell; ++y)
        if ((run = cell.Ink(x, y) ? run + 1 : 0) >= kLongest) tall[x] = 1;
  auto apart = [&](int y) {
    for (int x = 0; x < kCell; ++x)
      if (!tall[x] && cell.Ink(x, y)) return true;
    return false;
  };
  int y = kCell - 1;
  while (y >= 0 && !apart(y)) --y;
  const int bottom = y;
  while (y >= 0 && apart(y)) --y;
  const int gap = y;
  int top = 0;
  while (top < gap && !apart(top)) ++top;
  // The final fills the lower half of the syllable's ink at most: a free row higher up
  // (under ㅁ, above the bar of a ㅜ whose stub runs down beside the final) parts the
  // initial from the vowel, not the final from the rest.
  if (gap < 0 || top == gap || 2 * (bottom - gap) > bottom - top + 1) return 0;
  long changed = 0;
  for (int p = 0; p < kCell * kCell; ++p) {
    std::uint8_t& l = cell.label[p];
    // Below the row, the upright strokes keep what the split said: they may run on
    // beside the final.
    const bool below = p / kCell > gap;
    const std::uint8_t want = l == 0                      ? 0
                              : below && !tall[p % kCell] ? kFinal
                              : !below && l == kFinal     ? kInitial
                                                          : l;
    changed += want != l;
    l = want;
  }
  return changed;
}

// Labels the ink of a syllable whose vowel lies under the initial by the vowel's shape:
// the bar (the lowest long horizontal stroke of upper ink), its stubs (narrow strokes
// that leave it straight up for ㅗ ㅛ, down for ㅜ ㅠ, as far as they stay narrow) and, in
// a compound, the long upright strokes on the right with the short ticks on them, are
// the vowel's; the rest above the bar is the initial's and, when the syllable has one,
// the rest below it the final's. Returns the pixels changed.
long FixOne(Cell& cell, Stubs stubs, bool compound, bool twoUprights, bool hasFinal) {
  constexpr int kShortestBar = 5;
  constexpr int kWidestStub = 2;
  constexpr int kLongestStub = 6;
  constexpr int kLongestTick = 4;
  std::array<std::uint8_t, kCell * kCell> vowel{};
  std::array<std::uint8_t, kCell> upright{};
  if (compound) FindUprights(cell, twoUprights, upright);
  auto isUpright = [&](int x) { return x >= 0 && x < kCell && upright[x]; };
  // The uprights and the ticks on them.
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      if (!isUpright(x) || !cell.Upper(x, y)) continue;
      vowel[y * kCell + x] = 1;
      for (const int dir : {-1, 1}) {
        int end = x + dir;
        while (cell.Upper(end, y) && !isUpright(end)) end += dir;
        const int tick = (end - x) * dir - 1;
        if (tick > 0 && tick <= kLongestTick)
          for (int t = x + dir; t != end; t += dir) vowel[y * kCell + t] = 1;
      }
    }
  // The bar: the lowest row of upper ink, beside the uprights, nearly as wide as the
  // widest.
  auto barInk = [&](int x, int y) { return cell.Upper(x, y) && !isUpright(x); };
  int widest = 0;
  std::array<int, kCell> first{}, length{};
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell;) {
      if (!barInk(x, y)) {
        ++x;
        continue;
      }
      const int begin = x;
      while (barInk(x, y)) ++x;
      if (x - begin > length[y]) first[y] = begin, length[y] = x - begin;
    }
    widest = std::max(widest, length[y]);
  }
  int bar = -1;
  for (int y = kCell - 1; y >= 0 && bar < 0; --y)
    if (length[y] >= kShortestBar && 4 * length[y] >= 3 * widest) bar = y;
  if (bar < 0) return 0;
  const int left = first[bar], right = first[bar] + length[bar];
  // A bar two pixels thick: the row beside it that runs along the same columns.
  int top = bar, bottom = bar;
  for (const int y : {bar - 1, bar + 1}) {
    if (y < 0 || y >= kCell) continue;
    int covered = 0;
    for (int x = left; x < right; ++x) covered += barInk(x, y);
    if (5 * covered < 4 * length[bar]) continue;
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x < right; ++x)
      if (barInk(x, y)) vowel[y * kCell + x] = 1;
  if (stubs == Stubs::kUp || stubs == Stubs::kDown) {
    const int step = stubs == Stubs::kUp ? -1 : 1;
    const int start = stubs == Stubs::kUp ? top - 1 : bottom + 1;
    for (int x = left; x < right; ++x)
      for (int y = start, rows = 0; rows < kLongestStub && barInk(x, y); y += step, ++rows) {
        if (RunThrough(cell, x, y) > kWidestStub) break;
        vowel[y * kCell + x] = 1;
      }
  }
  long changed = 0;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      std::uint8_t& l = cell.label[y * kCell + x];
      if (l == 0) continue;
      std::uint8_t want = l;
      if (vowel[y * kCell + x])
        want = kVowel;
      else if (y < top)
        want = kInitial;
      else if (y > bottom && hasFinal)
        want = kFinal;
      changed += want != l;
      l = want;
    }
  return changed;
}

// One jamo as a syllable draws it: 1 where it has ink.
using Shape = std::array<std::uint8_t, kCellPixels>;

// The index of the shape of `candidates` nearest to all of `all`: the fewest pixels
// apart, summed over them (the first of those as near).
std::size_t Nearest(const std::vector<Shape>& candidates, const std::vector<Shape>& all) {
  std::size_t nearest = 0;
  long least = -1;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    long cost = 0;
    for (const Shape& other : all)
      for (int p = 0; p < kCellPixels; ++p) cost += candidates[i][p] != other[p];
    if (least < 0 || cost < least) nearest = i, least = cost;
  }
  return nearest;
}

// Runs `relabel(cell, vowel, stubs, hasFinal)` on the labels of each drawn syllable
// whose vowel lies under the initial (with a final only, if `withFinalOnly`), as a
// Cell of `width` columns, writes them back and counts the split's own and other
// again. Returns the sum of what `relabel` returned: the pixels it changed.
template <typename Relabel>
long RelabelUnderVowels(const SyllableDrawings& d, JamoSplit& split, int width, bool withFinalOnly,
                        Relabel relabel) {
  long changed = 0;
  for (int n = 0; n < kSyllables; ++n) {
    const int vowel = n / (kFinals + 1) % kVowels;
    const Stubs stubs = VowelStubs(vowel);
    const bool final = n % (kFinals + 1) != 0;
    if (!d.drawn[n] || stubs == Stubs::kNotUnder || (withFinalOnly && !final)) continue;
    Cell cell;
    cell.width = width;
    for (int p = 0; p < kCellPixels; ++p) cell.label[p] = split.label[InkAt(p, n)];
    changed += relabel(cell, vowel, stubs, final);
    for (int p = 0; p < kCellPixels; ++p) split.label[InkAt(p, n)] = cell.label[p];
  }
  CountJamoPixels(d, split);
  return changed;
}

}  // namespace

long FixHorizontalVowels(const SyllableDrawings& d, JamoSplit& split, int width) {
  return RelabelUnderVowels(
      d, split, width, false, [](Cell& cell, int vowel, Stubs stubs, bool final) {
        return FixOne(cell, stubs, IsCompound(vowel), HasTwoUprights(vowel), final);
      });
}

long SeparateFinals(const SyllableDrawings& d, JamoSplit& split, int width) {
  return RelabelUnderVowels(d, split, width, true, [](Cell& cell, int vowel, Stubs, bool) {
    return SeparateFinal(cell, IsCompound(vowel));
  });
}

long MendLostStrokes(const SyllableDrawings& d, const JamoSplit& split,
                     std::vector<std::uint8_t>& bits) {
  // Each glyph's drawings: the syllables that use it and which of their jamo it is.
  std::vector<std::vector<std::pair<int, int>>> users(kJamoGlyphs);
  for (int n = 0; n < kSyllables; ++n) {
    if (!d.drawn[n]) continue;
    int glyphs[3];
    SyllableJamoGlyphs(n, glyphs[0], glyphs[1], glyphs[2]);
    for (int j = 0; j < 3; ++j)
      if (glyphs[j] >= 0) users[glyphs[j]].push_back({n, j + 1});
  }
  const std::vector<std::uint8_t> allowed = JamoMasks(split);
  long mended = 0;
  std::vector<Shape> shapes;
  for (int g = 0; g < kJamoGlyphs; ++g) {
    const auto& list = users[g];
    if (list.empty()) continue;
    shapes.assign(list.size(), {});
    for (std::size_t i = 0; i < list.size(); ++i)
      for (int p = 0; p < kCellPixels; ++p)
        shapes[i][p] = split.label[InkAt(p, list[i].first)] == list[i].second;
    const std::size_t typical = Nearest(shapes, shapes);
    int kept = 0, ink = 0;
    for (int p = 0; p < kCellPixels; ++p) {
      ink += shapes[typical][p];
      kept += shapes[typical][p] && bits[BitAt(p, g)];
    }
    // Only where the split lets the glyph have ink: no stroke of a neighbour comes in.
    if (kept < kKeptInk * ink) {
      for (int p = 0; p < kCellPixels; ++p)
        bits[BitAt(p, g)] = shapes[typical][p] && allowed[BitAt(p, g)];
      ++mended;
      continue;
    }
    // Else the strokes of the typical drawing that the glyph lacks, unless it draws them
    // a pixel aside: ink of the glyph off the typical drawing within a pixel (a thin
    // stroke that moved is lost, one a pixel aside is still there; the typical drawing's
    // own strokes beside it do not count, or a stub would stop short of its bar).
    std::array<std::uint8_t, kCellPixels> near{};
    for (int p = 0; p < kCellPixels; ++p) {
      if (!bits[BitAt(p, g)] || shapes[typical][p]) continue;
      const int x = p % kCell, y = p / kCell;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && x + dx < kCell && y + dy >= 0 && y + dy < kCell)
            near[(y + dy) * kCell + x + dx] = 1;
    }
    bool added = false;
    for (int p = 0; p < kCellPixels; ++p)
      if (shapes[typical][p] && !bits[BitAt(p, g)] && !near[p] && allowed[BitAt(p, g)])
        bits[BitAt(p, g)] = 1, added = true;
    mended += added;
  }
  return mended;
}

long NarrowCompoundInitials(const SyllableDrawings& d, const JamoSplit& split,
                            std::vector<std::uint8_t>& bits) {
  constexpr int kCompoundSets[] = {3, 4, 7};
  const std::vector<std::uint8_t> allowed = JamoMasks(split);
  long narrowed = 0;
  for (const int set : kCompoundSets)
    for (int initial = 0; initial < kInitials; ++initial) {
      const int g = set * kInitials + initial;
      std::vector<Shape> all, narrow;
      for (int n = 0; n < kSyllables; ++n) {
        if (!d.drawn[n]) continue;
        int glyphs[3];
        SyllableJamoGlyphs(n, glyphs[0], glyphs[1], glyphs[2]);
        if (glyphs[0] != g) continue;
        Shape shape{};
        for (int p = 0; p < kCellPixels; ++p) shape[p] = split.label[InkAt(p, n)] == kInitial;
        all.push_back(shape);
        if (HasTwoUprights(n / (kFinals + 1) % kVowels)) narrow.push_back(shape);
      }
      if (narrow.empty()) continue;
      const std::size_t best = Nearest(narrow, all);
      for (int p = 0; p < kCellPixels; ++p)
        bits[BitAt(p, g)] = narrow[best][p] && allowed[BitAt(p, g)];
      ++narrowed;
    }
  return narrowed;
}

FaceFit FitFace(const SyllableDrawings& d, int rows) {
  long drawn = 0;
  for (const std::uint8_t n : d.drawn) drawn += n != 0;
  const bool sparse = drawn < kSyllables, small = rows < kCell;
  // A small face's syllables are as narrow as they are low: the uprights of its vowels
  // are found in the right half of the columns it draws in.
  int width = kCell;
  if (small) {
    width = 0;
    for (int p = 0; p < kCellPixels; ++p)
      for (int n = 0; n < kSyllables && width <= p % kCell; ++n)
        if (d.drawn[n] && d.ink[InkAt(p, n)]) width = p % kCell + 1;
  }
  FaceFit fit;
  JamoSplit split = SplitSyllables(d);
  if (small) fit.finalPixels = SeparateFinals(d, split, width);
  if (sparse || small) fit.vowelPixels = FixHorizontalVowels(d, split, width);
  fit.bits = FitJamoGlyphs(d, split);
  if (sparse || small) fit.mendedGlyphs = MendLostStrokes(d, split, fit.bits);
  if (sparse) fit.narrowedInitials = NarrowCompoundInitials(d, split, fit.bits);
  fit.foreignGlyphs = GlyphsWithForeignInk(split, fit.bits);
  return fit;
}
