// cp949_escape: converts a UTF-8 C++ source to CP949 with the system's iconv and
// writes every byte of 0x80 or more as a hexadecimal escape, so that the compiled
// string literals hold exactly the CP949 bytes whatever the compiler's charsets.
//
// usage: cp949_escape input.cpp output.cpp
//        cp949_escape --literal NAME input.txt output.cpp
//
// The second form embeds a whole text file (a form resource, say) as one string
// literal, `extern const char NAME[]`, one source line per line of the file, so
// that the program gets the file's CP949 bytes without opening anything at run time.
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

// Writes every byte of 0x80 or more of `cp949` as a hexadecimal escape. Inside a
// literal (the whole text is one string's body) line feeds also become \n, every
// other control byte an escape, and quotes and backslashes are escaped; otherwise
// the text is a C++ source whose literals keep their CP949 bytes.
std::string EscapeBytes(const std::string& cp949, bool insideLiteral) {
  std::string escaped;
  bool lastWasEscape = false;
  for (const char c : cp949) {
    const auto byte = static_cast<unsigned char>(c);
    if (insideLiteral && c == '\n') {
      escaped += "\\n";
      lastWasEscape = false;
      continue;
    }
    if (byte >= 0x80 || (insideLiteral && (byte < 0x20 || byte == 0x7F))) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", byte);
      escaped += buf;
      lastWasEscape = true;
      continue;
    }
    // A hex digit right after an escape would be read as part of it: split the literal.
    if (lastWasEscape && std::isxdigit(byte)) escaped += "\"\"";
    if (insideLiteral && (c == '"' || c == '\\')) escaped += '\\';
    escaped += c;
    lastWasEscape = false;
  }
  return escaped;
}

// The whole file as `extern const char name[]`, one literal line per line of text.
std::string LiteralSource(const std::string& name, const std::string& cp949) {
  std::string source = "extern const char " + name + "[] =";
  if (cp949.empty()) source += "\n    \"\"";
  std::size_t start = 0;
  while (start < cp949.size()) {
    std::size_t end = cp949.find('\n', start);
    end = end == std::string::npos ? cp949.size() : end + 1;
    source += "\n    \"" + EscapeBytes(cp949.substr(start, end - start), true) + "\"";
    start = end;
  }
  return source + ";\n";
}

bool IsIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool literal = argc == 5 && std::string(argv[1]) == "--literal";
  if (argc != 3 && !literal) {
    std::fprintf(stderr,
                 "usage: cp949_escape input.cpp output.cpp\n"
                 "       cp949_escape --literal NAME input.txt output.cpp\n");
    return 2;
  }
  const char* input = literal ? argv[3] : argv[1];
  const char* output = literal ? argv[4] : argv[2];
  if (literal && !IsIdentifier(argv[2])) {
    std::fprintf(stderr, "Error: %s is not a C++ identifier\n", argv[2]);
    return 2;
  }
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Error: can't open %s\n", input);
    return 1;
  }
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string cp949;
  if (!ToCp949(utf8, cp949)) {
    std::fprintf(stderr, "Error: %s is not convertible to CP949\n", input);
    return 1;
  }
  std::ostringstream source;
  source << "// Generated from " << input << " by cp949_escape; do not edit.\n";
  source << (literal ? LiteralSource(argv[2], cp949) : EscapeBytes(cp949, false));
  std::ofstream out(output, std::ios::binary);
  out << source.str();
  return out ? 0 : 1;
}
