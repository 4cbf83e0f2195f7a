// hankeys: the text that keys of a US keyboard type with a Korean layout.
//
//   hankeys dkssudgktpdy                  → 안녕하세요
//   echo 'rkqt tks' | hankeys             → 값 산
//   hankeys --keyboard 3f jfshea          → 안녕
//
// Each line of standard input (or the arguments, joined by a space) is one
// typing session; hankeys prints one line for it, the UTF-8 text those keys
// type, the syllable being composed committed at the line's end. A byte 0x08
// is the backspace key. Characters that are no keys of a US keyboard (UTF-8
// text already in the input, a tab) end the syllable and are copied as they
// are.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "core/hanbitmap_core.h"
#include "core/hanbitmap_ime.h"
#include "hanbitmap.h"

namespace {

constexpr const char* USAGE =
    "usage: hankeys [--keyboard 2|3f|39] [KEYS...]\n"
    "Prints the Korean text that KEYS, typed on a US keyboard with a Korean\n"
    "layout, type: \"hankeys dkssudgktpdy\" prints 안녕하세요. KEYS... is joined\n"
    "with spaces into one typing session; without it each line of standard input\n"
    "is one, and gives one line. A byte 0x08 is the backspace key.\n"
    "\n"
    "  --keyboard 2|3f|39    the layout: 2-set (2, the standard one), 3-set final\n"
    "                        (3f) or 3-set 390 (39)\n"
    "  --help, --version     this text; the version\n";

constexpr char BACKSPACE = 0x08;

// Appends one code point to `out` as UTF-8.
void AppendUtf8(char32_t c, std::string* out) {
  char bytes[4];
  out->append(bytes, static_cast<std::size_t>(han_core_utf8_put(c, bytes)));
}

// The length of the UTF-8 sequence at keys[i] when it is one (2 to 4 bytes),
// else 1: a stray byte is copied alone.
std::size_t SequenceLength(const std::string& keys, std::size_t i) {
  const unsigned char lead = static_cast<unsigned char>(keys[i]);
  const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4
                             : lead >= 0xE0              ? 3
                             : lead >= 0xC2              ? 2
                                                         : 1;
  if (lead < 0xC2 || i + length > keys.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(keys[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Types one session's keys and returns its text in UTF-8.
std::string TypeSession(const HanImeLayout& layout, const std::string& keys) {
  HanIme ime;
  han_ime_init(&ime, &layout);
  // The text so far, and where each of its characters starts, so that a
  // backspace with nothing composed takes back one whole character.
  std::string text;
  std::vector<std::size_t> starts;
  auto commit = [&](const uint32_t* points, int n) {
    for (int i = 0; i < n; ++i) {
      starts.push_back(text.size());
      AppendUtf8(points[i], &text);
    }
  };
  uint32_t out[HAN_IME_COMMIT_MAX];
  for (std::size_t i = 0; i < keys.size();) {
    const unsigned char key = static_cast<unsigned char>(keys[i]);
    if (key == BACKSPACE) {
      if (!han_ime_backspace(&ime) && !starts.empty()) {
        text.resize(starts.back());
        starts.pop_back();
      }
      ++i;
      continue;
    }
    commit(out, han_ime_key(&ime, key, out));
    if (key >= 0x20 && key <= 0x7E) {
      ++i;
      continue;
    }
    // Not a key: the syllable ended above; the character is copied.
    const std::size_t length = SequenceLength(keys, i);
    starts.push_back(text.size());
    text.append(keys, i, length);
    i += length;
  }
  commit(out, han_ime_flush(&ime, out));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  SetCliProgramName("hankeys");
  const HanImeLayout* layout = &han_ime_2set;
  std::string keys;
  bool keysGiven = false;

  CliArguments arguments = StartCliArguments(argc, argv);
  std::string name;
  std::string inlineValue;
  bool hasInline = false;
  int kind = 0;
  while ((kind = NextCliArgument(&arguments, &name, &inlineValue, &hasInline)) != 0) {
    if (kind == 2) {
      keys += (keysGiven ? " " : "") + name;
      keysGiven = true;
    } else if (name == "--help" || name == "--version") {
      if (hasInline) return ReportCliUsageError(name + " takes no value");
      if (name == "--help") std::fputs(USAGE, stdout);
      if (name == "--version") std::printf("hankeys %s\n", HANBITMAP_VERSION);
      return 0;
    } else if (name == "--keyboard") {
      std::string value;
      if (!TakeCliValue(&arguments, hasInline, inlineValue, &value)) {
        return ReportCliUsageError("--keyboard needs a value");
      }
      layout = han_ime_layout(value.c_str());
      if (!layout) return ReportCliUsageError("--keyboard knows 2, 3f and 39, got '" + value + "'");
    } else {
      return ReportCliUsageError("unknown option " + name);
    }
  }

  if (keysGiven) {
    std::printf("%s\n", TypeSession(*layout, keys).c_str());
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = TypeSession(*layout, line);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (std::cin.bad()) return ReportCliFailure("cannot read the keys from standard input");
  return std::fflush(stdout) == 0 ? 0 : ReportCliFailure("cannot write the text");
}
