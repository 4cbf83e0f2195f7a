// Runs the programs under test and decodes their pictures.
#include "cli_run.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// The text as one word of the shell: in single quotes, each ' written '\''.
std::string Quoted(const std::string& text) {
  // For example, it's becomes 'it'\''s', and an empty text becomes '', which still reaches the
  // program as an argument.
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

CliRun RunCli(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& input) {
  // The run's input and output go through files of the current (scratch)
  // directory, named so that no test's own files are touched.
  WriteFile(".run-input", input);
  // env drops the two variables for the child only; the test process keeps its own environment.
  std::string command = "env -u HAN_DATA_DIR -u HAN_MESSAGE_BOX " + Quoted(program);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  // Standard input is a file even when `input` is empty, so a program that reads it meets end of
  // file instead of waiting on a terminal.
  command += " < .run-input > .run-output 2> .run-errors";
  const int raw = std::system(command.c_str());
  CliRun run{};
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // Both files must be read before they are removed below. Their names are fixed, so two runs must
  // not overlap in one directory.
  run.output = ReadFile(".run-output");
  run.errors = ReadFile(".run-errors");
  std::remove(".run-input");
  std::remove(".run-output");
  std::remove(".run-errors");
  return run;
}

bool ReadRgbaPng(const std::string& path, RgbaPicture* picture) {
  png_image image{};
  // libpng refuses the image unless the version is set before the call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read and before the size is computed: it makes libpng convert to four
  // bytes a pixel, so 48 x 24 needs 4608 bytes.
  image.format = PNG_FORMAT_RGBA;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means tightly packed rows. If decoding fails here, the picture already has
  // its new size, so callers must heed the result.
  const bool read = png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

bool WriteRgbaPng(const std::string& path, const RgbaPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // The pixel vector must hold width x height x 4 bytes, since libpng gets only its pointer.
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) != 0;
}

std::string ComparePictures(const RgbaPicture& expected, const RgbaPicture& actual) {
  // Sizes are compared first because the loop below uses one index and one width for both
  // pictures.
  if (expected.width != actual.width || expected.height != actual.height) {
    return "size " + std::to_string(actual.width) + " x " + std::to_string(actual.height) +
           ", expected " + std::to_string(expected.width) + " x " + std::to_string(expected.height);
  }
  for (std::size_t i = 0; i < expected.rgba.size(); ++i) {
    if (expected.rgba[i] == actual.rgba[i]) continue;
    // Turns a byte index into a position: at width 48, byte 205 is in pixel 51, which is (3, 1).
    const std::size_t pixel = i / 4;
    const std::size_t x = pixel % static_cast<std::size_t>(expected.width);
    const std::size_t y = pixel / static_cast<std::size_t>(expected.width);
    char line[160];
    const std::uint8_t* e = &expected.rgba[pixel * 4];
    const std::uint8_t* a = &actual.rgba[pixel * 4];
    std::snprintf(line, sizeof line,
                  "pixel (%zu, %zu) is rgba(%d, %d, %d, %d), expected rgba(%d, %d, %d, %d)", x, y,
                  a[0], a[1], a[2], a[3], e[0], e[1], e[2], e[3]);
    return line;
  }
  return "";
}
