// The command-line reader of the programs in this folder.
#include "cli/cli_options.h"

#include <cerrno>
#include <cstdlib>
#include <string>

// Reads a command line one argument at a time, keeping the position in the CliArguments that the
// caller holds. NextCliArgument moves past each argument it classifies, and TakeCliValue moves one
// further only when the option carried no value after '='. TakeCliValue therefore has to follow
// directly on the option it serves, or it consumes a later argument. The two parsers keep no state
// and store a result only once the whole text has passed.
CliArguments StartCliArguments(int argc, char** argv) { return CliArguments{argc, argv, 1, false}; }

int NextCliArgument(CliArguments* arguments, std::string* name, std::string* inlineValue,
                    bool* hasInline) {
  *inlineValue = "";
  *hasInline = false;
  while (arguments->next < arguments->count) {
    const std::string argument = arguments->values[arguments->next++];
    if (arguments->optionsEnded || argument.size() < 2 || argument[0] != '-') {
      *name = argument;
      return CLI_OPERAND;
    }
    if (argument == "--") {
      arguments->optionsEnded = true;
      continue;
    }
    // Splits at the first '=', so "--a=b=c" gives "--a" and "b=c"; without one, npos makes substr
    // take the whole argument.
    const std::size_t equals = argument.find('=');
    *name = argument.substr(0, equals);
    if (equals != std::string::npos) {
      *inlineValue = argument.substr(equals + 1);
      *hasInline = true;
    }
    return CLI_OPTION;
  }
  return CLI_END;
}

bool TakeCliValue(CliArguments* arguments, bool hasInline, const std::string& inlineValue,
                  std::string* value) {
  if (hasInline) {
    *value = inlineValue;
    return true;
  }
  if (arguments->next >= arguments->count) return false;
  *value = arguments->values[arguments->next++];
  return true;
}

bool ParseCliInt(const std::string& text, int low, int high, int* value) {
  // Eleven characters are enough for "-2147483648", the longest 32-bit number.
  if (text.empty() || text.size() > 11) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (!digit && !(i == 0 && text[i] == '-' && text.size() > 1)) return false;
  }
  // Cleared first because strtol sets errno only on overflow, which eleven digits can cause where
  // long has 32 bits.
  errno = 0;
  const long number = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || number < low || number > high) return false;
  *value = static_cast<int>(number);
  return true;
}

bool ParseCliColour(const std::string& text, CliColour* colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  int digits[6];
  for (int i = 0; i < 6; ++i) {
    const char c = text[static_cast<std::size_t>(i) + 1];
    if (c >= '0' && c <= '9') {
      digits[i] = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digits[i] = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digits[i] = c - 'A' + 10;
    } else {
      return false;
    }
  }
  // Two digits make one byte: "1a" gives 1 * 16 + 10 = 26.
  colour->red = static_cast<std::uint8_t>(digits[0] * 16 + digits[1]);
  colour->green = static_cast<std::uint8_t>(digits[2] * 16 + digits[3]);
  colour->blue = static_cast<std::uint8_t>(digits[4] * 16 + digits[5]);
  return true;
}
