// What the processor the program runs on can do, asked once, for the parts of
// the library that pick a wider form of a loop at run time (the bit expansion
// of the blits, the composer's block OR). Every form gives the same pixels.
#pragma once

// True when the processor runs AVX2 instructions. Asked while the program
// starts (false until then, so that code run earlier takes a narrower form).
// Always false off x86-64.
// Hidden from shared objects' symbol tables (only the library reads it), so that
// a position-independent build tests it directly.
[[gnu::visibility("hidden")]] extern const bool PROCESSOR_HAS_AVX2;
