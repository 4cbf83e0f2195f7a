#include "tools/jamo_split.h"

#include <algorithm>
#include <array>

namespace {

// The pixel of a cell that lands on pixel p when the cell is moved by (dx, dy), or -1
// when what lands there comes from outside the cell.
int MovedFrom(int p, int dx, int dy) {
  const int x = p % 16 - dx, y = p / 16 - dy;
  return x < 0 || x > 15 || y < 0 || y > 15 ? -1 : y * 16 + x;
}

// Calls run(p, end, step) for each straight stroke of the pixels where ink(p): a run of
// three or more across (step 1) or down (step 16), from its first pixel p to one step
// past its last, end; the runs across first.
template <typename Ink, typename Run>
void ForEachStraightRun(const Ink& ink, const Run& run) {
  for (const int step : {1, 16})
    for (int p = 0; p < kCellPixels; ++p) {
      if (!ink(p)) continue;
      const bool starts = step == 1 ? p % 16 == 0 || !ink(p - 1) : p < 16 || !ink(p - 16);
      if (!starts) continue;
      int end = p;
      while (end < kCellPixels && ink(end) && (step == 16 || end / 16 == p / 16)) end += step;
      if (end - p >= 3 * step) run(p, end, step);
    }
}

// The glyphs of a glyph's set: the first glyph of the set and how many it has.
void GlyphSet(int g, int& first, int& size) {
  if (g < kFirstVowelGlyph) {
    size = kInitials, first = g - g % kInitials;
  } else if (g < kFirstFinalGlyph) {
    size = kVowels, first = g - (g - kFirstVowelGlyph) % kVowels;
  } else {
    size = kFinals, first = g - (g - kFirstFinalGlyph) % kFinals;
  }
}

// The three glyphs of each syllable (-1: no final).
std::vector<std::array<int, 3>> SyllableGlyphList() {
  std::vector<std::array<int, 3>> list(kSyllables);
  for (int n = 0; n < kSyllables; ++n) SyllableJamoGlyphs(n, list[n][0], list[n][1], list[n][2]);
  return list;
}

// score[p * kJamoGlyphs + g]: how strongly an ink pixel p of a syllable using g is g's.
using Scores = std::vector<double>;

// The glyph whose changes tell whether a stroke of g's syllables is g's: for an initial
// or a final its syllable's vowel glyph, for a vowel its initial glyph. Returns its
// index among the glyphs of its kind.
int Partner(int kind, const std::array<int, 3>& glyphs) {
  return kind == 1 ? glyphs[0] : glyphs[1] - kFirstVowelGlyph;
}
constexpr int kMostPartners = kFirstVowelGlyph;  // 152 initial glyphs

// How much more consistently g's syllables have ink at p than those of the other
// glyphs of g's set (which share g's neighbours, not g). Consistency counts partners,
// not syllables: the share of g's partners with whom g's syllables mostly have ink at
// p, so that a stroke seen beside only two partners (the vowel glyphs used after ㄱ and
// ㅋ alone) is weaker evidence than one seen beside eight. With `label` empty the ink
// counts; else only the ink that `label` gives g's kind.
Scores PartnerScores(const SyllableDrawings& d, const std::vector<std::array<int, 3>>& glyphs,
                     const std::vector<std::uint8_t>& label) {
  const std::size_t pairs = static_cast<std::size_t>(kJamoGlyphs) * kMostPartners;
  std::vector<std::uint16_t> total(pairs, 0);
  std::vector<std::uint16_t> inked(pairs * kCellPixels, 0);
  for (int n = 0; n < kSyllables; ++n) {
    if (!d.drawn[n]) continue;
    for (int kind = 0; kind < 3; ++kind) {
      const int g = glyphs[n][kind];
      if (g < 0) continue;
      const std::size_t pair =
          static_cast<std::size_t>(g) * kMostPartners + Partner(kind, glyphs[n]);
      ++total[pair];
      for (int p = 0; p < kCellPixels; ++p) {
        const bool ink = label.empty() ? d.ink[InkAt(p, n)] != 0 : label[InkAt(p, n)] == kind + 1;
        if (ink) ++inked[pair * kCellPixels + p];
      }
    }
  }
  Scores consistent(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 0);
  std::vector<std::uint8_t> seen(kJamoGlyphs, 0);
  for (int g = 0; g < kJamoGlyphs; ++g) {
    int partners = 0;
    std::vector<int> with(kCellPixels, 0);
    for (int q = 0; q < kMostPartners; ++q) {
      const std::size_t pair = static_cast<std::size_t>(g) * kMostPartners + q;
      if (!total[pair]) continue;
      ++partners;
      for (int p = 0; p < kCellPixels; ++p)
        with[p] += 2 * inked[pair * kCellPixels + p] > total[pair];
    }
    if (!partners) continue;
    seen[g] = 1;
    for (int p = 0; p < kCellPixels; ++p)
      consistent[BitAt(p, g)] = (with[p] + 0.5) / (partners + 1);
  }
  // The same jamo in the other sets: a stroke that the jamo has in no other set (at
  // most a pixel aside) is more likely a neighbour's that the set was made for, as the
  // vowel sets used after ㄱ and ㅋ alone meet their long stroke down.
  Scores elsewhere(consistent.size(), 0);
  for (int g = 0; g < kJamoGlyphs; ++g) {
    int first = 0, size = 0;
    GlyphSet(g, first, size);
    const int groupFirst = g < kFirstVowelGlyph   ? 0
                           : g < kFirstFinalGlyph ? kFirstVowelGlyph
                                                  : kFirstFinalGlyph;
    const int groupEnd = g < kFirstVowelGlyph   ? kFirstVowelGlyph
                         : g < kFirstFinalGlyph ? kFirstFinalGlyph
                                                : kJamoGlyphs;
    for (int h = groupFirst + (g - first); h < groupEnd; h += size) {
      if (h == g || !seen[h]) continue;
      for (int p = 0; p < kCellPixels; ++p) {
        const int x = p % 16, y = p / 16;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && x + dx < 16 && y + dy >= 0 && y + dy < 16)
              elsewhere[BitAt(p, g)] =
                  std::max(elsewhere[BitAt(p, g)], consistent[BitAt(p + dy * 16 + dx, h)]);
      }
    }
  }
  Scores score(consistent.size(), 0);
  for (int g = 0; g < kJamoGlyphs; ++g) {
    if (!seen[g]) continue;
    int first = 0, size = 0;
    GlyphSet(g, first, size);
    std::vector<double> others;
    for (int p = 0; p < kCellPixels; ++p) {
      others.clear();
      for (int h = first; h < first + size; ++h)
        if (h != g && seen[h]) others.push_back(consistent[BitAt(p, h)]);
      // What the neighbours put there is in (nearly) every sibling's syllables; a
      // stroke of g's own kind is missing from some siblings' jamo.
      double neighbours = 0;
      if (!others.empty()) {
        std::sort(others.begin(), others.end());
        neighbours = others[others.size() / 10];
      }
      const double lift = consistent[BitAt(p, g)] - neighbours;
      score[BitAt(p, g)] = lift * (0.5 + 0.5 * elsewhere[BitAt(p, g)]);
    }
  }
  return score;
}

// Labels the ink of syllable n (into label, 1 to 3) by the scores.
void SplitOne(const SyllableDrawings& d, int n, const std::array<int, 3>& glyphs,
              const Scores& score, bool strokes, std::vector<std::uint8_t>& label) {
  const int jamo = glyphs[2] >= 0 ? 3 : 2;
  // Each ink pixel's best jamo on its own.
  std::array<int, kCellPixels> best{};
  for (int p = 0; p < kCellPixels; ++p) {
    if (!d.ink[InkAt(p, n)]) continue;
    int k = 0;
    for (int j = 1; j < jamo; ++j)
      if (score[BitAt(p, glyphs[j])] > score[BitAt(p, glyphs[k])]) k = j;
    best[p] = k;
  }
  // With `strokes`, where strokes touch, each straight stroke (a run of three or more ink
  // pixels across or down) goes whole to the jamo with the greatest score over it when
  // that jamo is also the best of at least half its pixels: a pixel of two strokes goes
  // with the longer. Pixels of no such stroke keep their own best.
  std::array<int, kCellPixels> stroke = best;
  if (strokes) {
    std::array<int, kCellPixels> length{};
    auto ink = [&](int p) { return d.ink[InkAt(p, n)] != 0; };
    ForEachStraightRun(ink, [&](int p, int end, int step) {
      const int run = (end - p) / step;
      std::array<double, 3> sum{};
      std::array<int, 3> votes{};
      for (int q = p; q != end; q += step) {
        for (int j = 0; j < jamo; ++j) sum[j] += score[BitAt(q, glyphs[j])];
        ++votes[best[q]];
      }
      int k = 0;
      for (int j = 1; j < jamo; ++j)
        if (sum[j] > sum[k]) k = j;
      if (2 * votes[k] < run) return;
      for (int q = p; q != end; q += step)
        if (run > length[q]) length[q] = run, stroke[q] = k;
    });
  }
  // The pieces: each goes to the jamo with the greatest score over it, whole when that
  // jamo is also the best of at least seven in ten of its pixels.
  std::array<int, kCellPixels> piece{};
  piece.fill(-1);
  std::array<int, kCellPixels> stack{};
  for (int start = 0; start < kCellPixels; ++start) {
    if (!d.ink[InkAt(start, n)] || piece[start] >= 0) continue;
    int top = 0, size = 0;
    std::array<int, kCellPixels> members{};
    stack[top++] = start;
    piece[start] = start;
    while (top > 0) {
      const int p = stack[--top];
      members[size++] = p;
      const int x = p % 16, y = p / 16;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (x + dx < 0 || x + dx > 15 || y + dy < 0 || y + dy > 15) continue;
          const int q = p + dy * 16 + dx;
          if (d.ink[InkAt(q, n)] && piece[q] < 0) piece[q] = start, stack[top++] = q;
        }
    }
    std::array<double, 3> total{};
    std::array<int, 3> votes{};
    for (int i = 0; i < size; ++i) {
      for (int j = 0; j < jamo; ++j) total[j] += score[BitAt(members[i], glyphs[j])];
      ++votes[best[members[i]]];
    }
    int k = 0;
    for (int j = 1; j < jamo; ++j)
      if (total[j] > total[k]) k = j;
    const bool whole = votes[k] * 10 >= size * 7;
    for (int i = 0; i < size; ++i)
      label[InkAt(members[i], n)] = static_cast<std::uint8_t>(1 + (whole ? k : stroke[members[i]]));
  }
}

void Count(const SyllableDrawings& d, const std::vector<std::array<int, 3>>& glyphs,
           JamoSplit& split) {
  std::fill(split.own.begin(), split.own.end(), 0);
  std::fill(split.other.begin(), split.other.end(), 0);
  for (int n = 0; n < kSyllables; ++n) {
    if (!d.drawn[n]) continue;
    for (int p = 0; p < kCellPixels; ++p) {
      const int l = split.label[InkAt(p, n)];
      if (l == 0) continue;
      for (int j = 0; j < 3; ++j)
        if (glyphs[n][j] >= 0) ++(l == j + 1 ? split.own : split.other)[BitAt(p, glyphs[n][j])];
    }
  }
}

// A vowel glyph that only two or three initials use (the sets after ㄱ, ㅊ and ㅎ, or
// after ㄱ and ㅋ) meets the same few initial glyphs in all its syllables, so the
// drawings cannot tell whose a stroke that they all share is, and that stroke often sits
// a pixel aside from where the other initials have it. The same vowel in the set that
// the other initials use (its twin: the same vowel, beside a final or not as it is) is
// well told apart. WeakVowelTwins returns each weak glyph's twin (-1 for the others);
// TwinShapes, for each weak glyph, how often the twin's syllables have their vowel at
// each pixel, by `split` (made without it); other glyphs get -1.
std::vector<int> WeakVowelTwins(const std::vector<std::array<int, 3>>& glyphs,
                                const std::vector<int>& users) {
  constexpr int kWeakPartners = 3;  // initial letters at most, for a vowel glyph to be weak
  constexpr int kStrongUsers = 4;   // times the weak glyph's users, for a twin
  std::vector<int> twins(kJamoGlyphs, -1);
  std::vector<std::array<std::uint8_t, kInitials>> letters(kJamoGlyphs);
  std::vector<std::uint8_t> withFinal(kJamoGlyphs, 0);
  for (int n = 0; n < kSyllables; ++n) {
    letters[glyphs[n][1]][glyphs[n][0] % kInitials] = 1;
    withFinal[glyphs[n][1]] = glyphs[n][2] >= 0;
  }
  for (int g = kFirstVowelGlyph; g < kFirstFinalGlyph; ++g) {
    int partners = 0;
    for (const std::uint8_t used : letters[g]) partners += used;
    if (!users[g] || partners > kWeakPartners) continue;
    for (int h = kFirstVowelGlyph + (g - kFirstVowelGlyph) % kVowels; h < kFirstFinalGlyph;
         h += kVowels)
      if (h != g && withFinal[h] == withFinal[g] && users[h] >= kStrongUsers * users[g] &&
          (twins[g] < 0 || users[h] > users[twins[g]]))
        twins[g] = h;
  }
  return twins;
}

Scores TwinShapes(const JamoSplit& split) {
  Scores lent(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, -1);
  for (int g = 0; g < kJamoGlyphs; ++g) {
    const int twin = split.twins[g];
    if (twin < 0) continue;
    for (int p = 0; p < kCellPixels; ++p)
      lent[BitAt(p, g)] = static_cast<double>(split.own[BitAt(p, twin)]) / split.users[twin];
  }
  return lent;
}

// The split: scores from the ink, then sharpened twice from the split itself, with the
// weak vowel glyphs' scores taken from `lent` where it has them (none when empty: the
// first split, from which the twins' shapes are taken).
void RunSplit(const SyllableDrawings& d, const std::vector<std::array<int, 3>>& glyphs,
              const Scores& lent, JamoSplit& split) {
  constexpr int kSharpenings = 2;
  std::fill(split.label.begin(), split.label.end(), 0);
  for (int pass = 0; pass <= kSharpenings; ++pass) {
    Scores score = PartnerScores(d, glyphs, pass > 0 ? split.label : std::vector<std::uint8_t>{});
    // Straight strokes go whole only in the last labelling: the fragments they mend
    // would otherwise steer the sharpenings, and a stroke misjudged whole in one pass
    // would be misjudged the same way in every syllable of the next.
    const bool strokes = !lent.empty() && pass == kSharpenings;
    // The scores of a weak vowel glyph's syllable: the pass's, but for its vowel glyph's,
    // which each such syllable writes whole before it is split (SplitOne reads only the
    // syllable's own glyphs), so that one copy serves them all.
    Scores mine = lent.empty() ? Scores{} : score;
    for (int n = 0; n < kSyllables; ++n) {
      if (!d.drawn[n]) continue;
      const int v = glyphs[n][1];
      if (lent.empty() || lent[BitAt(0, v)] < 0) {
        SplitOne(d, n, glyphs[n], score, strokes, split.label);
        continue;
      }
      // A weak vowel glyph's stroke is where the twin has its vowel, moved by the pixel
      // or none that best meets this syllable's ink (after ㄱ a vowel may sit a row
      // higher than after ㅎ, in the same glyph's syllables).
      double best = -1e9;
      int bestDx = 0, bestDy = 0;
      for (const int dy : {0, -1, 1})
        for (const int dx : {0, -1, 1}) {
          double meet = 0;
          for (int p = 0; p < kCellPixels; ++p) {
            const int from = MovedFrom(p, dx, dy);
            if (from >= 0) meet += lent[BitAt(from, v)] * (d.ink[InkAt(p, n)] ? 1 : -1);
          }
          if (meet > best + 1e-9) best = meet, bestDx = dx, bestDy = dy;
        }
      for (int p = 0; p < kCellPixels; ++p) {
        const int from = MovedFrom(p, bestDx, bestDy);
        mine[BitAt(p, v)] = from < 0 ? 0 : lent[BitAt(from, v)];
      }
      SplitOne(d, n, glyphs[n], mine, strokes, split.label);
    }
    Count(d, glyphs, split);
  }
}

}  // namespace

JamoSplit SplitSyllables(const SyllableDrawings& d) {
  const std::vector<std::array<int, 3>> glyphs = SyllableGlyphList();
  JamoSplit split;
  split.label.assign(static_cast<std::size_t>(kCellPixels) * kSyllables, 0);
  split.own.assign(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 0);
  split.other.assign(split.own.size(), 0);
  split.users.assign(kJamoGlyphs, 0);
  for (int n = 0; n < kSyllables; ++n)
    if (d.drawn[n])
      for (const int g : glyphs[n])
        if (g >= 0) ++split.users[g];
  // Once plainly, then again from the start with the weak vowel glyphs shaped by their
  // twins: a stroke that the first split gave the wrong jamo would otherwise stay
  // with it, as each sharpening follows the split before it.
  RunSplit(d, glyphs, {}, split);
  split.twins = WeakVowelTwins(glyphs, split.users);
  RunSplit(d, glyphs, TwinShapes(split), split);
  return split;
}

void CountJamoPixels(const SyllableDrawings& d, JamoSplit& split) {
  Count(d, SyllableGlyphList(), split);
}

std::vector<std::uint8_t> JamoMasks(const JamoSplit& split) {
  std::vector<std::uint8_t> allowed(split.own.size());
  for (std::size_t i = 0; i < allowed.size(); ++i)
    allowed[i] = split.own[i] > 0 && split.own[i] >= split.other[i];
  return allowed;
}

long GlyphsWithForeignInk(const JamoSplit& split, const std::vector<std::uint8_t>& bits) {
  const std::vector<std::uint8_t> allowed = JamoMasks(split);
  long glyphs = 0;
  for (int g = 0; g < kJamoGlyphs; ++g) {
    if (!split.users[g]) continue;  // shaped from another set's glyph of the same jamo
    bool foreign = false;
    for (int p = 0; p < kCellPixels && !foreign; ++p)
      foreign = bits[BitAt(p, g)] && !allowed[BitAt(p, g)];
    glyphs += foreign;
  }
  return glyphs;
}

long RestoreWeakVowelStrokes(const JamoSplit& split, std::vector<std::uint8_t>& bits) {
  const std::vector<std::uint8_t> allowed = JamoMasks(split);
  long restored = 0;
  for (int g = 0; g < kJamoGlyphs; ++g) {
    const int twin = split.twins.empty() ? -1 : split.twins[g];
    if (twin < 0) continue;
    // The twin's glyph moved by the pixel or none that best meets g's own ink.
    auto twinAt = [&](int p, int dx, int dy) {
      const int from = MovedFrom(p, dx, dy);
      return from >= 0 && bits[BitAt(from, twin)] != 0;
    };
    int bestDx = 0, bestDy = 0;
    long best = -1;
    for (const int dy : {0, -1, 1})
      for (const int dx : {0, -1, 1}) {
        long meet = 0;
        for (int p = 0; p < kCellPixels; ++p)
          meet += twinAt(p, dx, dy) ? split.own[BitAt(p, g)] : 0;
        if (meet > best) best = meet, bestDx = dx, bestDy = dy;
      }
    // Each straight stroke of the moved twin (a run of three or more pixels across or
    // down) that g does not have, not even a pixel aside for most of its length.
    auto near = [&](int p) {
      const int x = p % 16, y = p / 16;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && x + dx < 16 && y + dy >= 0 && y + dy < 16 &&
              bits[BitAt(p + dy * 16 + dx, g)])
            return true;
      return false;
    };
    std::vector<std::uint8_t> add(kCellPixels, 0);
    auto moved = [&](int p) { return twinAt(p, bestDx, bestDy); };
    ForEachStraightRun(moved, [&](int p, int end, int step) {
      int had = 0;
      for (int q = p; q != end; q += step) had += near(q);
      if (2 * had >= (end - p) / step) return;
      for (int q = p; q != end; q += step) add[q] = allowed[BitAt(q, g)] && !bits[BitAt(q, g)];
    });
    for (int p = 0; p < kCellPixels; ++p)
      if (add[p]) bits[BitAt(p, g)] = 1, ++restored;
  }
  return restored;
}

std::vector<std::uint8_t> FitJamoGlyphs(const SyllableDrawings& d, const JamoSplit& split) {
  std::vector<std::uint8_t> bits = DeriveJamoGlyphs(d, JamoMasks(split));
  RestoreWeakVowelStrokes(split, bits);
  return bits;
}
