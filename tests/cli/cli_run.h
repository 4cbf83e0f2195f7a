// Running a command-line program of ours as a user would, and reading the PNG
// it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one run of a program left behind.
struct CliRun {
  int status;          // exit status; -1 when it did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs `program` with `arguments` (each passed as it is, no shell reading it)
// in the current directory, `input` on its standard input, with HAN_DATA_DIR
// and HAN_MESSAGE_BOX unset.
// Returns what it exited with and printed.
CliRun RunCli(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& input = "");

// A decoded PNG: width x height pixels of red, green, blue, alpha, rows top
// down.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes the PNG file `path` with libpng, whatever its colour type.
// Returns true, or false when it is missing or no PNG.
bool ReadRgbaPng(const std::string& path, RgbaPicture* picture);

// Writes `picture` to `path` as an RGBA PNG with libpng.
// Returns true, or false when the file cannot be written.
bool WriteRgbaPng(const std::string& path, const RgbaPicture& picture);

// Compares two pictures.
// Returns "" when they are equal, else a line saying the first difference.
std::string ComparePictures(const RgbaPicture& expected, const RgbaPicture& actual);
