// Code conversion: KS C 5601 <-> Johab through CodeTable, and UTF-8 <-> Johab by
// arithmetic over the Unicode syllable block.
#include <cstdint>
#include <cstring>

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
constexpr char32_t SYLLABLE_LAST = 0xD7A3;   // 힣
constexpr int VOWEL_COUNT = 21;
constexpr int FINAL_COUNT = 28;                // with "no final"
constexpr char32_t JAMO_FIRST = 0x3131;        // ㄱ
constexpr char32_t JAMO_VOWEL_FIRST = 0x314F;  // ㅏ
constexpr char32_t JAMO_LAST = 0x3163;         // ㅣ
constexpr char32_t REPLACEMENT = 0xFFFD;

constexpr int FILL_INITIAL = 1;
constexpr int FILL_VOWEL = 2;
constexpr int FILL_FINAL = 1;

// Johab vowel field of the Unicode vowel index 0..20 (ㅏ .. ㅣ).
constexpr std::uint8_t VowelField[VOWEL_COUNT] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                                  18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

// Johab fields of the 30 compatibility consonants U+3131..U+314E: the initial
// field where the letter can begin a syllable, else the final field.
struct ConsonantFields {
  std::uint8_t initial;  // 0: no initial form
  std::uint8_t final;
};
constexpr ConsonantFields CompatConsonants[30] = {
    {2, 0},   // ㄱ
    {3, 0},   // ㄲ
    {0, 4},   // ㄳ
    {4, 0},   // ㄴ
    {0, 6},   // ㄵ
    {0, 7},   // ㄶ
    {5, 0},   // ㄷ
    {6, 0},   // ㄸ
    {7, 0},   // ㄹ
    {0, 10},  // ㄺ
    {0, 11},  // ㄻ
    {0, 12},  // ㄼ
    {0, 13},  // ㄽ
    {0, 14},  // ㄾ
    {0, 15},  // ㄿ
    {0, 16},  // ㅀ
    {8, 0},   // ㅁ
    {9, 0},   // ㅂ
    {10, 0},  // ㅃ
    {0, 20},  // ㅄ
    {11, 0},  // ㅅ
    {12, 0},  // ㅆ
    {13, 0},  // ㅇ
    {14, 0},  // ㅈ
    {15, 0},  // ㅉ
    {16, 0},  // ㅊ
    {17, 0},  // ㅋ
    {18, 0},  // ㅌ
    {19, 0},  // ㅍ
    {20, 0},  // ㅎ
};

constexpr unsigned JohabCode(int initial, int vowel, int final) {
  return 0x8000u | unsigned(initial) << 10 | unsigned(vowel) << 5 | unsigned(final);
}

// Unicode final index T (0 none, 1..27 ㄱ..ㅎ) to the Johab final field: field
// 18 is unassigned, so the finals from ㅂ on sit one further.
constexpr int FinalField(int t) { return t == 0 ? FILL_FINAL : t <= 16 ? t + 1 : t + 2; }

// The Johab code of a Hangul syllable or compatibility jamo, 0 for anything else.
unsigned JohabOf(char32_t c) {
  if (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) {
    const int s = static_cast<int>(c - SYLLABLE_FIRST);
    const int l = s / (VOWEL_COUNT * FINAL_COUNT);
    const int v = s / FINAL_COUNT % VOWEL_COUNT;
    const int t = s % FINAL_COUNT;
    return JohabCode(l + 2, VowelField[v], FinalField(t));
  }
  if (c >= JAMO_FIRST && c < JAMO_VOWEL_FIRST) {
    const ConsonantFields& fields = CompatConsonants[c - JAMO_FIRST];
    return fields.initial != 0 ? JohabCode(fields.initial, FILL_VOWEL, FILL_FINAL)
                               : JohabCode(FILL_INITIAL, FILL_VOWEL, fields.final);
  }
  if (c >= JAMO_VOWEL_FIRST && c <= JAMO_LAST)
    return JohabCode(FILL_INITIAL, VowelField[c - JAMO_VOWEL_FIRST], FILL_FINAL);
  return 0;
}

int IndexOf(const std::uint8_t* fields, int count, int field) {
  for (int i = 0; i < count; ++i)
    if (fields[i] == field) return i;
  return -1;
}

// The character of a Johab code, REPLACEMENT for codes that stand for none.
char32_t UnicodeOf(unsigned code) {
  const int initial = (code >> 10) & 31;
  const int vowel = (code >> 5) & 31;
  const int final = code & 31;
  const int v = IndexOf(VowelField, VOWEL_COUNT, vowel);

  if (initial >= 2 && initial <= 20 && v >= 0) {
    int t = -1;
    if (final == FILL_FINAL)
      t = 0;
    else if (final >= 2 && final <= 17)
      t = final - 1;
    else if (final >= 19 && final <= 29)
      t = final - 2;
    if (t < 0) return REPLACEMENT;
    return SYLLABLE_FIRST +
           static_cast<char32_t>(((initial - 2) * VOWEL_COUNT + v) * FINAL_COUNT + t);
  }
  if (final != FILL_FINAL && (initial != FILL_INITIAL || vowel != FILL_VOWEL)) return REPLACEMENT;
  if (initial == FILL_INITIAL && v >= 0) return JAMO_VOWEL_FIRST + static_cast<char32_t>(v);
  if (vowel != FILL_VOWEL) return REPLACEMENT;
  for (int i = 0; i < 30; ++i) {
    const ConsonantFields& fields = CompatConsonants[i];
    const bool match = initial == FILL_INITIAL ? fields.initial == 0 && fields.final == final
                                               : fields.initial != 0 && fields.initial == initial &&
                                                     final == FILL_FINAL;
    if (match) return JAMO_FIRST + static_cast<char32_t>(i);
  }
  return REPLACEMENT;
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

// Decodes one character at `text` (not at its terminator). Sets `length` to the
// bytes it takes and returns the character, or returns REPLACEMENT for the longest
// start of a well-formed sequence that breaks off (at least one byte), so that
// every malformed sequence counts once and decoding resumes at the byte that
// broke it. Overlong forms, surrogates and values past U+10FFFF are malformed.
char32_t DecodeUtf8(const std::uint8_t* text, int* length) {
  const std::uint8_t b0 = text[0];
  *length = 1;
  if (b0 < 0x80) return b0;
  int extra = 0;
  std::uint8_t low = 0x80;   // the range of the second byte, narrowed where the
  std::uint8_t high = 0xBF;  // lead byte alone would allow an invalid value
  char32_t value = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    value = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    value = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return REPLACEMENT;  // a continuation byte, C0, C1 or F5..FF
  }
  for (int k = 1; k <= extra; ++k) {
    const std::uint8_t b = text[k];  // the terminator fails the test and stops here
    if (b < low || b > high) return REPLACEMENT;
    value = value << 6 | (b & 0x3F);
    *length = k + 1;
    low = 0x80;
    high = 0xBF;
  }
  return value;
}

void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {  // the characters written here are all in the Basic Multilingual Plane
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

unsigned JohabOfCharacter(char32_t c) { return JohabOf(c); }

char32_t NextUtf8Character(const std::uint8_t* text, int* length) {
  return DecodeUtf8(text, length);
}

std::string KsToJohab(const char* string) {
  return ConvertThroughTable(string, KS_TO_JOHAB_OFFSET);
}

std::string JohabToKs(const char* string) {
  return ConvertThroughTable(string, JOHAB_TO_KS_OFFSET);
}

std::string Utf8ToJohab(const char* string) {
  std::string result;
  if (string == nullptr) return result;
  const auto* text = reinterpret_cast<const std::uint8_t*>(string);
  while (*text != 0) {
    int length = 1;
    const char32_t c = DecodeUtf8(text, &length);
    text += length;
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
