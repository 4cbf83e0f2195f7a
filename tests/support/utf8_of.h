// UTF-8 written out by hand, so that the tests of the library's readers and
// converters feed them bytes the code under test did not make.
#pragma once

#include <cstdint>
#include <string>

// The UTF-8 bytes of code point `c`: 1 to 4 bytes by its size alone, so a
// surrogate or a value the readers reject comes out in the same pattern, for
// tests that feed such bytes on purpose.
inline std::string Utf8Of(std::uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The UTF-8 bytes of a text of code points, one after another.
inline std::string Utf8Of(const std::u32string& text) {
  std::string s;
  for (const char32_t c : text) s += Utf8Of(static_cast<std::uint32_t>(c));
  return s;
}
