/* The core's drawing built for processors with AVX2: han_draw.c compiled a
 * second time with -mavx2, its two calls under these names. The library on
 * x86-64 carries it (core/CMakeLists.txt, which defines HAN_HAVE_CORE_AVX2 for
 * whoever links it) and calls it where the processor has AVX2 (DrawCoreUtf8 in
 * text/text.h); the portable core and a firmware have no such calls. Each
 * draws exactly as its portable twin in core/hanbitmap_core.h, and must only
 * be called on a processor that has AVX2. */
#ifndef HAN_CORE_AVX2_INTERNAL_H
#define HAN_CORE_AVX2_INTERNAL_H

#include "hanbitmap_core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* han_core_draw_utf8, built for AVX2. */
int han_core_avx2_draw_utf8(const HanCoreFont* font, const HanSurface* surface, int x, int y,
                            const char* utf8, uint32_t ink, uint32_t background, int opaque);

/* han_core_draw_utf8_ex, built for AVX2. */
int han_core_avx2_draw_utf8_ex(const HanCoreFont* font, const HanSurface* surface, int x, int y,
                               const char* utf8, uint32_t ink, uint32_t background, unsigned flags,
                               HanCoreRect* touched);

#ifdef __cplusplus
}
#endif

#endif /* HAN_CORE_AVX2_INTERNAL_H */
