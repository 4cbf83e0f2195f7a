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
  // cost[i][j]: fewest edits between the first i shown and the first j read; ties are
  // broken towards pairs with the right initial, so that those count.
  const std::size_t a = shown.size(), b = read.size();
  auto initial = [](int n) { return n / (21 * 28); };
  auto pairCost = [&](std::size_t i, std::size_t j) {
    return shown[i] == read[j] ? 0 : initial(shown[i]) == initial(read[j]) ? 2 : 3;
  };
  std::vector<std::vector<int>> cost(a + 1, std::vector<int>(b + 1, 0));
  for (std::size_t i = 0; i <= a; ++i) cost[i][0] = static_cast<int>(3 * i);
  for (std::size_t j = 0; j <= b; ++j) cost[0][j] = static_cast<int>(3 * j);
  for (std::size_t i = 1; i <= a; ++i)
    for (std::size_t j = 1; j <= b; ++j)
      cost[i][j] = std::min(
          {cost[i - 1][j] + 3, cost[i][j - 1] + 3, cost[i - 1][j - 1] + pairCost(i - 1, j - 1)});
  ReadingScore score;
  score.shown = static_cast<long>(a);
  for (std::size_t i = a, j = b; i > 0 && j > 0;) {
    if (cost[i][j] == cost[i - 1][j - 1] + pairCost(i - 1, j - 1)) {
      score.right += shown[i - 1] == read[j - 1];
      score.initialsRight += initial(shown[i - 1]) == initial(read[j - 1]);
      --i, --j;
    } else if (cost[i][j] == cost[i - 1][j] + 3) {
      --i;
    } else {
      --j;
    }
  }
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
