// make_ks_unicode: writes the library's table of the Unicode code points of KS X
// 1001's characters, from the system's iconv (EUC-KR to UTF-32), as C++ source. The
// library uses it to find the glyph-pack glyph of a symbol or Hanja given as Johab or
// KS C 5601.
//
// usage: make_ks_unicode OUT.cpp
//
// Entry 94 * (row - 1) + (column - 1) holds the code point of KS X 1001 row `row`,
// column `column` (1..94 each), 0 where the code has no character. Every KS X 1001
// character lies in Plane 0, so 16 bits an entry are enough.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_ks_unicode OUT.cpp\n");
    return 2;
  }
  iconv_t converter = iconv_open("UTF-32LE", "EUC-KR");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "Error: the system's iconv does not convert EUC-KR\n");
    return 1;
  }
  std::string text =
      "// Made by make_ks_unicode from the system's iconv; not edited by hand.\n"
      "#include <cstdint>\n\n#include \"hangul/hangul_internal.h\"\n\n"
      "const std::uint16_t KsX1001Unicode[94 * 94] = {\n";
  int characters = 0;
  for (int row = 1; row <= 94; ++row) {
    for (int column = 1; column <= 94; ++column) {
      char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + column)};
      unsigned char out[8] = {};
      char* src = in;
      char* dst = reinterpret_cast<char*>(out);
      std::size_t srcLeft = 2, dstLeft = sizeof out;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      unsigned unicode = 0;
      if (iconv(converter, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) &&
          srcLeft == 0 && sizeof out - dstLeft == 4 && out[2] == 0 && out[3] == 0)
        unicode = out[0] | out[1] << 8;
      characters += unicode != 0;
      char entry[16];
      std::snprintf(entry, sizeof entry, "0x%04X,", unicode);
      text += (column % 12 == 1 ? "    " : " ") + std::string(entry) +
              (column % 12 == 0 || column == 94 ? "\n" : "");
    }
  }
  iconv_close(converter);
  text += "};\n";
  if (characters < 8000) {
    std::fprintf(stderr, "Error: the system's iconv knows only %d KS X 1001 characters\n",
                 characters);
    return 1;
  }
  const std::string temporary = std::string(argv[1]) + ".tmp";
  std::ofstream file(temporary, std::ios::binary);
  file << text;
  file.close();
  if (!file || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "Error: can't write %s\n", argv[1]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
