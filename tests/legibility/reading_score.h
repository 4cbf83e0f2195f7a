// Scoring what an outside reader read against the text it was shown, syllable by
// syllable: the two are aligned by the fewest edits (a syllable read as another, one
// missed, one made up), so that one missed syllable does not make the rest of the line
// wrong. A syllable is read right when the alignment pairs it with itself; its initial
// consonant is read right when it is paired with a syllable of the same initial.
#pragma once

#include <string>
#include <vector>

// The counts of one or more lines.
struct ReadingScore {
  long shown = 0;          // syllables shown
  long right = 0;          // of those, read right
  long initialsRight = 0;  // of those, read with the right initial consonant
  ReadingScore& operator+=(const ReadingScore& other);
  double Share() const;         // right / shown (0 when nothing was shown)
  double InitialShare() const;  // initialsRight / shown
};

// Returns the score of `read` against `shown`, both syllable numbers from U+AC00.
ReadingScore ScoreReading(const std::vector<int>& shown, const std::vector<int>& read);

// Returns the Hangul syllables of UTF-8 text as numbers from U+AC00, in order; all
// else is left out.
std::vector<int> SyllablesOf(const std::string& utf8);

// The same with -1 for each run of white space (other characters are left out).
std::vector<int> SyllablesOrSpacesOf(const std::string& utf8);
