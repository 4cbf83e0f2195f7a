// make_han_fnt: derives the jamo glyphs of a Hangul font in the 8x4x4 layout
// ("Han.Fnt") from the 11,172 precomposed syllables of GNU Unifont, so that
// composing a syllable from its jamo reproduces Unifont's drawing of it as closely
// as the layout allows. Prints how close it came.
//
// usage: make_han_fnt unifont.hex Han.Fnt
//
// A composed pixel is the OR of the chosen glyphs' pixels, so each of the 256 pixel
// positions is a problem of its own: 344 glyph bits, and for each syllable "ink
// here" or "no ink here". Each of those splits further:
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
// times less for each other pixel of it that is still wrong. That trades a few
// stray pixels for more syllables that come out exactly right.
//
// Everything is deterministic: fixed orders, no randomness, ties go to "no ink".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "hangul/jamo_tables.h"
#include "tools/output_file.h"
#include "tools/unifont_hex.h"

namespace {

constexpr unsigned kFirstSyllable = 0xAC00;  // 가
constexpr int kInitials = 19;
constexpr int kVowels = 21;
constexpr int kFinals = 27;                                      // 1..27; 0 = no final
constexpr int kSyllables = kInitials * kVowels * (kFinals + 1);  // 11172
constexpr int kPixels = 256;  // 16 x 16, row by row, leftmost first

// Glyph numbers: the 8 x 19 initials, the 4 x 21 vowels, the 4 x 27 finals, each group
// set by set, in the order of the font file, so glyph g starts at file offset g * 32.
constexpr int kFirstVowelGlyph = 8 * kInitials;                   // 152
constexpr int kFirstFinalGlyph = kFirstVowelGlyph + 4 * kVowels;  // 236
constexpr int kGlyphs = kFirstFinalGlyph + 4 * kFinals;           // 344
constexpr int kGlyphBytes = 32;
constexpr int kFontBytes = kGlyphs * kGlyphBytes;  // 11008

constexpr int InitialGlyph(int set, int initial) { return set * kInitials + initial; }
constexpr int VowelGlyph(int set, int vowel) { return kFirstVowelGlyph + set * kVowels + vowel; }
constexpr int FinalGlyph(int set, int final) {
  return kFirstFinalGlyph + set * kFinals + final - 1;
}

// The sets the composer picks, by 0-based initial and vowel and by final (0 = none);
// the shared table is indexed by the glyph numbers initial + 1, vowel + 1.
int InitialSet(int vowel, bool hasFinal) {
  return JamoSetTable[(hasFinal ? JAMO_ROW_B : JAMO_ROW_A) + vowel + 1];
}
int VowelSet(int initial, bool hasFinal) {
  return JamoSetTable[(hasFinal ? JAMO_ROW_D : JAMO_ROW_C) + initial + 1];
}
int FinalSet(int vowel) { return JamoSetTable[JAMO_ROW_E + vowel + 1]; }

// Unicode's order of the syllables, which is also Johab's order of the jamo.
constexpr int SyllableNumber(int initial, int vowel, int final) {
  return (initial * kVowels + vowel) * (kFinals + 1) + final;
}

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
    for (int s = 0; s < 8; ++s)
      for (int t = 0; t < 4; ++t) {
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

// The syllables that use each final glyph (empty for the other glyphs).
std::vector<std::vector<int>> MakeFinalUsers() {
  std::vector<std::vector<int>> users(kGlyphs);
  for (int n = 0; n < kSyllables; ++n)
    if (kSyllableGlyphs[n].final >= 0) users[kSyllableGlyphs[n].final].push_back(n);
  return users;
}

const std::vector<std::vector<int>> kFinalUsers = MakeFinalUsers();

// One pixel position: which syllables have ink there, what getting each of them
// right there is worth, and the glyph bits (read and improved in place).
struct PixelProblem {
  const std::uint8_t* ink;     // [kSyllables], 1 = ink
  const std::int64_t* weight;  // [kSyllables]
  std::uint8_t* bits;          // [kGlyphs], 1 = ink
};

// Whether syllable n comes out wrong at a pixel with these glyph bits and this ink.
bool Wrong(const std::uint8_t* bits, const std::uint8_t* ink, int n) {
  const SyllableGlyphs& g = kSyllableGlyphs[n];
  const bool composed = bits[g.initial] || bits[g.vowel] || (g.final >= 0 && bits[g.final]);
  return composed != (ink[n] != 0);
}

bool Wrong(const PixelProblem& p, int n) { return Wrong(p.bits, p.ink, n); }

std::int64_t Cost(const PixelProblem& p) {
  std::int64_t cost = 0;
  for (int n = 0; n < kSyllables; ++n)
    if (Wrong(p, n)) cost += p.weight[n];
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
  auto total = [&] {
    std::int64_t sum = 0;
    for (int i = 0; i < initials; ++i) sum += std::min(inked[i], plain[i]);
    return sum;
  };
  std::int64_t best = total();
  unsigned bestPattern = 0, pattern = 0;
  for (unsigned step = 1; step < (1u << vowels); ++step) {
    const int j = __builtin_ctz(step);
    pattern ^= 1u << j;
    const bool on = (pattern >> j) & 1u;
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
    p.bits[InitialGlyph(block.initialSet, block.initials[i])] = inked[i] < plain[i];
}

// Sets every final glyph to its best, the initials and vowels fixed.
void SolveFinals(const PixelProblem& p) {
  for (int g = kFirstFinalGlyph; g < kGlyphs; ++g) {
    std::int64_t costInked = 0, costPlain = 0;
    for (const int n : kFinalUsers[g]) {
      const SyllableGlyphs& s = kSyllableGlyphs[n];
      if (p.bits[s.initial] || p.bits[s.vowel]) continue;  // lit either way
      (p.ink[n] ? costPlain : costInked) += p.weight[n];
    }
    p.bits[g] = costInked < costPlain;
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

// How well a set of glyph bits reproduces the syllables.
struct Fidelity {
  long exact = 0;  // syllables with all 256 pixels right
  long wrong = 0;  // wrong pixels over all syllables
  bool BetterThan(const Fidelity& other) const {
    return exact != other.exact ? exact > other.exact : wrong < other.wrong;
  }
};

// ink[p * kSyllables + n]: Unifont's syllable n has ink at pixel p;
// bits[p * kGlyphs + g]: glyph g has ink at pixel p. Returns the wrong pixels of
// each syllable.
std::vector<int> WrongPixels(const std::vector<std::uint8_t>& ink,
                             const std::vector<std::uint8_t>& bits) {
  std::vector<int> wrong(kSyllables, 0);
  for (int p = 0; p < kPixels; ++p) {
    const std::uint8_t* pixelInk = &ink[static_cast<std::size_t>(p) * kSyllables];
    const std::uint8_t* pixelBits = &bits[static_cast<std::size_t>(p) * kGlyphs];
    for (int n = 0; n < kSyllables; ++n) wrong[n] += Wrong(pixelBits, pixelInk, n);
  }
  return wrong;
}

Fidelity Tally(const std::vector<int>& wrong) {
  Fidelity f;
  for (const int w : wrong) f.exact += w == 0, f.wrong += w;
  return f;
}

// Returns the glyph bits (laid out as for WrongPixels) for Unifont's ink.
std::vector<std::uint8_t> DeriveGlyphs(const std::vector<std::uint8_t>& ink) {
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(kPixels) * kGlyphs, 1);
  std::vector<std::int64_t> weight(kSyllables, 1);
  auto problem = [&](int p) {
    return PixelProblem{&ink[static_cast<std::size_t>(p) * kSyllables], weight.data(),
                        &bits[static_cast<std::size_t>(p) * kGlyphs]};
  };

  // Start: each glyph's ink is what all syllables that use it have in common.
  for (int p = 0; p < kPixels; ++p) {
    const PixelProblem pp = problem(p);
    for (int n = 0; n < kSyllables; ++n) {
      if (pp.ink[n]) continue;
      const SyllableGlyphs& g = kSyllableGlyphs[n];
      pp.bits[g.initial] = pp.bits[g.vowel] = 0;
      if (g.final >= 0) pp.bits[g.final] = 0;
    }
  }
  // Round 1: fewest wrong pixels.
  for (int p = 0; p < kPixels; ++p) SolvePixel(problem(p));

  // wrong[n]: wrong pixels of syllable n under the current bits, kept up to date.
  std::vector<int> wrong = WrongPixels(ink, bits);

  // Later rounds: weigh each syllable by how close it is to exact, pixel by pixel,
  // until a round brings no better result; keep the best bits seen.
  constexpr std::int64_t kExactWorth = std::int64_t{1} << 20;
  constexpr int kMaxRounds = 12;
  std::vector<std::uint8_t> best = bits;
  Fidelity bestFidelity = Tally(wrong);
  std::vector<std::uint8_t> before(kSyllables);
  for (int round = 0; round < kMaxRounds; ++round) {
    for (int p = 0; p < kPixels; ++p) {
      const PixelProblem pp = problem(p);
      for (int n = 0; n < kSyllables; ++n) {
        before[n] = Wrong(pp, n);
        const int elsewhere = wrong[n] - before[n];
        weight[n] = 1 + (kExactWorth >> std::min(62, 2 * elsewhere));
      }
      SolvePixel(pp);
      for (int n = 0; n < kSyllables; ++n) wrong[n] += Wrong(pp, n) - before[n];
    }
    const Fidelity f = Tally(wrong);
    if (!f.BetterThan(bestFidelity)) break;
    bestFidelity = f;
    best = bits;
  }
  return best;
}

// The font file: glyph g at offset g * 32, 16 rows of two bytes, leftmost pixel in
// the most significant bit.
std::vector<std::uint8_t> FontBytes(const std::vector<std::uint8_t>& bits) {
  std::vector<std::uint8_t> font(kFontBytes, 0);
  for (int g = 0; g < kGlyphs; ++g)
    for (int p = 0; p < kPixels; ++p)
      if (bits[static_cast<std::size_t>(p) * kGlyphs + g])
        font[g * kGlyphBytes + p / 8] |= static_cast<std::uint8_t>(0x80u >> (p % 8));
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_han_fnt unifont.hex Han.Fnt\n");
    return 2;
  }
  std::vector<HexGlyph> hex;
  if (!ReadUnifontHex(argv[1], kFirstSyllable, kFirstSyllable + kSyllables - 1, hex)) return 1;
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(kPixels) * kSyllables);
  for (int n = 0; n < kSyllables; ++n) {
    if (hex[n].size() != kGlyphBytes) {
      std::fprintf(stderr, "Error: %s has no 16x16 glyph for U+%04X\n", argv[1],
                   kFirstSyllable + n);
      return 1;
    }
    for (int p = 0; p < kPixels; ++p)
      ink[static_cast<std::size_t>(p) * kSyllables + n] = (hex[n][p / 8] >> (7 - p % 8)) & 1;
  }
  const std::vector<std::uint8_t> bits = DeriveGlyphs(ink);
  if (!WriteOutputFile(argv[2], FontBytes(bits))) return 1;
  const Fidelity f = Tally(WrongPixels(ink, bits));
  std::printf(
      "%s: %ld of %d syllables composed exactly as in Unifont (%.1f%%), %ld of %ld pixels wrong\n",
      argv[2], f.exact, kSyllables, 100.0 * f.exact / kSyllables, f.wrong,
      static_cast<long>(kSyllables) * kPixels);
  return 0;
}
