/*
 * Turns key strings into text and text back into key strings, so a test can type a known text and
 * compare. TypeKeys runs a fresh automaton over the keys and collects what it commits. KeysFor
 * works the other way, splitting each syllable into jamo and looking up their keys in the layout's
 * table, and gives an empty string as soon as one character cannot be typed.
 */
#include "tests/ime/ime_typing.h"

#include <cstdint>

namespace ime_test {

std::u32string TypeKeys(const HanImeLayout& layout, const std::string& keys) {
  HanIme ime;
  han_ime_init(&ime, &layout);
  std::u32string text;
  uint32_t out[HAN_IME_COMMIT_MAX];
  for (char key : keys) {
    if (key == '\b') {
      // The automaton gets the backspace first; a character already in the text goes only when it
      // returns 0, having nothing to undo.
      if (!han_ime_backspace(&ime) && !text.empty()) text.pop_back();
      continue;
    }
    // The cast keeps a byte above 0x7F from becoming a negative key where char is signed.
    int n = han_ime_key(&ime, static_cast<unsigned char>(key), out);
    text.append(out, out + n);
  }
  int n = han_ime_flush(&ime, out);
  text.append(out, out + n);
  return text;
}

namespace {

constexpr unsigned kJamo = 0x80;  // a layout's jamo key: kJamo | kind << 5 | number

// The key that types `value` (a layout's key value), or 0.
char KeyTyping(const HanImeLayout& layout, unsigned value) {
  for (int i = 0; i < 95; ++i) {
    if (layout.keys[i] == value) return static_cast<char>(0x20 + i);
  }
  return 0;
}

// A compound vowel's or final's two parts (Unicode numbers, 1-based), by kind.
struct Parts {
  unsigned kind, whole, first, second;
};
constexpr Parts kParts[] = {
    {2, 10, 9, 1},   {2, 11, 9, 2},   {2, 12, 9, 21},  {2, 15, 14, 5},  {2, 16, 14, 6},
    {2, 17, 14, 21}, {2, 20, 19, 21}, {3, 3, 1, 19},   {3, 5, 4, 22},   {3, 6, 4, 27},
    {3, 9, 8, 1},    {3, 10, 8, 16},  {3, 11, 8, 17},  {3, 12, 8, 19},  {3, 13, 8, 25},
    {3, 14, 8, 26},  {3, 15, 8, 27},  {3, 18, 17, 19}, {3, 2, 1, 1},    {3, 20, 19, 19},
    {1, 2, 1, 1},    {1, 5, 4, 4},    {1, 9, 8, 8},    {1, 11, 10, 10}, {1, 14, 13, 13}};

// A final's initial, for a 2-set layout whose consonant keys type initials.
constexpr unsigned kFinalAsInitial[28] = {0, 1, 2, 0, 3, 0,  0,  4,  6,  0,  0,  0,  0,  0,
                                          0, 0, 7, 8, 0, 10, 11, 12, 13, 15, 16, 17, 18, 19};

// Appends the keys of one jamo of `kind` (1 initial, 2 vowel, 3 final); false
// when the layout has none.
bool AppendJamo(const HanImeLayout& layout, unsigned kind, unsigned number, std::string& keys) {
  bool two_set = layout.flags & HAN_IME_MOVING_FINALS;
  unsigned key_kind = kind, key_number = number;
  // Compound finals map to 0 here and fall through to kParts: final 9 becomes 8 and 1, typed with
  // the keys of initials 6 and 1.
  if (two_set && kind == 3) key_kind = 1, key_number = kFinalAsInitial[number];
  if (key_number) {
    if (char key = KeyTyping(layout, kJamo | key_kind << 5 | key_number)) {
      keys += key;
      return true;
    }
  }
  for (const Parts& parts : kParts) {
    if (parts.kind == kind && parts.whole == number) {
      bool doubled = parts.first == parts.second;
      if (doubled && (two_set || !(layout.flags & HAN_IME_DOUBLE_BY_REPEAT))) continue;
      // No part is itself a whole in kParts, so this recurses one level only. If the second part
      // fails, the first's key stays in `keys`; KeysFor then discards the string.
      return AppendJamo(layout, kind, parts.first, keys) &&
             AppendJamo(layout, kind, parts.second, keys);
    }
  }
  return false;
}

}  // namespace

std::string KeysFor(const HanImeLayout& layout, const std::u32string& text) {
  std::string keys;
  for (char32_t c : text) {
    if (c >= 0xAC00 && c <= 0xD7A3) {
      // For 닭 (U+B2ED) the index is 1773, giving initial 4, vowel 1 and final 9; a remainder of 0
      // means no final.
      unsigned index = c - 0xAC00;
      if (!AppendJamo(layout, 1, index / 588 + 1, keys) ||
          !AppendJamo(layout, 2, index / 28 % 21 + 1, keys) ||
          (index % 28 && !AppendJamo(layout, 3, index % 28, keys)))
        return "";
      continue;
    }
    // A zero entry means the key types its own ASCII character; otherwise the character must be
    // found among the layout's symbols.
    char key = c >= 0x20 && c < 0x7F && !layout.keys[c - 0x20] ? static_cast<char>(c)
                                                               : KeyTyping(layout, c);
    if (!key) return "";
    keys += key;
  }
  return keys;
}

std::u32string FromUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : b & 0x0F;
    // Each continuation byte adds six bits: EA B0 80 goes 0xA, 0x2B0, 0xAC00. The size check stops
    // at a sequence cut short.
    for (int k = 1; k < length && i + k < text.size(); ++k) c = c << 6 | (text[i + k] & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

}  // namespace ime_test
