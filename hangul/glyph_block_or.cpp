// The list of the block OR's forms, for tests.
#include "hangul/glyph_block_or_internal.h"

int GlyphBlockOrForms(const GlyphBlockOrForm** forms) {
  static const GlyphBlockOrForm kForms[] = {
      {"portable", OrGlyphBlocksPortable, true},
#ifdef HAN_BLOCK_OR_X86
      {"16-byte", OrGlyphBlocksSse2, true},
      {"32-byte", OrGlyphBlocksAvx2, PROCESSOR_HAS_AVX2},
#endif
  };
  *forms = kForms;
  return static_cast<int>(sizeof kForms / sizeof kForms[0]);
}
