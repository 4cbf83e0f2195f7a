// cp949_escape: converts a UTF-8 C++ source to CP949 with the system's iconv and
// writes every byte of 0x80 or more as a hexadecimal escape, so that the compiled
// string literals hold exactly the CP949 bytes whatever the compiler's charsets.
//
// usage: cp949_escape input.cpp output.cpp
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool ToCp949(const std::string& utf8, std::string& out) {
  iconv_t cd = iconv_open("CP949", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  out.assign(in.size() * 2 + 16, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return false;
  out.resize(out.size() - dstLeft);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cp949_escape input.cpp output.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Error: can't open %s\n", argv[1]);
    return 1;
  }
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string cp949;
  if (!ToCp949(utf8, cp949)) {
    std::fprintf(stderr, "Error: %s is not convertible to CP949\n", argv[1]);
    return 1;
  }
  std::ostringstream escaped;
  escaped << "// Generated from " << argv[1] << " by cp949_escape; do not edit.\n";
  bool lastWasEscape = false;
  for (const char c : cp949) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", byte);
      escaped << buf;
      lastWasEscape = true;
      continue;
    }
    // A hex digit right after an escape would be read as part of it: split the literal.
    if (lastWasEscape && std::isxdigit(byte)) escaped << "\"\"";
    escaped << c;
    lastWasEscape = false;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << escaped.str();
  return out ? 0 : 1;
}
