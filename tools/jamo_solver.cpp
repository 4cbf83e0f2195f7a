// The solver. A composed pixel is the OR of the chosen glyphs' pixels, so each of the
// 256 pixel positions is a problem of its own: 344 glyph bits, and for each drawn
// syllable "ink here" or "no ink here". Each of those splits further:
//   - syllables without a final use initial sets 0..4 and vowel sets 0..1 only, and
//     initial set s meets vowel set t in exactly one block of syllables (the
//     initials whose vowel set is t, the vowels whose initial set is s); a block has
//     at most 9 vowels, so it is solved exactly by trying every pattern of its vowel
//     glyphs, each initial glyph then being best on its own;
//   - syllables with a final use initial sets 5..7, vowel sets 2..3 and the finals.
//     With the finals fixed, their initials and vowels form blocks in the same way
//     and are solved exactly; with the initials and vowels fixed, each final glyph is
//     best on its own. The two steps alternate until neither improves.
// Round 1 minimises the wrong pixels. A syllable is only right when all its 256
// pixels are, so the later rounds weigh each syllable by how close it is: getting it
// right at one pixel is worth a lot when all its other pixels are right, and four
// times less for each other pixel of it that is still wrong.
//
// Pixel by pixel, those rounds never see that two syllables compete for the same
// glyph bits. The exact-set search does: a set of syllables can all be exact at once
// exactly when no member's ink pixel has all its glyphs forced blank by the members
// without ink there (with every other bit inked, each member is then covered). Members
// are added greedily, nearest to exact first, in several orders; the largest set is
// then held exact (its weight outweighs everything else) while the rounds run again.
//
// Everything is deterministic: fixed orders, a fixed-seed shuffle, ties go to "no ink".
#include "tools/jamo_solver.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "core/hanbitmap_core.h"

namespace {

// Glyph numbers (file offset / 32) of 0-based jamo in a set, and the sets the
// composer picks, by 0-based initial and vowel and by final (0 = none): both
// from the core's rule book (han_core_jamo_offset, han_core_jamo_sets), whose
// glyph numbers count from 1.
int GlyphAt(int group, int set, int glyph) {
  return static_cast<int>(han_core_jamo_offset(group, set, glyph) / kJamoGlyphBytes);
}
int InitialGlyph(int set, int initial) { return GlyphAt(HAN_CORE_INITIAL, set, initial + 1); }
int VowelGlyph(int set, int vowel) { return GlyphAt(HAN_CORE_VOWEL, set, vowel + 1); }
int FinalGlyph(int set, int final) { return GlyphAt(HAN_CORE_FINAL, set, final); }

// The variant sets of a syllable's jamo (each present, so that each has one).
int SetOf(int which, int initial, int vowel, bool hasFinal) {
  const HanCoreJamo jamo{static_cast<std::uint8_t>(initial + 1),
                         static_cast<std::uint8_t>(vowel + 1),
                         static_cast<std::uint8_t>(hasFinal ? 1 : 0)};
  std::uint8_t sets[3];
  han_core_jamo_sets(&jamo, sets);
  return sets[which];
}
int InitialSet(int vowel, bool hasFinal) { return SetOf(0, 0, vowel, hasFinal); }
int VowelSet(int initial, bool hasFinal) { return SetOf(1, initial, 0, hasFinal); }
int FinalSet(int vowel) { return SetOf(2, 0, vowel, true); }

// The glyphs that compose one syllable.
struct SyllableGlyphs {
  int initial;
  int vowel;
  int final;  // -1: no final
};

std::vector<SyllableGlyphs> MakeSyllableGlyphs() {
  std::vector<SyllableGlyphs> glyphs(kSyllables);
  for (int l = 0; l < kInitials; ++l)
    for (int v = 0; v < kVowels; ++v)
      for (int t = 0; t <= kFinals; ++t)
        glyphs[SyllableNumber(l, v, t)] = {InitialGlyph(InitialSet(v, t > 0), l),
                                           VowelGlyph(VowelSet(l, t > 0), v),
                                           t == 0 ? -1 : FinalGlyph(FinalSet(v), t)};
  return glyphs;
}

const std::vector<SyllableGlyphs> kSyllableGlyphs = MakeSyllableGlyphs();

// A block of syllables in which one initial set and one vowel set meet: those of
// the listed initials and vowels, without a final or with each of the 27 finals.
struct Block {
  bool hasFinal;
  int initialSet;
  int vowelSet;
  std::vector<int> initials;
  std::vector<int> vowels;  // at most 9 with the shared table: 2^9 patterns to try
};

std::vector<Block> MakeBlocks() {
  std::vector<Block> blocks;
  for (const bool hasFinal : {false, true})
    for (int s = 0; s < kInitialSets; ++s)
      for (int t = 0; t < kVowelSets; ++t) {
        Block block{hasFinal, s, t, {}, {}};
        for (int l = 0; l < kInitials; ++l)
          if (VowelSet(l, hasFinal) == t) block.initials.push_back(l);
        for (int v = 0; v < kVowels; ++v)
          if (InitialSet(v, hasFinal) == s) block.vowels.push_back(v);
        if (!block.initials.empty() && !block.vowels.empty()) blocks.push_back(block);
      }
  return blocks;
}

const std::vector<Block> kBlocks = MakeBlocks();

// The syllables that use each glyph.
std::vector<std::vector<int>> MakeGlyphUsers() {
  std::vector<std::vector<int>> users(kJamoGlyphs);
  for (int n = 0; n < kSyllables; ++n) {
    const SyllableGlyphs& g = kSyllableGlyphs[n];
    users[g.initial].push_back(n);
    users[g.vowel].push_back(n);
    if (g.final >= 0) users[g.final].push_back(n);
  }
  return users;
}

const std::vector<std::vector<int>> kGlyphUsers = MakeGlyphUsers();

// One pixel position: which syllables have ink there, what getting each of them
// right there is worth, and the glyph bits (read and improved in place).
struct PixelProblem {
  const std::uint8_t* ink;      // [kSyllables], 1 = ink
  const std::int64_t* weight;   // [kSyllables]
  const std::int64_t* inkCost;  // [kJamoGlyphs], the tie-break cost of ink in each glyph
  const std::uint8_t* allowed;  // [kJamoGlyphs], 0 = the glyph's jamo never has ink here
  std::uint8_t* bits;           // [kJamoGlyphs], 1 = ink
};

bool Composed(const std::uint8_t* bits, int n) {
  const SyllableGlyphs& g = kSyllableGlyphs[n];
  return bits[g.initial] || bits[g.vowel] || (g.final >= 0 && bits[g.final]);
}

// Whether syllable n comes out wrong at a pixel with these glyph bits and this ink.
bool Wrong(const std::uint8_t* bits, const std::uint8_t* ink, int n) {
  return Composed(bits, n) != (ink[n] != 0);
}

bool Wrong(const PixelProblem& p, int n) { return Wrong(p.bits, p.ink, n); }

std::int64_t Cost(const PixelProblem& p) {
  std::int64_t cost = 0;
  for (int n = 0; n < kSyllables; ++n)
    if (p.weight[n] != 0 && Wrong(p, n)) cost += p.weight[n];
  for (int g = 0; g < kJamoGlyphs; ++g)
    if (p.bits[g]) cost += p.inkCost[g];
  return cost;
}

// Sets the initials and vowels of one block to their best, the finals' bits fixed.
void SolveBlock(const Block& block, const PixelProblem& p) {
  const int initials = static_cast<int>(block.initials.size());
  const int vowels = static_cast<int>(block.vowels.size());
  // For each pair (initial i, vowel j): the cost of its syllables when the initial or
  // the vowel has ink (lit) and when neither has (unlit, the final alone decides).
  std::vector<std::int64_t> lit(initials * vowels), unlit(initials * vowels);
  const int firstFinal = block.hasFinal ? 1 : 0;
  const int lastFinal = block.hasFinal ? kFinals : 0;
  for (int i = 0; i < initials; ++i)
    for (int j = 0; j < vowels; ++j) {
      std::int64_t costLit = 0, costUnlit = 0;
      for (int t = firstFinal; t <= lastFinal; ++t) {
        const int n = SyllableNumber(block.initials[i], block.vowels[j], t);
        const bool ink = p.ink[n] != 0;
        const bool finalInk = t > 0 && p.bits[kSyllableGlyphs[n].final];
        if (!ink) costLit += p.weight[n];
        if (ink != finalInk) costUnlit += p.weight[n];
      }
      lit[i * vowels + j] = costLit;
      unlit[i * vowels + j] = costUnlit;
    }
  // Every pattern of the vowel glyphs, in Gray-code order so that each step turns
  // one vowel on or off. For initial i, inked[i] is its cost with ink (all its pairs
  // lit) and plain[i] its cost without ink under the current pattern.
  std::vector<std::int64_t> inked(initials, 0), plain(initials, 0);
  for (int i = 0; i < initials; ++i)
    for (int j = 0; j < vowels; ++j) {
      inked[i] += lit[i * vowels + j];
      plain[i] += unlit[i * vowels + j];
    }
  std::vector<std::int64_t> initialInk(initials), vowelInk(vowels);
  std::vector<std::uint8_t> initialOpen(initials);
  for (int i = 0; i < initials; ++i) {
    initialInk[i] = p.inkCost[InitialGlyph(block.initialSet, block.initials[i])];
    initialOpen[i] = p.allowed[InitialGlyph(block.initialSet, block.initials[i])];
  }
  for (int j = 0; j < vowels; ++j)
    vowelInk[j] = p.inkCost[VowelGlyph(block.vowelSet, block.vowels[j])];
  std::int64_t patternInk = 0;  // tie-break cost of the vowels inked by the pattern
  auto total = [&] {
    std::int64_t sum = patternInk;
    for (int i = 0; i < initials; ++i)
      sum += initialOpen[i] ? std::min(inked[i] + initialInk[i], plain[i]) : plain[i];
    return sum;
  };
  // Vowel glyphs that may not have ink here stay off in every pattern.
  std::vector<int> open;
  for (int j = 0; j < vowels; ++j)
    if (p.allowed[VowelGlyph(block.vowelSet, block.vowels[j])]) open.push_back(j);
  std::int64_t best = total();
  unsigned bestPattern = 0, pattern = 0;
  for (unsigned step = 1; step < (1u << open.size()); ++step) {
    const int j = open[__builtin_ctz(step)];
    pattern ^= 1u << j;
    const bool on = (pattern >> j) & 1u;
    patternInk += on ? vowelInk[j] : -vowelInk[j];
    for (int i = 0; i < initials; ++i) {
      const std::int64_t delta = lit[i * vowels + j] - unlit[i * vowels + j];
      plain[i] += on ? delta : -delta;
    }
    const std::int64_t cost = total();
    if (cost < best) best = cost, bestPattern = pattern;
  }
  // Apply the best pattern and the initials that go with it.
  std::fill(plain.begin(), plain.end(), 0);
  for (int j = 0; j < vowels; ++j) {
    const bool on = (bestPattern >> j) & 1u;
    p.bits[VowelGlyph(block.vowelSet, block.vowels[j])] = on;
    for (int i = 0; i < initials; ++i) plain[i] += on ? lit[i * vowels + j] : unlit[i * vowels + j];
  }
  for (int i = 0; i < initials; ++i)
    p.bits[InitialGlyph(block.initialSet, block.initials[i])] =
        initialOpen[i] && inked[i] + initialInk[i] < plain[i];
}

// Sets every final glyph to its best, the initials and vowels fixed.
void SolveFinals(const PixelProblem& p) {
  for (int g = kFirstFinalGlyph; g < kJamoGlyphs; ++g) {
    std::int64_t costInked = 0, costPlain = 0;
    for (const int n : kGlyphUsers[g]) {
      const SyllableGlyphs& s = kSyllableGlyphs[n];
      if (p.bits[s.initial] || p.bits[s.vowel]) continue;  // lit either way
      (p.ink[n] ? costPlain : costInked) += p.weight[n];
    }
    p.bits[g] = p.allowed[g] && costInked + p.inkCost[g] < costPlain;
  }
}

// Improves the glyph bits of one pixel under its weights; never makes them worse.
void SolvePixel(const PixelProblem& p) {
  std::int64_t cost = Cost(p);
  for (;;) {
    for (const Block& block : kBlocks) SolveBlock(block, p);
    SolveFinals(p);
    const std::int64_t next = Cost(p);
    if (next >= cost) return;
    cost = next;
  }
}

// Returns the wrong pixels of each syllable (0 for those without a drawing).
std::vector<int> WrongPixels(const SyllableDrawings& d, const std::vector<std::uint8_t>& bits) {
  std::vector<int> wrong(kSyllables, 0);
  for (int p = 0; p < kCellPixels; ++p) {
    const std::uint8_t* pixelInk = &d.ink[InkAt(p, 0)];
    const std::uint8_t* pixelBits = &bits[BitAt(p, 0)];
    for (int n = 0; n < kSyllables; ++n)
      if (d.drawn[n]) wrong[n] += Wrong(pixelBits, pixelInk, n);
  }
  return wrong;
}

bool BetterThan(const Fidelity& a, const Fidelity& b) {
  return a.exact != b.exact ? a.exact > b.exact : a.wrongPixels < b.wrongPixels;
}

// What the eye sees on a sheet of the drawn syllables: each exact one counts, and each
// wrong pixel elsewhere costs a hundredth of one. Past that trade the sheet shows more
// smudged syllables than it gains clean ones (on a serif face, the local search's set
// gave 29 more exact syllables for 17,900 more wrong pixels, a visibly worse sheet).
long Score(const Fidelity& f) { return 100 * f.exact - f.wrongPixels; }

Fidelity Tally(const SyllableDrawings& d, const std::vector<int>& wrong) {
  Fidelity f;
  for (int n = 0; n < kSyllables; ++n)
    if (d.drawn[n]) ++f.drawn, f.exact += wrong[n] == 0, f.wrongPixels += wrong[n];
  return f;
}

// A drawn syllable's weight is a multiple of this, so that the tie-break costs of all
// glyphs of a pixel together stay below the least weight of a syllable.
constexpr std::int64_t kDrawnScale = std::int64_t{1} << 16;
constexpr std::int64_t kMaxInkCost = 255;  // 344 of them stay below kDrawnScale

// Where drawn syllables leave the choice open (a stroke that either of two glyphs
// could carry), ink goes to the glyph whose drawn syllables have ink there most
// often: the stroke then belongs to the jamo it is part of, and the syllables without
// a drawing, which combine the glyphs anew, get no stroke of a jamo they lack.
// Returns the cost of ink in each glyph at each pixel, laid out as the bits.
std::vector<std::int64_t> InkCosts(const SyllableDrawings& d) {
  std::vector<std::int64_t> cost(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, kMaxInkCost);
  for (int g = 0; g < kJamoGlyphs; ++g) {
    std::vector<int> drawn;
    for (const int n : kGlyphUsers[g])
      if (d.drawn[n]) drawn.push_back(n);
    if (drawn.empty()) continue;
    for (int p = 0; p < kCellPixels; ++p) {
      long inked = 0;
      for (const int n : drawn) inked += d.ink[InkAt(p, n)];
      cost[BitAt(p, g)] =
          kMaxInkCost * (static_cast<long>(drawn.size()) - inked) / static_cast<long>(drawn.size());
    }
  }
  return cost;
}

// The rounds above, from `bits` as they are. Syllables in `held` (may be empty) carry a
// weight that outweighs all others together, so that when `bits` start with them all
// exact they stay exact. Returns the best bits seen.
std::vector<std::uint8_t> RunRounds(const SyllableDrawings& d, std::vector<std::uint8_t> bits,
                                    const std::vector<std::uint8_t>& held,
                                    const std::vector<std::uint8_t>& allowed) {
  constexpr std::int64_t kExactWorth = std::int64_t{1} << 20;
  constexpr std::int64_t kHeldWorth = std::int64_t{1} << 48;
  constexpr int kMaxRounds = 12;
  std::vector<std::int64_t> weight(kSyllables);
  for (int n = 0; n < kSyllables; ++n)
    weight[n] = !d.drawn[n] ? 0 : held[n] ? kHeldWorth : kDrawnScale;
  const std::vector<std::int64_t> inkCost = InkCosts(d);
  auto problem = [&](int p) {
    return PixelProblem{&d.ink[InkAt(p, 0)], weight.data(), &inkCost[BitAt(p, 0)],
                        &allowed[BitAt(p, 0)], &bits[BitAt(p, 0)]};
  };
  for (int p = 0; p < kCellPixels; ++p) SolvePixel(problem(p));

  // wrong[n]: wrong pixels of syllable n under the current bits, kept up to date.
  std::vector<int> wrong = WrongPixels(d, bits);
  std::vector<std::uint8_t> best = bits;
  Fidelity bestFidelity = Tally(d, wrong);
  std::vector<std::uint8_t> before(kSyllables);
  for (int round = 0; round < kMaxRounds; ++round) {
    for (int p = 0; p < kCellPixels; ++p) {
      const PixelProblem pp = problem(p);
      for (int n = 0; n < kSyllables; ++n) {
        if (!d.drawn[n]) continue;
        before[n] = Wrong(pp, n);
        const int elsewhere = wrong[n] - before[n];
        weight[n] =
            held[n] ? kHeldWorth : kDrawnScale * (1 + (kExactWorth >> std::min(62, 2 * elsewhere)));
      }
      SolvePixel(pp);
      for (int n = 0; n < kSyllables; ++n)
        if (d.drawn[n]) wrong[n] += Wrong(pp, n) - before[n];
    }
    const Fidelity f = Tally(d, wrong);
    if (!BetterThan(f, bestFidelity)) break;
    bestFidelity = f;
    best = bits;
  }
  return best;
}

// The exact-set search. blank[p * kJamoGlyphs + g] counts the members without ink at
// p that use glyph g: while it is non-zero the bit must stay blank.
struct ExactSet {
  std::vector<std::uint8_t> member;  // [kSyllables]
  std::vector<int> blank;            // [kCellPixels * kJamoGlyphs]
  long size = 0;
};

// Whether member m is still covered at pixel p (it has ink there) once the glyphs
// `more` (-1 for none) are blank there too.
bool CoveredAfter(const ExactSet& set, int p, int m, const int (&more)[3]) {
  const SyllableGlyphs& s = kSyllableGlyphs[m];
  for (const int g : {s.initial, s.vowel, s.final}) {
    if (g < 0 || set.blank[BitAt(p, g)] != 0) continue;
    if (g != more[0] && g != more[1] && g != more[2]) return true;
  }
  return false;
}

// Adds syllable n to the set when all members, n too, can then still be exact.
// Returns whether it did.
bool TryAdd(const SyllableDrawings& d, ExactSet& set, int n) {
  const SyllableGlyphs& s = kSyllableGlyphs[n];
  const int glyphs[3] = {s.initial, s.vowel, s.final};
  for (int p = 0; p < kCellPixels; ++p) {
    if (d.ink[InkAt(p, n)]) {
      bool covered = false;
      for (const int g : glyphs) covered |= g >= 0 && set.blank[BitAt(p, g)] == 0;
      if (!covered) return false;
      continue;
    }
    for (const int g : glyphs) {
      if (g < 0 || set.blank[BitAt(p, g)] != 0) continue;
      for (const int m : kGlyphUsers[g])
        if (set.member[m] && d.ink[InkAt(p, m)] && !CoveredAfter(set, p, m, glyphs)) return false;
    }
  }
  for (int p = 0; p < kCellPixels; ++p)
    if (!d.ink[InkAt(p, n)])
      for (const int g : glyphs)
        if (g >= 0) ++set.blank[BitAt(p, g)];
  set.member[n] = 1;
  ++set.size;
  return true;
}

// A glyph bit that may not have ink counts as blanked once for good.
ExactSet GrowExactSet(const SyllableDrawings& d, const std::vector<int>& order,
                      const std::vector<std::uint8_t>& allowed) {
  ExactSet set{std::vector<std::uint8_t>(kSyllables, 0),
               std::vector<int>(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 0), 0};
  for (std::size_t i = 0; i < allowed.size(); ++i) set.blank[i] = !allowed[i];
  for (const int n : order) TryAdd(d, set, n);
  return set;
}

void Remove(const SyllableDrawings& d, ExactSet& set, int n) {
  const SyllableGlyphs& s = kSyllableGlyphs[n];
  for (int p = 0; p < kCellPixels; ++p)
    if (!d.ink[InkAt(p, n)]) {
      --set.blank[BitAt(p, s.initial)], --set.blank[BitAt(p, s.vowel)];
      if (s.final >= 0) --set.blank[BitAt(p, s.final)];
    }
  set.member[n] = 0;
  --set.size;
}

// Returns the members that keep syllable x out of the set: those that blank all of
// x's glyphs at one of its ink pixels (for each such pixel, the blankers of the glyph
// with fewest), and those that x's blanks would leave uncovered.
std::vector<int> Blockers(const SyllableDrawings& d, const ExactSet& set, int x) {
  const SyllableGlyphs& s = kSyllableGlyphs[x];
  const int glyphs[3] = {s.initial, s.vowel, s.final};
  std::vector<int> blockers;
  for (int p = 0; p < kCellPixels; ++p) {
    if (d.ink[InkAt(p, x)]) {
      bool covered = false;
      int fewest = -1;
      for (const int g : glyphs) {
        if (g < 0) continue;
        covered |= set.blank[BitAt(p, g)] == 0;
        if (fewest < 0 || set.blank[BitAt(p, g)] < set.blank[BitAt(p, fewest)]) fewest = g;
      }
      if (covered) continue;
      for (const int m : kGlyphUsers[fewest])
        if (set.member[m] && !d.ink[InkAt(p, m)]) blockers.push_back(m);
      continue;
    }
    for (const int g : glyphs) {
      if (g < 0 || set.blank[BitAt(p, g)] != 0) continue;
      for (const int m : kGlyphUsers[g])
        if (set.member[m] && d.ink[InkAt(p, m)] && !CoveredAfter(set, p, m, glyphs))
          blockers.push_back(m);
    }
  }
  std::sort(blockers.begin(), blockers.end());
  blockers.erase(std::unique(blockers.begin(), blockers.end()), blockers.end());
  return blockers;
}

// Returns a large set of drawn syllables that can all be exact at once. Greedy passes,
// nearest to exact under `bits` first (ties shuffled), give a start; then a local
// search forces in a near-exact outsider, drops the members in its way, refills
// greedily, and keeps the change unless the set shrank.
std::vector<std::uint8_t> FindExactSet(const SyllableDrawings& d,
                                       const std::vector<std::uint8_t>& bits,
                                       const std::vector<std::uint8_t>& allowed, int kMoves) {
  constexpr int kPasses = 8;
  constexpr std::size_t kMaxBlockers = 5;
  const std::vector<int> wrong = WrongPixels(d, bits);
  std::vector<int> order;
  for (int n = 0; n < kSyllables; ++n)
    if (d.drawn[n]) order.push_back(n);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return wrong[a] < wrong[b]; });
  std::mt19937 random(13);
  ExactSet best{};
  for (int pass = 0; pass < kPasses; ++pass) {
    // Pass 0 keeps the order; later ones let syllables of similar distance mix.
    std::vector<int> tried = order;
    std::vector<int> key(kSyllables, 0);
    for (const int n : tried) key[n] = wrong[n] * 4 + (pass ? static_cast<int>(random() % 12) : 0);
    std::stable_sort(tried.begin(), tried.end(), [&](int a, int b) { return key[a] < key[b]; });
    ExactSet set = GrowExactSet(d, tried, allowed);
    if (set.size > best.size) best = std::move(set);
  }
  // rank[n]: place of syllable n in the order, to refill in that order.
  std::vector<int> rank(kSyllables, 0);
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<int>(i);
  ExactSet& set = best;
  std::vector<int> refill;
  for (int move = 0; move < kMoves && !order.empty(); ++move) {
    const int x = order[random() % order.size()];
    if (set.member[x]) continue;
    const std::vector<int> blockers = Blockers(d, set, x);
    if (blockers.size() > kMaxBlockers) continue;
    for (const int m : blockers) Remove(d, set, m);
    if (!TryAdd(d, set, x)) {
      for (const int m : blockers) TryAdd(d, set, m);
      continue;
    }
    // Only syllables that share a glyph with a dropped member can have come free.
    refill.clear();
    for (const int m : blockers)
      for (const int g :
           {kSyllableGlyphs[m].initial, kSyllableGlyphs[m].vowel, kSyllableGlyphs[m].final})
        if (g >= 0)
          for (const int n : kGlyphUsers[g])
            if (d.drawn[n] && !set.member[n]) refill.push_back(n);
    std::sort(refill.begin(), refill.end(), [&](int a, int b) { return rank[a] < rank[b]; });
    refill.erase(std::unique(refill.begin(), refill.end()), refill.end());
    std::vector<int> added = {x};
    for (const int n : refill)
      if (TryAdd(d, set, n)) added.push_back(n);
    if (added.size() >= blockers.size()) continue;  // kept: the set did not shrink
    for (const int n : added) Remove(d, set, n);
    for (const int m : blockers) TryAdd(d, set, m);
  }
  return best.member;
}

// Starting bits with every member of `held` exact: blank where a member without ink
// there uses the glyph, ink elsewhere.
std::vector<std::uint8_t> HeldStart(const SyllableDrawings& d,
                                    const std::vector<std::uint8_t>& held,
                                    const std::vector<std::uint8_t>& allowed) {
  std::vector<std::uint8_t> bits = allowed;
  for (int p = 0; p < kCellPixels; ++p)
    for (int n = 0; n < kSyllables; ++n) {
      if (!held[n] || d.ink[InkAt(p, n)]) continue;
      const SyllableGlyphs& g = kSyllableGlyphs[n];
      bits[BitAt(p, g.initial)] = bits[BitAt(p, g.vowel)] = 0;
      if (g.final >= 0) bits[BitAt(p, g.final)] = 0;
    }
  return bits;
}

// Glyph groups: first glyph, sets and glyphs a set.
struct Group {
  int first, sets, size;
};
constexpr Group kGroups[3] = {{0, kInitialSets, kInitials},
                              {kFirstVowelGlyph, kVowelSets, kVowels},
                              {kFirstFinalGlyph, kFinalSets, kFinals}};

int GlyphDistance(const std::vector<std::uint8_t>& bits, int a, int b) {
  int distance = 0;
  for (int p = 0; p < kCellPixels; ++p) distance += bits[BitAt(p, a)] != bits[BitAt(p, b)];
  return distance;
}

// Gives each glyph that no drawn syllable uses the shape of the same jamo in the set
// nearest to its own: the set whose glyphs, over the jamo both sets have drawn, differ
// least on average. Returns how many glyphs it shaped.
long ShapeUnusedGlyphs(const SyllableDrawings& d, std::vector<std::uint8_t>& bits) {
  std::vector<std::uint8_t> used(kJamoGlyphs, 0);
  for (int g = 0; g < kJamoGlyphs; ++g)
    for (const int n : kGlyphUsers[g]) used[g] |= d.drawn[n];
  long shaped = 0;
  for (const Group& group : kGroups)
    for (int set = 0; set < group.sets; ++set)
      for (int j = 0; j < group.size; ++j) {
        const int g = group.first + set * group.size + j;
        if (used[g]) continue;
        int bestSet = -1;
        double bestDistance = 0;
        for (int other = 0; other < group.sets; ++other) {
          const int source = group.first + other * group.size + j;
          if (other == set || !used[source]) continue;
          long sum = 0, count = 0;
          for (int k = 0; k < group.size; ++k) {
            const int a = group.first + set * group.size + k;
            const int b = group.first + other * group.size + k;
            if (used[a] && used[b]) sum += GlyphDistance(bits, a, b), ++count;
          }
          const double distance = count ? static_cast<double>(sum) / count : 1e9;
          if (bestSet < 0 || distance < bestDistance) bestSet = other, bestDistance = distance;
        }
        if (bestSet < 0) continue;  // this jamo is drawn in no set: it stays blank
        const int source = group.first + bestSet * group.size + j;
        for (int p = 0; p < kCellPixels; ++p) bits[BitAt(p, g)] = bits[BitAt(p, source)];
        ++shaped;
      }
  return shaped;
}

}  // namespace

SyllableDrawings MakeSyllableDrawings() {
  return SyllableDrawings{
      std::vector<std::uint8_t>(static_cast<std::size_t>(kCellPixels) * kSyllables, 0),
      std::vector<std::uint8_t>(kSyllables, 0)};
}

int SyllableNumber(int initial, int vowel, int final) {
  return (initial * kVowels + vowel) * (kFinals + 1) + final;
}

void SyllableJamoGlyphs(int n, int& initial, int& vowel, int& final) {
  const SyllableGlyphs& g = kSyllableGlyphs[n];
  initial = g.initial, vowel = g.vowel, final = g.final;
}

std::vector<std::uint8_t> DeriveJamoGlyphs(const SyllableDrawings& d) {
  return DeriveJamoGlyphs(
      d, std::vector<std::uint8_t>(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 1));
}

std::vector<std::uint8_t> DeriveJamoGlyphs(const SyllableDrawings& d,
                                           const std::vector<std::uint8_t>& allowed) {
  // Start: each glyph's ink is what all drawn syllables that use it have in common.
  std::vector<std::uint8_t> none(kSyllables, 0);
  std::vector<std::uint8_t> bits = HeldStart(d, d.drawn, allowed);
  bits = RunRounds(d, bits, none, allowed);
  Fidelity best = MeasureFidelity(d, bits);

  // Then hold a large exact set and solve again: the greedy set, then one grown by the
  // local search. Holding a set exact costs pixels in the other syllables, so a result
  // is kept only when its score rises (see Score).
  for (const int moves : {0, 20000}) {
    const std::vector<std::uint8_t> held = FindExactSet(d, bits, allowed, moves);
    const std::vector<std::uint8_t> next = RunRounds(d, HeldStart(d, held, allowed), held, allowed);
    const Fidelity f = MeasureFidelity(d, next);
    if (Score(f) <= Score(best)) continue;
    best = f;
    bits = next;
  }
  ShapeUnusedGlyphs(d, bits);
  return bits;
}

Fidelity MeasureFidelity(const SyllableDrawings& d, const std::vector<std::uint8_t>& bits) {
  Fidelity f = Tally(d, WrongPixels(d, bits));
  for (int g = 0; g < kJamoGlyphs; ++g) {
    bool used = false;
    for (const int n : kGlyphUsers[g]) used |= d.drawn[n] != 0;
    f.unusedGlyphs += !used;
  }
  return f;
}

std::vector<std::uint8_t> JamoFontBytes(const std::vector<std::uint8_t>& bits) {
  std::vector<std::uint8_t> font(kJamoFontBytes, 0);
  for (int g = 0; g < kJamoGlyphs; ++g)
    for (int p = 0; p < kCellPixels; ++p)
      if (bits[BitAt(p, g)])
        font[g * kJamoGlyphBytes + p / 8] |= static_cast<std::uint8_t>(0x80u >> (p % 8));
  return font;
}

std::vector<std::uint8_t> ComposeSyllable(const std::vector<std::uint8_t>& font, int n) {
  std::vector<std::uint8_t> glyph(kJamoGlyphBytes, 0);
  const SyllableGlyphs& g = kSyllableGlyphs[n];
  for (int i = 0; i < kJamoGlyphBytes; ++i) {
    glyph[i] = font[g.initial * kJamoGlyphBytes + i] | font[g.vowel * kJamoGlyphBytes + i];
    if (g.final >= 0) glyph[i] |= font[g.final * kJamoGlyphBytes + i];
  }
  return glyph;
}
