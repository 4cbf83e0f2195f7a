// One byte of a one-bit bitmap row turned into eight 32-bit pixels: the inner
// step of drawing the glyph canvases. Shared by gdi_blit.cpp and its tests only.
#pragma once

#include <cstdint>

// Writes the eight pixels of `bits` (bit 7 first) to out[0..7]: `zero` for a 0
// bit, `zero ^ flip` for a 1 bit. SSE2 on x86-64, ExpandBytePortable elsewhere;
// both give the same pixels. Returns nothing.
void ExpandByte(unsigned bits, std::uint32_t zero, std::uint32_t flip, std::uint32_t* out);

// The same as ExpandByte in plain C++, for every machine (and to test it against).
// Returns nothing.
void ExpandBytePortable(unsigned bits, std::uint32_t zero, std::uint32_t flip, std::uint32_t* out);
