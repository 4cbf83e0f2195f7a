// ExpandByte with SSE2 (always there on x86-64) and its portable twin.
#include "platform/bit_expand.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void ExpandBytePortable(unsigned bits, std::uint32_t zero, std::uint32_t flip, std::uint32_t* out) {
  for (int b = 0; b < 8; ++b) {
    const std::uint32_t mask = 0u - ((bits >> (7 - b)) & 1u);
    out[b] = zero ^ (flip & mask);
  }
}

#if defined(__SSE2__)
void ExpandByte(unsigned bits, std::uint32_t zero, std::uint32_t flip, std::uint32_t* out) {
  // Each lane tests its own bit: all ones where it is set, then zero ^ (flip & mask).
  const __m128i high = _mm_setr_epi32(0x80, 0x40, 0x20, 0x10);
  const __m128i low = _mm_setr_epi32(0x08, 0x04, 0x02, 0x01);
  const __m128i all = _mm_set1_epi32(static_cast<int>(bits));
  const __m128i z = _mm_set1_epi32(static_cast<int>(zero));
  const __m128i f = _mm_set1_epi32(static_cast<int>(flip));
  const __m128i m0 = _mm_cmpeq_epi32(_mm_and_si128(all, high), high);
  const __m128i m1 = _mm_cmpeq_epi32(_mm_and_si128(all, low), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_xor_si128(z, _mm_and_si128(f, m0)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_xor_si128(z, _mm_and_si128(f, m1)));
}
#else
void ExpandByte(unsigned bits, std::uint32_t zero, std::uint32_t flip, std::uint32_t* out) {
  ExpandBytePortable(bits, zero, flip, out);
}
#endif
