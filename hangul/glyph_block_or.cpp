// The run-time choice of the block OR's form, and the list of forms for tests.
#include "hangul/glyph_block_or_internal.h"

namespace {

bool AskProcessorForAvx2() {
#ifdef HAN_BLOCK_OR_X86
  __builtin_cpu_init();  // may run before the runtime's own start-up code
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

}  // namespace

const bool PROCESSOR_HAS_AVX2 = AskProcessorForAvx2();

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
