// Code conversion: KS C 5601 <-> Johab through CodeTable, and UTF-8 <-> Johab
// through the core's rule book (a character's jamo, strict UTF-8).
#include <cstdint>
#include <cstring>

#include "core/hanbitmap_core.h"
#include "hangul/hangul_internal.h"

namespace {

// ---------------------------------------------------------------------------
// Table conversion
// ---------------------------------------------------------------------------

// Every double-byte character becomes the two bytes of its entry in the table at
// `tableOffset`; single-byte characters are copied. Output byte i replaces input
// byte i, so the result is exactly as long as the input.
std::string ConvertThroughTable(const char* string, int tableOffset) {
  if (string == nullptr) return std::string();
  const std::size_t length = std::strlen(string);
  std::string result(length, '\0');
  const std::uint8_t* table = CodeTable + tableOffset;
  std::size_t i = 0;
  while (i < length) {
    const auto lead = static_cast<std::uint8_t>(string[i]);
    if (lead < 0x80) {
      result[i] = string[i];
      i += 1;
      continue;
    }
    if (i + 1 == length) {
      result[i] = string[i];  // a lead byte without its trail byte stays as it is
      break;
    }
    const auto trail = static_cast<std::uint8_t>(string[i + 1]);
    const std::size_t entry = 2 * (std::size_t{lead} * 256 + trail - 32768);
    result[i] = static_cast<char>(table[entry]);
    result[i + 1] = static_cast<char>(table[entry + 1]);
    i += 2;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Johab fields of the Unicode Hangul letters
// ---------------------------------------------------------------------------

constexpr char32_t SYLLABLE_FIRST = 0xAC00;  // 가
constexpr int VOWEL_COUNT = 21;
constexpr int FINAL_COUNT = 28;                // with "no final"
constexpr char32_t JAMO_FIRST = 0x3131;        // ㄱ
constexpr char32_t JAMO_VOWEL_FIRST = 0x314F;  // ㅏ
constexpr char32_t REPLACEMENT = 0xFFFD;

constexpr int FILL_INITIAL = 1;
constexpr int FILL_VOWEL = 2;
constexpr int FILL_FINAL = 1;

// Johab vowel field of the Unicode vowel index 0..20 (ㅏ .. ㅣ).
constexpr std::uint8_t VowelField[VOWEL_COUNT] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                                  18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

constexpr unsigned JohabCode(int initial, int vowel, int final) {
  return 0x8000u | unsigned(initial) << 10 | unsigned(vowel) << 5 | unsigned(final);
}

// Unicode final index T (0 none, 1..27 ㄱ..ㅎ) to the Johab final field: field
// 18 is unassigned, so the finals from ㅂ on sit one further.
constexpr int FinalField(int t) { return t == 0 ? FILL_FINAL : t <= 16 ? t + 1 : t + 2; }

// The Johab code of a Hangul syllable or compatibility jamo, 0 for anything else:
// the core's rule book names its jamo, and each becomes its Johab field.
unsigned JohabOf(char32_t c) {
  HanCoreJamo jamo;
  if (!han_core_jamo_of_codepoint(c, &jamo)) return 0;
  return JohabCode(jamo.initial != 0 ? jamo.initial + 1 : FILL_INITIAL,
                   jamo.vowel != 0 ? VowelField[jamo.vowel - 1] : FILL_VOWEL,
                   FinalField(jamo.final));
}

// The character of a Johab code, REPLACEMENT for codes that stand for none. The
// rule book reads an unassigned field as no jamo, so a code stands for the
// character found only when that character's own Johab code is the code itself
// (bit 15, which is not examined, aside).
char32_t UnicodeOf(unsigned code) {
  HanCoreJamo jamo;
  if (!han_core_jamo_of_johab(code, &jamo)) return REPLACEMENT;
  char32_t c = REPLACEMENT;
  if (jamo.initial != 0 && jamo.vowel != 0) {
    c = SYLLABLE_FIRST +
        static_cast<char32_t>(((jamo.initial - 1) * VOWEL_COUNT + jamo.vowel - 1) * FINAL_COUNT +
                              jamo.final);
  } else if (jamo.initial == 0 && jamo.vowel != 0 && jamo.final == 0) {
    c = JAMO_VOWEL_FIRST + static_cast<char32_t>(jamo.vowel - 1);
  } else if (jamo.vowel == 0) {
    // A lone consonant: the compatibility letter that has exactly this jamo.
    for (char32_t letter = JAMO_FIRST; letter < JAMO_VOWEL_FIRST; ++letter) {
      HanCoreJamo its;
      han_core_jamo_of_codepoint(letter, &its);
      if (its.initial == jamo.initial && its.final == jamo.final) c = letter;
    }
  }
  return JohabOf(c) == (code | 0x8000u) ? c : REPLACEMENT;
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

void AppendUtf8(std::string* out, char32_t c) {
  char bytes[4];
  out->append(bytes, static_cast<std::size_t>(han_core_utf8_put(c, bytes)));
}

}  // namespace

unsigned JohabOfCharacter(char32_t c) { return JohabOf(c); }

std::string KsToJohab(const char* string) {
  return ConvertThroughTable(string, KS_TO_JOHAB_OFFSET);
}

std::string JohabToKs(const char* string) {
  return ConvertThroughTable(string, JOHAB_TO_KS_OFFSET);
}

std::string Utf8ToJohab(const char* string) {
  std::string result;
  if (string == nullptr) return result;
  // Strict UTF-8 as the core reads it: a malformed sequence counts once, as
  // U+FFFD, and decoding resumes at the byte that broke it.
  const char* text = string;
  std::size_t left = std::strlen(string);
  while (left != 0) {
    std::uint32_t c = 0;
    const auto length = static_cast<std::size_t>(han_core_utf8_next(text, left, &c));
    text += length;
    left -= length;
    if (c < 0x80) {
      result.push_back(static_cast<char>(c));
      continue;
    }
    const unsigned code = JohabOf(c);
    if (code == 0) {
      result.push_back(UTF8_PLACEHOLDER);
      continue;
    }
    result.push_back(static_cast<char>(code >> 8));
    result.push_back(static_cast<char>(code & 0xFF));
  }
  return result;
}

std::string JohabToUtf8(const char* string) {
  std::string result;
  if (string == nullptr) return result;
  const auto* text = reinterpret_cast<const std::uint8_t*>(string);
  while (*text != 0) {
    const std::uint8_t lead = *text;
    if (lead < 0x80) {
      result.push_back(static_cast<char>(lead));
      text += 1;
      continue;
    }
    const std::uint8_t trail = text[1];
    if (trail == 0) {
      AppendUtf8(&result, REPLACEMENT);  // a lead byte without its trail byte
      break;
    }
    AppendUtf8(&result, UnicodeOf(lead * 256u + trail));
    text += 2;
  }
  return result;
}
