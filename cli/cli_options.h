// Reading the command line: options with values in the two usual spellings
// ("--scale 2" and "--scale=2"; short ones as "-o FILE"), numbers within a
// range, and colours as #rrggbb.
#pragma once

#include <cstdint>
#include <string>

// The arguments being read, and where the reading is.
struct CliArguments {
  int count;          // argc
  char** values;      // argv
  int next;           // index of the argument to read next
  bool optionsEnded;  // "--" was read: everything after it is an operand
};

// One colour given on the command line.
struct CliColour {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// Starts reading argv after the program's name.
// Returns the reading state.
CliArguments StartCliArguments(int argc, char** argv);

// What NextCliArgument found.
enum CliArgumentKind {
  CLI_END = 0,      // no argument is left
  CLI_OPTION = 1,   // an option, its name in `*name`
  CLI_OPERAND = 2,  // an operand, in `*name`
};

// Takes the next argument. An argument that starts with '-' (and is not "-"
// alone) before "--" is an option: `*name` gets it up to any '=', and
// `*inlineValue` what follows the '=' ("" and `*hasInline` false without one).
// "--" itself is consumed and ends the options.
// Returns CLI_END when no argument is left, CLI_OPTION or CLI_OPERAND.
int NextCliArgument(CliArguments* arguments, std::string* name, std::string* inlineValue,
                    bool* hasInline);

// Gives the value of option `name`: the inline one when there was one, else the
// next argument, which is consumed.
// Returns true, or false when the command line ends before the value.
bool TakeCliValue(CliArguments* arguments, bool hasInline, const std::string& inlineValue,
                  std::string* value);

// Reads a whole decimal number from `text` that lies in low..high (no sign
// other than '-', no blanks, no other characters).
// Returns true with `*value` set, or false leaving it unchanged.
bool ParseCliInt(const std::string& text, int low, int high, int* value);

// Reads a colour written "#rrggbb" (six hexadecimal digits, either case).
// Returns true with `*colour` set, or false leaving it unchanged.
bool ParseCliColour(const std::string& text, CliColour* colour);
