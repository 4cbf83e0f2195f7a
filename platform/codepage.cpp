#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Runs the whole input through iconv, replacing what it cannot convert by
// `replacement` and skipping one input byte, so that no input can stop it. From
// UTF-8 the skip takes the character's continuation bytes too, so that one
// character gives one replacement.
std::string Convert(const char* to, const char* from, const std::string& input,
                    const std::string& replacement, bool fromUtf8) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return input;
  std::string out;
  std::string in = input;
  char* src = in.data();
  size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, sizeof buffer - dstLeft);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      out += replacement;  // EILSEQ or EINVAL: an unconvertible or cut-off sequence
      ++src;
      --srcLeft;
      while (fromUtf8 && srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
        ++src;
        --srcLeft;
      }
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Cp949ToUtf8(const std::string& cp949) {
  return Convert("UTF-8", "CP949", cp949, "\xEF\xBF\xBD", false);
}

std::string Utf8ToCp949(const std::string& utf8) {
  return Convert("CP949", "UTF-8", utf8, "?", true);
}
