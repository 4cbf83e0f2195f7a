// make_test_txt: converts the demo's scrolling text ("Test.Txt") from the UTF-8 in
// which it is kept to Johab with the system's iconv, since the display draws its
// double-byte characters as Johab codes without conversion.
//
// usage: make_test_txt Test.Txt.utf8 Test.Txt
//
// The text may hold printable ASCII, Hangul syllables and the other characters of
// KS X 1001 (its symbols and Hanja): the fonts compose the syllables, and the glyph
// pack the demo loads draws the symbols and Hanja from their Johab codes. Every line ends in a line
// feed in the output, the last one too, so that the display, which drops the last character of each
// line it reads, never loses a letter; a carriage return before a line feed is dropped. A line may
// hold at most 254 bytes, as the display reads 255 bytes a line, the line feed included.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/output_file.h"

namespace {

constexpr std::size_t kMaxLineBytes = 254;

// Decodes the next UTF-8 character of `text` at `pos` and advances `pos`; returns
// -1 for a malformed or overlong sequence.
long NextCodePoint(const std::string& text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(pos);
  int length = 0;
  long code = 0;
  if (first < 0x80) {
    length = 1, code = first;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2, code = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, code = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, code = first & 0x07;
  } else {
    return -1;
  }
  if (pos + length > text.size()) return -1;
  for (int i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (byte(pos + i) & 0x3F);
  }
  static constexpr long kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length]) return -1;
  pos += length;
  return code;
}

bool ToJohab(iconv_t cd, const std::string& utf8, std::string& johab) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string in = utf8;
  johab.assign(in.size() + 16, '\0');  // UTF-8 never grows in Johab
  char* src = in.data();
  std::size_t srcLeft = in.size();
  char* dst = johab.data();
  std::size_t dstLeft = johab.size();
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
  johab.resize(johab.size() - dstLeft);
  return true;
}

// Printable ASCII, or a character that iconv takes to one double-byte Johab code.
bool Drawable(iconv_t cd, long code, const std::string& utf8) {
  if (code >= 0x20 && code <= 0x7E) return true;
  if (code < 0x80) return false;
  std::string johab;
  return ToJohab(cd, utf8, johab) && johab.size() == 2 &&
         (static_cast<unsigned char>(johab[0]) & 0x80) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_test_txt Test.Txt.utf8 Test.Txt\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Error: can't open %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) {
    std::fprintf(stderr, "Error: %s is empty; the display needs at least one line\n", argv[1]);
    return 1;
  }
  iconv_t cd = iconv_open("JOHAB", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "Error: the system's iconv can't convert UTF-8 to JOHAB\n");
    return 1;
  }
  std::vector<std::uint8_t> out;
  int lineNumber = 0;
  bool ok = true;
  for (std::size_t start = 0; ok && start < text.size();) {
    ++lineNumber;
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (std::size_t pos = 0, column = 1; ok && pos < line.size(); ++column) {
      const std::size_t from = pos;
      const long code = NextCodePoint(line, pos);
      if (code < 0) {
        std::fprintf(stderr, "Error: %s:%d:%zu: not UTF-8\n", argv[1], lineNumber, column);
        ok = false;
      } else if (!Drawable(cd, code, line.substr(from, pos - from))) {
        std::fprintf(stderr,
                     "Error: %s:%d:%zu: U+%04lX is neither printable ASCII nor a character of "
                     "KS X 1001, the only characters the demo draws\n",
                     argv[1], lineNumber, column, code);
        ok = false;
      }
    }
    std::string johab;
    if (ok && !ToJohab(cd, line, johab)) {
      std::fprintf(stderr,
                   "Error: %s:%d: iconv can't convert the line to Johab (a backslash? Johab's "
                   "0x5C is the won sign)\n",
                   argv[1], lineNumber);
      ok = false;
    }
    if (ok && johab.size() > kMaxLineBytes) {
      std::fprintf(stderr,
                   "Error: %s:%d: %zu bytes in Johab, more than the %zu the display reads\n",
                   argv[1], lineNumber, johab.size(), kMaxLineBytes);
      ok = false;
    }
    out.insert(out.end(), johab.begin(), johab.end());
    out.push_back('\n');
  }
  iconv_close(cd);
  if (!ok || !WriteOutputFile(argv[2], out)) return 1;
  std::printf("%s: %d lines in Johab\n", argv[2], lineNumber);
  return 0;
}
