// Two measures of what the eye sees in composed syllables, beyond exact pixels:
// solid blobs (squares of ink wider than the face's strokes) and syllables heavier
// than the source font ever draws one (merged or doubled strokes). Counted for the
// syllables without a drawing, against what the drawn ones show, so that a bold face
// is not blamed for its own weight.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/jamo_solver.h"

// The counts of one font against its source drawings.
struct Legibility {
  int blobSize = 3;         // a blob is a solid square this wide: the smallest, from 3,
                            // that fewer than 1% of the drawings hold (at most 8)
  long drawnBlobbed = 0;    // drawings (the source itself) with a blob
  long undrawn = 0;         // syllables without a drawing
  long undrawnBlobbed = 0;  // of those, composed with a blob
  int heaviestDrawn = 0;    // most ink pixels of any drawing
  long undrawnHeavier = 0;  // undrawn syllables composed with more ink than that
};

// Returns the counts for the font file `font` (11,008 bytes) and its drawings.
Legibility MeasureLegibility(const std::vector<std::uint8_t>& font,
                             const SyllableDrawings& drawings);
