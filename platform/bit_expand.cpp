// ExpandBytes, StoreNibbles and AndNibbles with SSE2 (always there on x86-64)
// and their portable twins.
#include <cstring>

#include "platform/bit_expand_internal.h"
#include "platform/cpu_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HAN_HAVE_AVX2_PATH 1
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

void StoreNibblesPortable(const BitRows& rows, const NibblePixels& table) {
  const std::uint8_t* bytes = rows.bytes;
  std::uint32_t* out = rows.out;
  for (long r = 0; r < rows.rows; ++r, bytes += rows.byteStep, out += rows.outStep) {
    for (long k = 0; k < rows.count; ++k) {
      std::memcpy(out + 8 * k, table.pixels[bytes[k] >> 4], 16);
      std::memcpy(out + 8 * k + 4, table.pixels[bytes[k] & 15], 16);
    }
  }
}

void AndNibblesPortable(const BitRows& rows, const NibblePixels& table) {
  const std::uint8_t* bytes = rows.bytes;
  std::uint32_t* out = rows.out;
  for (long r = 0; r < rows.rows; ++r, bytes += rows.byteStep, out += rows.outStep) {
    for (long k = 0; k < rows.count; ++k) {
      const std::uint32_t* high = table.pixels[bytes[k] >> 4];
      const std::uint32_t* low = table.pixels[bytes[k] & 15];
      for (int b = 0; b < 4; ++b) out[8 * k + b] &= high[b];
      for (int b = 0; b < 4; ++b) out[8 * k + 4 + b] &= low[b];
    }
  }
}

CanvasInk FindCanvasInkPortable(const std::uint8_t* bits) {
  CanvasInk ink{0, 0};
  for (unsigned r = 0; r < 16; ++r) {
    bool any = false;
    for (unsigned k = 0; k < 4; ++k) {
      ink.columns |= std::uint32_t{bits[4 * r + k]} << (8 * k);
      any = any || bits[4 * r + k] != 0;
    }
    if (any) ink.rows |= 1u << r;
  }
  return ink;
}

#if defined(__SSE2__)
CanvasInk FindCanvasInk(const std::uint8_t* bits) {
  const __m128i zero = _mm_setzero_si128();
  unsigned blank = 0;
  __m128i any = zero;
  for (int q = 0; q < 4; ++q) {  // four rows a register
    const __m128i rows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits) + q);
    any = _mm_or_si128(any, rows);
    const __m128 empty = _mm_castsi128_ps(_mm_cmpeq_epi32(rows, zero));
    blank |= static_cast<unsigned>(_mm_movemask_ps(empty)) << (4 * q);
  }
  any = _mm_or_si128(any, _mm_shuffle_epi32(any, 0x4E));
  any = _mm_or_si128(any, _mm_shuffle_epi32(any, 0xB1));
  // x86-64 is little-endian: byte k of the rows lands in bits 8k..8k+7.
  return CanvasInk{~blank & 0xFFFFu, static_cast<std::uint32_t>(_mm_cvtsi128_si32(any))};
}

namespace {

// One byte's eight pixels, stored or ANDed onto `out`. The high nibble's entry
// starts (byte & 0xF0) bytes into the table, the low one's (byte & 15) * 16.
inline void StoreByte(unsigned byte, const char* table, std::uint32_t* out) {
  auto* at = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(at, _mm_load_si128(reinterpret_cast<const __m128i*>(table + (byte & 0xF0))));
  _mm_storeu_si128(at + 1,
                   _mm_load_si128(reinterpret_cast<const __m128i*>(table + (byte & 15) * 16)));
}
inline void AndByte(unsigned byte, const char* table, std::uint32_t* out) {
  auto* at = reinterpret_cast<__m128i*>(out);
  const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(table + (byte & 0xF0)));
  const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(table + (byte & 15) * 16));
  _mm_storeu_si128(at, _mm_and_si128(_mm_loadu_si128(at), high));
  _mm_storeu_si128(at + 1, _mm_and_si128(_mm_loadu_si128(at + 1), low));
}

// Every row through `step`. Rows of one and of two bytes, a glyph's own columns,
// get loops of their own without an inner loop to leave on every row. The
// record's fields are held in locals, so that no store reads them again.
template <void (*step)(unsigned, const char*, std::uint32_t*)>
void NibbleRows(const BitRows& rows, const NibblePixels& pixels) {
  const char* table = reinterpret_cast<const char*>(pixels.pixels);
  const std::uint8_t* bytes = rows.bytes;
  std::uint32_t* out = rows.out;
  const long count = rows.count, byteStep = rows.byteStep, outStep = rows.outStep;
  const long n = rows.rows;
  if (count == 1) {
    for (long r = 0; r < n; ++r, bytes += byteStep, out += outStep) step(bytes[0], table, out);
  } else if (count == 2) {
    for (long r = 0; r < n; ++r, bytes += byteStep, out += outStep) {
      step(bytes[0], table, out);
      step(bytes[1], table, out + 8);
    }
  } else {
    for (long r = 0; r < n; ++r, bytes += byteStep, out += outStep)
      for (long k = 0; k < count; ++k) step(bytes[k], table, out + 8 * k);
  }
}

#if defined(HAN_HAVE_AVX2_PATH)
// With AVX2 a byte's eight pixels are one register: each lane tests its own bit
// of the byte, broadcast, and picks the table's colour for 1 or for 0. Rows of
// one and of two bytes (a glyph's own columns) take loops of their own.
template <bool combine>
__attribute__((target("avx2"), always_inline)) inline void PutAvx2(std::uint32_t* at, __m256i bits,
                                                                   __m256i lanes, __m256i zero,
                                                                   __m256i one) {
  const __m256i mask = _mm256_cmpeq_epi32(_mm256_and_si256(bits, lanes), lanes);
  __m256i pixels = _mm256_blendv_epi8(zero, one, mask);
  auto* to = reinterpret_cast<__m256i*>(at);
  if (combine) pixels = _mm256_and_si256(pixels, _mm256_loadu_si256(to));
  _mm256_storeu_si256(to, pixels);
}

template <bool combine>
__attribute__((target("avx2"))) void NibbleRowsAvx2(const BitRows& rows,
                                                    const NibblePixels& table) {
  const __m256i zero = _mm256_set1_epi32(static_cast<int>(table.pixels[0][0]));
  const __m256i one = _mm256_set1_epi32(static_cast<int>(table.pixels[15][0]));
  const __m256i high = _mm256_setr_epi32(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
  const __m256i low = _mm256_slli_epi32(high, 8);
  const std::uint8_t* bytes = rows.bytes;
  std::uint32_t* out = rows.out;
  const long count = rows.count, byteStep = rows.byteStep, outStep = rows.outStep;
  const long n = rows.rows;
  if (count == 2) {
    for (long r = 0; r < n; ++r, bytes += byteStep, out += outStep) {
      // The row's two bytes in every half of every lane, straight from memory.
      std::uint16_t pair;
      std::memcpy(&pair, bytes, sizeof pair);  // x86-64: bytes[0] in the low byte
      const __m256i bits = _mm256_set1_epi16(static_cast<short>(pair));
      PutAvx2<combine>(out, bits, high, zero, one);
      PutAvx2<combine>(out + 8, bits, low, zero, one);
    }
    return;
  }
  if (count == 1) {
    for (long r = 0; r < n; ++r, bytes += byteStep, out += outStep)
      PutAvx2<combine>(out, _mm256_set1_epi8(static_cast<char>(bytes[0])), high, zero, one);
    return;
  }
  for (long r = 0; r < n; ++r, bytes += byteStep, out += outStep)
    for (long k = 0; k < count; ++k)
      PutAvx2<combine>(out + 8 * k, _mm256_set1_epi32(bytes[k]), high, zero, one);
}
#endif

}  // namespace

void StoreNibblesSse2(const BitRows& rows, const NibblePixels& table) {
  NibbleRows<StoreByte>(rows, table);
}

void AndNibblesSse2(const BitRows& rows, const NibblePixels& table) {
  NibbleRows<AndByte>(rows, table);
}

NibbleRowsFunction ChooseNibbleRows(bool combine) {
#if defined(HAN_HAVE_AVX2_PATH)
  if (PROCESSOR_HAS_AVX2) return combine ? NibbleRowsAvx2<true> : NibbleRowsAvx2<false>;
#endif
  return combine ? AndNibbles : StoreNibbles;
}

void StoreNibbles(const BitRows& rows, const NibblePixels& table) {
#if defined(HAN_HAVE_AVX2_PATH)
  if (PROCESSOR_HAS_AVX2) return NibbleRowsAvx2<false>(rows, table);
#endif
  NibbleRows<StoreByte>(rows, table);
}

void AndNibbles(const BitRows& rows, const NibblePixels& table) {
#if defined(HAN_HAVE_AVX2_PATH)
  if (PROCESSOR_HAS_AVX2) return NibbleRowsAvx2<true>(rows, table);
#endif
  NibbleRows<AndByte>(rows, table);
}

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
void StoreNibbles(const BitRows& rows, const NibblePixels& table) {
  StoreNibblesPortable(rows, table);
}
void AndNibbles(const BitRows& rows, const NibblePixels& table) { AndNibblesPortable(rows, table); }
#endif
