// ExpandBytes with SSE2 (always there on x86-64) and its portable twin.
#include "platform/bit_expand.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void ExpandBytesPortable(const BitRows& rows, std::uint32_t zero, std::uint32_t flip) {
  const std::uint8_t* bytes = rows.bytes;
  std::uint32_t* out = rows.out;
  for (long r = 0; r < rows.rows; ++r, bytes += rows.byteStep, out += rows.outStep) {
    for (long k = 0; k < rows.count; ++k) {
      for (int b = 0; b < 8; ++b) {
        const std::uint32_t mask = 0u - ((bytes[k] >> (7 - b)) & 1u);
        out[8 * k + b] = zero ^ (flip & mask);
      }
    }
  }
}

#if defined(__SSE2__)
void ExpandBytes(const BitRows& rows, std::uint32_t zero, std::uint32_t flip) {
  // Each lane tests its own bit: all ones where it is set, then zero ^ (flip & mask).
  const __m128i high = _mm_setr_epi32(0x80, 0x40, 0x20, 0x10);
  const __m128i low = _mm_setr_epi32(0x08, 0x04, 0x02, 0x01);
  const __m128i z = _mm_set1_epi32(static_cast<int>(zero));
  const __m128i f = _mm_set1_epi32(static_cast<int>(flip));
  const std::uint8_t* bytes = rows.bytes;
  std::uint32_t* out = rows.out;
  for (long r = 0; r < rows.rows; ++r, bytes += rows.byteStep, out += rows.outStep) {
    for (long k = 0; k < rows.count; ++k) {
      const __m128i all = _mm_set1_epi32(bytes[k]);
      const __m128i m0 = _mm_cmpeq_epi32(_mm_and_si128(all, high), high);
      const __m128i m1 = _mm_cmpeq_epi32(_mm_and_si128(all, low), low);
      auto* at = reinterpret_cast<__m128i*>(out + 8 * k);
      _mm_storeu_si128(at, _mm_xor_si128(z, _mm_and_si128(f, m0)));
      _mm_storeu_si128(at + 1, _mm_xor_si128(z, _mm_and_si128(f, m1)));
    }
  }
}
#else
void ExpandBytes(const BitRows& rows, std::uint32_t zero, std::uint32_t flip) {
  ExpandBytesPortable(rows, zero, flip);
}
#endif
