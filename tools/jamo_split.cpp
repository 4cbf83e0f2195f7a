#include "tools/jamo_split.h"

#include <algorithm>
#include <array>

namespace {

std::size_t InkAt(int p, int n) { return static_cast<std::size_t>(p) * kSyllables + n; }
std::size_t BitAt(int p, int g) { return static_cast<std::size_t>(p) * kJamoGlyphs + g; }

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
              const Scores& score, std::vector<std::uint8_t>& label) {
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
      label[InkAt(members[i], n)] = static_cast<std::uint8_t>(1 + (whole ? k : best[members[i]]));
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
  constexpr int kSharpenings = 2;
  Scores score = PartnerScores(d, glyphs, {});
  for (int pass = 0; pass <= kSharpenings; ++pass) {
    if (pass > 0) score = PartnerScores(d, glyphs, split.label);
    for (int n = 0; n < kSyllables; ++n)
      if (d.drawn[n]) SplitOne(d, n, glyphs[n], score, split.label);
    Count(d, glyphs, split);
  }
  return split;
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
