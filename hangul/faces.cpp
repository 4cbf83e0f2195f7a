#include "hangul/faces.h"

#include <cstring>

namespace {

// The faces that passed the legibility judge (see the README's Fonts section). Of the
// four made from Baekmuk's fonts, which draw only the 2,350 syllables of KS X 1001,
// Gulim passed; Batang, Dotum and Headline are built but not carried, as the judge
// reads them far worse than Baekmuk's own glyphs.
constexpr HanFace kFaces[] = {
    {"unifont", "GNU Unifont, all 11,172 syllables drawn (GPL-2+)", "Han.Fnt", "Eng.Fnt", nullptr},
    {"galmuri", "Galmuri14, all 11,172 syllables drawn (OFL-1.1)", "Galmuri.Fnt", "Eng.Fnt",
     "Galmuri.Pack"},
    {"gulim", "Baekmuk Gulim, the 2,350 syllables of KS X 1001 drawn (Baekmuk's licence)",
     "Gulim.Fnt", "Eng.Fnt", "Gulim.Pack"},
};
constexpr int kFaceCount = static_cast<int>(sizeof kFaces / sizeof kFaces[0]);

}  // namespace

int HanFaceCount() { return kFaceCount; }

const HanFace* HanFaceAt(int index) {
  return index >= 0 && index < kFaceCount ? &kFaces[index] : nullptr;
}

const HanFace* FindHanFace(const char* name) {
  if (name == nullptr) return nullptr;
  for (const HanFace& face : kFaces)
    if (std::strcmp(face.name, name) == 0) return &face;
  return nullptr;
}
