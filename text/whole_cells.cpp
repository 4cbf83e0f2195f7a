// Runs of whole cells, composed and drawn in one pass with AVX2 (see
// whole_cells_internal.h). Each lane of a register is one pixel: it shifts its
// own bit of the glyph's row, broadcast to every lane, up to the sign bit, which
// picks the ink or the colour of a 0 bit; transparent text then ANDs that onto
// the pixel, as SRCAND does. No branch on a pixel or a row: a glyph is its 16
// rows, and a letter or a syllable one loop each.
#include <cstring>

#include "hangul/canvas_blocks_internal.h"
#include "platform/cpu_internal.h"
#include "text/whole_cells_internal.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

// Eight pixels at `out` from the sign bits of `bits`: the ink where one is set,
// else the colour of a 0 bit; ANDed onto what is there unless opaque.
template <bool opaque>
[[gnu::target("avx2"), gnu::always_inline]] inline void PutEight(std::uint32_t* out, __m256i bits,
                                                                 __m256 ink, __m256 zero) {
  auto* at = reinterpret_cast<__m256i*>(out);
  __m256i pixels = _mm256_castps_si256(_mm256_blendv_ps(zero, ink, _mm256_castsi256_ps(bits)));
  if (!opaque) pixels = _mm256_and_si256(pixels, _mm256_loadu_si256(at));
  _mm256_storeu_si256(at, pixels);
}

// The 16 rows of a glyph canvas (`canvas`, 4 bytes a row), their first `bytes`
// bytes (1 or 2), at `out`, `stride` pixels a row.
template <bool opaque, int bytes>
[[gnu::target("avx2"), gnu::always_inline]] inline void PutRows(const std::uint8_t* canvas,
                                                                std::uint32_t* out,
                                                                std::int64_t stride, __m256 ink,
                                                                __m256 zero) {
  // A row's four bytes as one word, its first byte lowest (x86-64 is
  // little-endian): pixel k of byte 0 is bit 7 - k, of byte 1 bit 15 - k.
  const __m256i left = _mm256_setr_epi32(24, 25, 26, 27, 28, 29, 30, 31);
  const __m256i right = _mm256_setr_epi32(16, 17, 18, 19, 20, 21, 22, 23);
  for (int r = 0; r < 16; ++r, out += stride) {
    std::uint32_t word;
    std::memcpy(&word, canvas + 4 * r, sizeof word);
    const __m256i all = _mm256_set1_epi32(static_cast<int>(word));
    PutEight<opaque>(out, _mm256_sllv_epi32(all, left), ink, zero);
    if (bytes == 2) PutEight<opaque>(out + 8, _mm256_sllv_epi32(all, right), ink, zero);
  }
}

template <bool opaque>
[[gnu::target("avx2")]] WholeCellRun Run(const WholeCells& cells, const char* string,
                                         std::size_t at, std::int64_t penX) {
  const __m256 ink = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(cells.ink)));
  const __m256 zero = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(cells.zero)));
  // The bytes of every row right of a cell 8 and 16 wide.
  const __m256i rightOf8 = _mm256_set1_epi32(static_cast<int>(0xFFFFFF00u));
  const __m256i rightOf16 = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  const std::uint8_t* slot = cells.slot;
  std::uint8_t* canvas = cells.canvas;
  std::uint32_t* const row = cells.pixels + cells.y * cells.width;
  const std::int64_t width = cells.width;
  const unsigned packLead = cells.packLead;
  const PackGlyphRows* packGlyphs = cells.packGlyphs;
  WholeCellRun run{at, penX, 0, 0};
  for (;;) {
    const auto lead = static_cast<std::uint8_t>(string[at]);
    if (lead == 0) break;
    const bool pair = (lead & 0x80) != 0;
    const auto trail = static_cast<std::uint8_t>(pair ? string[at + 1] : 0);
    if (pair && (trail == 0 || lead >= packLead)) break;  // a lone lead byte, or a pack's code
    if (packGlyphs != nullptr && packGlyphs[at].width != 0) break;
    const int advance = pair ? 16 : 8;
    if (penX < 0 || penX + advance > width) break;
    const CanvasBlocks blocks = FindCanvasBlocks(slot, lead, trail);
    const auto* a = reinterpret_cast<const __m256i*>(blocks.a);
    const auto* b = reinterpret_cast<const __m256i*>(blocks.b);
    const auto* c = reinterpret_cast<const __m256i*>(blocks.c);
    const __m256i top = _mm256_or_si256(
        _mm256_or_si256(_mm256_loadu_si256(a), _mm256_loadu_si256(b)), _mm256_loadu_si256(c));
    const __m256i bottom =
        _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(a + 1), _mm256_loadu_si256(b + 1)),
                        _mm256_loadu_si256(c + 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(canvas), top);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(canvas + 32), bottom);
    // Transparent, the canvas is drawn whole: ink right of the cell (a font
    // slot written by hand) is left to the caller.
    if (!opaque && !_mm256_testz_si256(_mm256_or_si256(top, bottom), pair ? rightOf16 : rightOf8))
      break;
    if (pair)
      PutRows<opaque, 2>(canvas, row + penX, width, ink, zero);
    else
      PutRows<opaque, 1>(canvas, row + penX, width, ink, zero);
    run.lastX = penX;
    run.lastAdvance = advance;
    penX += advance;
    at += pair ? 2 : 1;
  }
  run.next = at;
  run.penX = penX;
  return run;
}

}  // namespace

bool WholeCellsDrawn() { return PROCESSOR_HAS_AVX2; }

WholeCellRun DrawWholeCells(const WholeCells& cells, const char* string, std::size_t at,
                            std::int64_t penX) {
  return cells.opaque ? Run<true>(cells, string, at, penX) : Run<false>(cells, string, at, penX);
}

#else

bool WholeCellsDrawn() { return false; }

WholeCellRun DrawWholeCells(const WholeCells&, const char*, std::size_t at, std::int64_t penX) {
  return WholeCellRun{at, penX, 0, 0};
}

#endif
