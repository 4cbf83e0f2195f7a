// The Hangul faces the library carries, by name: one table that hantext, the C++
// API, the playground's list and the demo's font bank all read, so that a face is
// named once. A face is a Hangul font in the 8x4x4 layout, the English font that goes
// with it and, where it has one, its own glyph pack (its symbols, compatibility jamo
// and Hanja), all files of the data folder, each with its licence notice beside it
// (FILE.Copyright).
//
// Threads: a constant table, readable from any thread.
#pragma once

// One carried face.
struct HanFace {
  const char* name;         // what --family and Font::open take: "unifont", "galmuri"
  const char* description;  // one line for people: where its glyphs come from
  const char* hanFile;      // its Hangul font file, 11,008 bytes ("Han.Fnt")
  const char* engFile;      // its English font file, 1,536 bytes ("Eng.Fnt"); a face whose
                            // Latin letters are wider than 8 pixels has them in its pack
  const char* packFile;     // its own glyph pack, or nullptr when it has none
};

// Returns the number of carried faces (at least one: "unifont", the default's).
int HanFaceCount();

// Returns carried face `index`, 0 first (0 is "unifont", the face of Han.Fnt that the
// demo's slot 0 and a plain OpenHan use); nullptr outside 0..HanFaceCount() - 1.
const HanFace* HanFaceAt(int index);

// Returns the carried face called `name` (exactly, lower case), nullptr when there is
// none (also for a null `name`).
const HanFace* FindHanFace(const char* name);
