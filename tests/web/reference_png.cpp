// The playground test's reference picture: UTF-8 text drawn through the library's
// own path (Utf8ToJohab, then ComposeGlyph on a 32x16 one-bit glyph canvas for
// every character) into an RGBA PNG, 8 pixels a single-byte character, 16 a
// double-byte one, 16 rows a line, as wide as the widest line, enlarged by an
// integer scale. Stands in for hantext where the build has none.
//
// usage: reference_png --data DIR -o FILE [--fg rrggbb] [--bg rrggbb|transparent]
//                      [--scale N] TEXT
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "image/image.h"

namespace {

struct Options {
  std::string dir = ".", output, text;
  std::uint32_t ink = 0x000000, background = 0xFFFFFF;
  bool opaque = true;
  int scale = 1;
};

// Parses "rrggbb" or "#rrggbb" into `colour`. Returns false for anything else.
bool ParseColour(const char* text, std::uint32_t& colour) {
  if (*text == '#') ++text;
  char* end = nullptr;
  unsigned long value = std::strtoul(text, &end, 16);
  if (std::strlen(text) != 6 || *end) return false;
  colour = static_cast<std::uint32_t>(value);
  return true;
}

// Reads the command line into `options`. Returns false on bad usage.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--data" && value) {
      options.dir = argv[++i];
    } else if (arg == "-o" && value) {
      options.output = argv[++i];
    } else if (arg == "--fg" && value) {
      if (!ParseColour(argv[++i], options.ink)) return false;
    } else if (arg == "--bg" && value) {
      options.opaque = std::strcmp(argv[++i], "transparent") != 0;
      if (options.opaque && !ParseColour(argv[i], options.background)) return false;
    } else if (arg == "--scale" && value) {
      options.scale = std::atoi(argv[++i]);
    } else if (options.text.empty() && arg.rfind("-", 0) != 0) {
      options.text = arg;
    } else {
      return false;
    }
  }
  return !options.output.empty() && options.scale >= 1 && options.scale <= 16;
}

// Writes RGBA rows to `path`. Returns false when the file cannot be written.
bool WriteRgbaPng(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: reference_png --data DIR -o FILE [--fg rrggbb] "
                 "[--bg rrggbb|transparent] [--scale N] TEXT\n");
    return 2;
  }
  if (chdir(options.dir.c_str()) != 0 || !OpenHan("Han.Fnt", "Eng.Fnt", "", 0)) {
    std::fprintf(stderr, "reference_png: cannot open the fonts in %s\n", options.dir.c_str());
    return 1;
  }
  const std::string johab = Utf8ToJohab(options.text.c_str());

  // Lay out: each character's cell, lines split at line feeds.
  struct Cell {
    char character[3];
    int x, y, width;
  };
  std::vector<Cell> cells;
  int x = 0, y = 0, width = 0;
  for (std::size_t i = 0; i < johab.size();) {
    unsigned char lead = static_cast<unsigned char>(johab[i]);
    if (lead == '\n') {
      x = 0;
      y += 16;
      ++i;
      continue;
    }
    Cell cell{{static_cast<char>(lead), 0, 0}, x, y, 8};
    if (lead & 0x80) {
      cell.character[1] = i + 1 < johab.size() ? johab[i + 1] : 0;
      cell.width = 16;
    }
    i += lead & 0x80 ? 2 : 1;
    cells.push_back(cell);
    x += cell.width;
    if (x > width) width = x;
  }
  const int height = y + 16, scale = options.scale;

  // Draw each character's composed glyph canvas, then enlarge.
  DibImage canvas{};
  if (!CreateImage(&canvas, 32, 16, 1)) return 1;
  std::vector<std::uint32_t> plain(static_cast<std::size_t>(width) * height,
                                   options.opaque ? 0xFF000000u | options.background : 0);
  for (const Cell& cell : cells) {
    ComposeGlyph(&canvas, cell.character);
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < cell.width; ++column) {
        if (canvas.pixels[row * canvas.stride + column / 8] & (0x80 >> (column % 8))) {
          plain[static_cast<std::size_t>(cell.y + row) * width + cell.x + column] =
              0xFF000000u | options.ink;
        }
      }
    }
  }
  FreeImage(&canvas);
  CloseHan();

  const int outWidth = width * scale, outHeight = height * scale;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(outWidth) * outHeight * 4);
  for (int py = 0; py < outHeight; ++py) {
    for (int px = 0; px < outWidth; ++px) {
      std::uint32_t pixel = plain[static_cast<std::size_t>(py / scale) * width + px / scale];
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * outWidth + px) * 4];
      out[0] = static_cast<std::uint8_t>(pixel >> 16);
      out[1] = static_cast<std::uint8_t>(pixel >> 8);
      out[2] = static_cast<std::uint8_t>(pixel);
      out[3] = static_cast<std::uint8_t>(pixel >> 24);
    }
  }
  if (outWidth == 0 || !WriteRgbaPng(options.output, outWidth, outHeight, rgba)) {
    std::fprintf(stderr, "reference_png: cannot write %s (%dx%d)\n", options.output.c_str(),
                 outWidth, outHeight);
    return 1;
  }
  return 0;
}
