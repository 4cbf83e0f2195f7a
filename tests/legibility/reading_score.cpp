#include "tests/legibility/reading_score.h"

#include <algorithm>

ReadingScore& ReadingScore::operator+=(const ReadingScore& other) {
  shown += other.shown, right += other.right, initialsRight += other.initialsRight;
  return *this;
}

double ReadingScore::Share() const { return shown ? static_cast<double>(right) / shown : 0; }

double ReadingScore::InitialShare() const {
  return shown ? static_cast<double>(initialsRight) / shown : 0;
}

ReadingScore ScoreReading(const std::vector<int>& shown, const std::vector<int>& read) {
  // best[i][j]: the best alignment of the first i shown with the first j read: fewest
  // edits first (each missed, made-up or misread syllable one edit), then, of those,
  // the most syllables read right, then the most right initials. Ordering by edits
  // alone with a cheaper misreading for a right initial would let two such misreadings
  // beat a right syllable between a missed and a made-up one.
  struct Cost {
    long edits = 0, right = 0, initials = 0;
    bool operator<(const Cost& o) const {
      return edits != o.edits   ? edits < o.edits
             : right != o.right ? right > o.right
                                : initials > o.initials;
    }
  };
  const std::size_t a = shown.size(), b = read.size();
  auto initial = [](int n) { return n / (21 * 28); };
  auto paired = [&](const Cost& c, std::size_t i, std::size_t j) {
    const bool same = shown[i] == read[j];
    return Cost{c.edits + !same, c.right + same,
                c.initials + (initial(shown[i]) == initial(read[j]))};
  };
  auto skipped = [](const Cost& c) { return Cost{c.edits + 1, c.right, c.initials}; };
  std::vector<std::vector<Cost>> best(a + 1, std::vector<Cost>(b + 1));
  for (std::size_t i = 1; i <= a; ++i) best[i][0] = skipped(best[i - 1][0]);
  for (std::size_t j = 1; j <= b; ++j) best[0][j] = skipped(best[0][j - 1]);
  for (std::size_t i = 1; i <= a; ++i)
    for (std::size_t j = 1; j <= b; ++j)
      best[i][j] = std::min({paired(best[i - 1][j - 1], i - 1, j - 1), skipped(best[i - 1][j]),
                             skipped(best[i][j - 1])});
  ReadingScore score;
  score.shown = static_cast<long>(a);
  score.right = best[a][b].right;
  score.initialsRight = best[a][b].initials;
  return score;
}

namespace {

// Decodes UTF-8 into code points (a broken byte becomes U+FFFD).
std::vector<unsigned> CodePoints(const std::string& s) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || i + more >= s.size()) {
      out.push_back(0xFFFD), ++i;
      continue;
    }
    unsigned cp = more == 0 ? c : c & (0x3F >> more);
    bool ok = true;
    for (int k = 1; k <= more; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      ok = ok && (d >> 6) == 2;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? more + 1 : 1;
  }
  return out;
}

bool IsSyllable(unsigned cp) { return cp >= 0xAC00 && cp <= 0xD7A3; }

}  // namespace

std::vector<int> SyllablesOf(const std::string& utf8) {
  std::vector<int> out;
  for (const unsigned cp : CodePoints(utf8))
    if (IsSyllable(cp)) out.push_back(static_cast<int>(cp - 0xAC00));
  return out;
}

std::vector<int> SyllablesOrSpacesOf(const std::string& utf8) {
  std::vector<int> out;
  for (const unsigned cp : CodePoints(utf8)) {
    if (IsSyllable(cp))
      out.push_back(static_cast<int>(cp - 0xAC00));
    else if ((cp == ' ' || cp == '\t' || cp == '\n') && (out.empty() || out.back() >= 0))
      out.push_back(-1);
  }
  return out;
}
