// make_code_dat: writes the code conversion table ("Code.Dat") from the system's
// iconv, which knows the published correspondence between KS C 5601 (EUC-KR) and
// Johab.
//
// usage: make_code_dat Code.Dat
//
// Layout: 131072 bytes, two tables of 32768 two-byte entries, the Johab-to-KS table
// first, then the KS-to-Johab table. The entry of the input code (lead, trail), lead
// 0x80..0xFF and any trail, is at table offset 512 * (lead - 0x80) + 2 * trail and
// holds the output code high byte first.
//
// An input code has a counterpart when iconv reads it as one whole double-byte
// character (its lead byte alone is an incomplete character) and writes one
// double-byte character whose lead byte has bit 7 set, and converting that back in
// the other direction gives the input again. Every other entry holds a placeholder
// with no zero byte, since a zero byte would end a converted text early:
//   - KS to Johab: 0x84 0x41, Johab's code with all three fields filled, which
//     composes as a blank double-width cell;
//   - Johab to KS: 0xA1 0xA1, the full-width space of KS C 5601.
// The entry of input code 0x8000 in the KS-to-Johab table (file offset 65536) is
// such a placeholder, so it is never 0: the library reads that byte to tell whether
// the table is loaded.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/output_file.h"

namespace {

constexpr int kTableBytes = 65536;
constexpr int kJohabToKsOffset = 0;
constexpr int kKsToJohabOffset = kTableBytes;
constexpr std::uint8_t kJohabPlaceholder[2] = {0x84, 0x41};
constexpr std::uint8_t kKsPlaceholder[2] = {0xA1, 0xA1};

// A conversion descriptor that is closed when it goes out of scope.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Converts `count` bytes from scratch (the shift state reset); returns the number of
// bytes written to out (capacity 8), or -1 when iconv fails or leaves input unread.
// *incomplete is set when the input ends inside a character.
int Convert(const Converter& converter, const std::uint8_t* in, std::size_t count,
            std::uint8_t* out, bool* incomplete) {
  iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(reinterpret_cast<const char*>(in));
  std::size_t srcLeft = count;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t dstLeft = 8;
  const std::size_t rc = iconv(converter.cd, &src, &srcLeft, &dst, &dstLeft);
  *incomplete = rc == static_cast<std::size_t>(-1) && errno == EINVAL;
  if (rc == static_cast<std::size_t>(-1) || srcLeft != 0) return -1;
  return static_cast<int>(8 - dstLeft);
}

// Whether (lead, trail) is one double-byte character of the forward code with a
// double-byte counterpart that converts back to it; the counterpart goes to out.
bool Counterpart(const Converter& forward, const Converter& back, std::uint8_t lead,
                 std::uint8_t trail, std::uint8_t out[2]) {
  const std::uint8_t in[2] = {lead, trail};
  std::uint8_t converted[8], returned[8];
  bool incomplete = false;
  Convert(forward, in, 1, converted, &incomplete);
  if (!incomplete) return false;  // the lead byte is a character of its own
  if (Convert(forward, in, 2, converted, &incomplete) != 2) return false;
  if (converted[0] < 0x80 || converted[1] == 0) return false;
  if (Convert(back, converted, 2, returned, &incomplete) != 2) return false;
  if (returned[0] != lead || returned[1] != trail) return false;
  out[0] = converted[0];
  out[1] = converted[1];
  return true;
}

// Fills one table; returns the number of entries with a counterpart.
int FillTable(const Converter& forward, const Converter& back, const std::uint8_t placeholder[2],
              std::uint8_t* table) {
  int mapped = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      std::uint8_t* entry = table + 512 * (lead - 0x80) + 2 * trail;
      if (Counterpart(forward, back, static_cast<std::uint8_t>(lead),
                      static_cast<std::uint8_t>(trail), entry)) {
        ++mapped;
      } else {
        entry[0] = placeholder[0];
        entry[1] = placeholder[1];
      }
    }
  return mapped;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_code_dat Code.Dat\n");
    return 2;
  }
  const Converter ksToJohab("JOHAB", "EUC-KR");
  const Converter johabToKs("EUC-KR", "JOHAB");
  if (!ksToJohab.ok() || !johabToKs.ok()) {
    std::fprintf(stderr, "Error: the system's iconv can't convert between EUC-KR and JOHAB\n");
    return 1;
  }
  std::vector<std::uint8_t> table(2 * kTableBytes, 0);
  const int ksMapped =
      FillTable(ksToJohab, johabToKs, kJohabPlaceholder, table.data() + kKsToJohabOffset);
  const int johabMapped =
      FillTable(johabToKs, ksToJohab, kKsPlaceholder, table.data() + kJohabToKsOffset);
  // 가 is B0 A1 in KS C 5601 and 88 61 in Johab: a converter that disagrees is not
  // the one this table is meant to hold.
  const std::uint8_t* ga = table.data() + kKsToJohabOffset + 512 * (0xB0 - 0x80) + 2 * 0xA1;
  const std::uint8_t* gaBack = table.data() + kJohabToKsOffset + 512 * (0x88 - 0x80) + 2 * 0x61;
  if (ga[0] != 0x88 || ga[1] != 0x61 || gaBack[0] != 0xB0 || gaBack[1] != 0xA1) {
    std::fprintf(stderr,
                 "Error: iconv does not convert B0 A1 (KS) and 88 61 (Johab) into each other\n");
    return 1;
  }
  if (!WriteOutputFile(argv[1], table)) return 1;
  std::printf(
      "%s: %d KS C 5601 codes with a Johab counterpart, %d Johab codes with a KS C 5601 "
      "counterpart\n",
      argv[1], ksMapped, johabMapped);
  return 0;
}
