// ORing three 64-byte glyph blocks into a fourth: the inner step of composing a
// syllable into a glyph canvas. The forms are inline so that the composer can
// take each into a body of its own; on x86-64 the 16-byte form is always there,
// and the 32-byte one is compiled for its own target and chosen at run time, so
// that the library still runs on every x86-64 processor.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/cpu_internal.h"  // PROCESSOR_HAS_AVX2 chooses the 32-byte form

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HAN_BLOCK_OR_X86 1
#endif

/// The forms of the block OR that this build holds (the portable one first),
/// each with a name and whether this processor can run it.
struct GlyphBlockOrForm {
  const char* name;
  void (*run)(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c,
              std::uint8_t* out);
  bool runsHere;
};

/// Points `forms` at the forms of the block OR, for testing them against each other.
///
/// Returns how many there are (at most 3).
int GlyphBlockOrForms(const GlyphBlockOrForm** forms);

constexpr int GLYPH_BLOCK_BYTES = 64;

/// Writes the OR of the 64-byte blocks `a`, `b` and `c` to `out` (which must not
/// overlap them), a byte at a time; the compiler may widen it.
inline void OrGlyphBlocksPortable(const std::uint8_t* a, const std::uint8_t* b,
                                  const std::uint8_t* c, std::uint8_t* out) {
  std::uint8_t block[GLYPH_BLOCK_BYTES];  // our own, so that the OR may use wide words
  for (int i = 0; i < GLYPH_BLOCK_BYTES; ++i) block[i] = a[i] | b[i] | c[i];
  std::memcpy(out, block, GLYPH_BLOCK_BYTES);
}

#ifdef HAN_BLOCK_OR_X86
/// OrGlyphBlocksPortable with 16-byte registers.
inline void OrGlyphBlocksSse2(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c,
                              std::uint8_t* out) {
  for (int i = 0; i < GLYPH_BLOCK_BYTES; i += 16) {
    const __m128i ab = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(ab, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i))));
  }
}

/// OrGlyphBlocksPortable with 32-byte registers; only where PROCESSOR_HAS_AVX2.
[[gnu::target("avx2")]] inline void OrGlyphBlocksAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                                      const std::uint8_t* c, std::uint8_t* out) {
  for (int i = 0; i < GLYPH_BLOCK_BYTES; i += 32) {
    const __m256i ab = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + i),
        _mm256_or_si256(ab, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + i))));
  }
}
#endif
