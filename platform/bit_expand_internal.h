// One-bit bitmap rows turned into 32-bit pixels: the inner step of drawing the
// glyph canvases. Shared by gdi_blit.cpp and its tests only.
#pragma once

#include <cstdint>

// Where ExpandBytes reads and writes: `rows` rows of `count` bytes, the first at
// `bytes`, each `byteStep` bytes after the last (negative for a bottom-up
// bitmap); their 8 * count pixels a row go to `out`, `outStep` pixels a row.
struct BitRows {
  const std::uint8_t* bytes;
  long count, byteStep, rows;
  std::uint32_t* out;
  long outStep;
};

// Writes the pixels of every bit of the rows (bit 7 of each byte first): `zero`
// for a 0 bit, `zero ^ flip` for a 1 bit. SSE2 on x86-64, ExpandBytesPortable
// elsewhere; both give the same pixels.
void ExpandBytes(const BitRows& rows, std::uint32_t zero, std::uint32_t flip);

// The same as ExpandBytes in plain C++, for every machine (and to test it
// against).
void ExpandBytesPortable(const BitRows& rows, std::uint32_t zero, std::uint32_t flip);

// The four pixels that each value of a nibble stands for, bit 3 first: the table
// that StoreNibbles and AndNibbles read. Aligned for vector loads. The tables
// drawn through are made of two colours, one for 0 bits and one for 1 bits (the
// AVX2 path reads those two from entries 0 and 15).
struct NibblePixels {
  alignas(16) std::uint32_t pixels[16][4];
};

// Stores the pixels of every byte of the rows, its high nibble's four pixels
// first, from `table`. AVX2 where the processor has it, else SSE2 on x86-64,
// StoreNibblesPortable elsewhere; all give the same pixels.
void StoreNibbles(const BitRows& rows, const NibblePixels& table);

// The same as StoreNibbles in plain C++.
void StoreNibblesPortable(const BitRows& rows, const NibblePixels& table);

// ANDs the pixels of every byte of the rows, from `table` as StoreNibbles reads
// it, onto the pixels already at `out`. AVX2 where the processor has it, else
// SSE2 on x86-64, AndNibblesPortable elsewhere; all give the same pixels.
//
void AndNibbles(const BitRows& rows, const NibblePixels& table);

// The same as AndNibbles in plain C++.
void AndNibblesPortable(const BitRows& rows, const NibblePixels& table);

// StoreNibbles or AndNibbles, the one function of this processor's path.
using NibbleRowsFunction = void (*)(const BitRows& rows, const NibblePixels& table);

// Picks the path once, for callers that draw many small runs of rows. Returns
// the function that does what AndNibbles does when `combine`, else StoreNibbles.
NibbleRowsFunction ChooseNibbleRows(bool combine);

// StoreNibbles and AndNibbles without AVX2 (the portable twins where there is no
// SSE2), so that the tests reach that path on every machine. Return nothing.
void StoreNibblesSse2(const BitRows& rows, const NibblePixels& table);
void AndNibblesSse2(const BitRows& rows, const NibblePixels& table);

// Where the ink of a 32x16 one-bit glyph canvas (16 rows of 4 bytes) lies.
struct CanvasInk {
  unsigned rows;          // bit r set when row r has a 1 bit; 0 for a blank canvas
  std::uint32_t columns;  // the OR of every row's bytes, byte k in bits 8k..8k+7
};

// Finds the rows and the bytes of the canvas at `bits` (64 bytes) that hold 1
// bits. SSE2 on x86-64, FindCanvasInkPortable elsewhere; both give the same.
// Returns them.
CanvasInk FindCanvasInk(const std::uint8_t* bits);

// The same as FindCanvasInk in plain C++. Returns it.
CanvasInk FindCanvasInkPortable(const std::uint8_t* bits);
