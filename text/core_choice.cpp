// The core's drawing through the build that suits the processor: the AVX2 one
// (core/CMakeLists.txt builds han_draw.c again with -mavx2, its two calls
// renamed han_core_avx2_*) where the processor has AVX2, else the portable one.
#include "core/han_core_avx2_internal.h"
#include "platform/cpu_internal.h"
#include "text/text.h"

namespace {

// A build of han_core_draw_utf8_ex.
using DrawFunction = int (*)(const HanCoreFont*, const HanSurface*, int, int, const char*,
                             std::uint32_t, std::uint32_t, unsigned, HanCoreRect*);

// Asked at the first call, after PROCESSOR_HAS_AVX2 is set at start-up.
DrawFunction Chosen() {
#if defined(HAN_HAVE_CORE_AVX2)
  if (PROCESSOR_HAS_AVX2) return han_core_avx2_draw_utf8_ex;
#endif
  return han_core_draw_utf8_ex;
}

// The build chosen, asked of the processor once a process.
DrawFunction TheChoice() {
  static const DrawFunction draw = Chosen();
  return draw;
}

}  // namespace

int DrawCoreUtf8(const HanCoreFont* font, const HanSurface* surface, int x, int y, const char* utf8,
                 std::uint32_t ink, std::uint32_t background, unsigned flags,
                 HanCoreRect* touched) {
  return TheChoice()(font, surface, x, y, utf8, ink, background, flags, touched);
}

bool CoreDrawsWide() {
#if defined(HAN_HAVE_CORE_AVX2)
  return TheChoice() == han_core_avx2_draw_utf8_ex;
#else
  return false;
#endif
}
