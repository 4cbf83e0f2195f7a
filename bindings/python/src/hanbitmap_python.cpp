// _hanbitmap: the Python module's engine. A Font opens a face once and is immutable,
// so any number of Python threads may draw with it at once; drawing releases the GIL
// and writes straight into a Pillow image's rows. The Pillow side (colours, modes,
// making images) is hanbitmap/__init__.py.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/hanbitmap_core.h"

namespace py = pybind11;

namespace {

constexpr int LINE_HEIGHT = 16;
constexpr std::size_t HAN_FILE_SIZE = 11008;
constexpr std::size_t ENG_FILE_SIZE = 1536;

// A failure with the library's one-line reason; Python sees hanbitmap.Error.
struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The faces the package carries, by name, and their Hangul font files.
const std::vector<std::pair<std::string, std::string>>& Families() {
  static const std::vector<std::pair<std::string, std::string>> families = {
      {"unifont", "Han.Fnt"}};
  return families;
}

std::vector<std::uint8_t> ReadFontFile(const std::string& path, std::size_t size) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw FontError(path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (bytes.size() != size) {
    throw FontError(path + ": " + std::to_string(bytes.size()) + " bytes, not the " +
                    std::to_string(size) + " of its format");
  }
  return bytes;
}

// The text as the library draws UTF-8: a CR LF is one line break and every other
// control character a blank.
std::string Drawable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(c < 32 && c != '\n' ? ' ' : static_cast<char>(c));
  }
  return out;
}

// Where drawing goes: a Pillow image's rows (an array of row addresses, as the
// image's unsafe_ptrs give it), `pixel_size` bytes a pixel.
struct Rows {
  std::uintptr_t rows;
  int width, height, pixel_size;
};

// One face: its Hangul and English font files, never changed after opening.
class Font {
 public:
  // A family name (as hantext --family takes it), looked up in `data_dir`, or a
  // folder holding Han.Fnt and Eng.Fnt, or a Hangul font file with Eng.Fnt beside it.
  static Font Open(const std::string& name, const std::string& data_dir) {
    std::string han_path, eng_path;
    for (const auto& [family, file] : Families()) {
      if (name == family) {
        han_path = data_dir + "/" + file;
        eng_path = data_dir + "/Eng.Fnt";
      }
    }
    if (han_path.empty()) {
      std::ifstream probe(name + "/Han.Fnt", std::ios::binary);
      const bool folder = static_cast<bool>(probe);
      const std::size_t slash = name.find_last_of('/');
      const std::string beside = slash == std::string::npos ? "." : name.substr(0, slash);
      han_path = folder ? name + "/Han.Fnt" : name;
      eng_path = (folder ? name : beside) + "/Eng.Fnt";
    }
    Font font;
    auto data = std::make_shared<Data>();
    data->han = ReadFontFile(han_path, HAN_FILE_SIZE);
    data->eng = ReadFontFile(eng_path, ENG_FILE_SIZE);
    font.data_ = std::move(data);
    return font;
  }

  // The text's size as draw() draws it: its widest line, 16 rows a line.
  std::pair<int, int> Measure(const std::string& text) const {
    const std::string drawable = Drawable(text);
    long long lines = 1;
    for (char c : drawable) lines += c == '\n';
    return {han_core_text_width(drawable.c_str()), static_cast<int>(lines * LINE_HEIGHT)};
  }

  // Draws the text with its first glyph's top-left pixel at (x, y) into `rows`, the
  // ink pixels only, `ink` reduced to the pixel size (one byte, or 0xRRGGBB with
  // `alpha`). Returns the box drawn, clipped to the image: (left, top, right, bottom).
  py::tuple Draw(const Rows& target, int x, int y, const std::string& text, std::uint32_t ink,
                 int alpha) const {
    const std::string drawable = Drawable(text);
    const auto [width, height] = Measure(text);
    {
      py::gil_scoped_release unlocked;
      DrawRows(target, x, y, drawable, ink, alpha);
    }
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, target.width);
    const long long bottom =
        std::min<long long>(static_cast<long long>(y) + height, target.height);
    if (right <= left || bottom <= top) return py::make_tuple(left, top, left, top);
    return py::make_tuple(left, top, right, bottom);
  }

 private:
  struct Data {
    std::vector<std::uint8_t> han, eng;
  };

  HanCoreFont Core() const {
    HanCoreFont font{};
    font.han = data_->han.data();
    font.eng = data_->eng.data();
    return font;
  }

  // Pillow keeps an image's rows in blocks of several rows each: every run of rows
  // that follow one another in memory is one surface for the core.
  void DrawRows(const Rows& target, int x, int y, const std::string& text, std::uint32_t ink,
                int alpha) const {
    auto* const* rows = reinterpret_cast<std::uint8_t* const*>(target.rows);
    const int stride = target.width * target.pixel_size;
    const HanCoreFont font = Core();
    for (int first = 0; first < target.height;) {
      int end = first + 1;
      while (end < target.height && rows[end] == rows[end - 1] + stride) ++end;
      // The core clips every glyph to the surface.
      HanSurface surface{rows[first], target.width, end - first, stride,
                         target.pixel_size == 1 ? HAN_GS8 : HAN_RGBA8888};
      if (target.pixel_size == 4 && alpha != 255) {
        DrawTranslucent(surface, x, y - first, text, ink, alpha);
      } else {
        han_core_draw_utf8(&font, &surface, x, y - first, text.c_str(), ink, 0, 0);
      }
      first = end;
    }
  }

  // An ink with an alpha other than 255 (the core writes 32-bit pixels opaque): its
  // pixels found by drawing the text as a mask, then written with the alpha.
  void DrawTranslucent(const HanSurface& surface, int x, int y, const std::string& text,
                       std::uint32_t ink, int alpha) const {
    const HanCoreFont font = Core();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(surface.width) * surface.height);
    HanSurface masked{mask.data(), surface.width, surface.height, surface.width, HAN_GS8};
    han_core_draw_utf8(&font, &masked, x, y, text.c_str(), 1, 0, 0);
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(ink >> 16),
                                   static_cast<std::uint8_t>(ink >> 8),
                                   static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(alpha)};
    for (int row = 0; row < surface.height; ++row) {
      for (int column = 0; column < surface.width; ++column) {
        if (mask[static_cast<std::size_t>(row) * surface.width + column]) {
          std::memcpy(surface.pixels + static_cast<std::size_t>(row) * surface.stride + 4 * column,
                      pixel, 4);
        }
      }
    }
  }

  std::shared_ptr<const Data> data_;
};

}  // namespace

PYBIND11_MODULE(_hanbitmap, m) {
  m.doc() = "The engine of the hanbitmap module; use hanbitmap, not this.";
  py::register_exception<FontError>(m, "Error", PyExc_OSError);
  m.def(
      "families",
      [] {
        std::vector<std::string> names;
        for (const auto& family : Families()) names.push_back(family.first);
        return names;
      },
      "The names of the faces the package carries.");
  py::class_<Font>(m, "Font")
      .def(py::init(&Font::Open), py::arg("name"), py::arg("data_dir"))
      .def("measure", &Font::Measure, py::arg("text"))
      .def(
          "draw",
          [](const Font& font, std::uintptr_t rows, int width, int height, int pixel_size, int x,
             int y, const std::string& text, std::uint32_t ink, int alpha) {
            if (rows == 0 || width <= 0 || height <= 0 || (pixel_size != 1 && pixel_size != 4)) {
              throw std::invalid_argument("no image rows to draw into");
            }
            return font.Draw(Rows{rows, width, height, pixel_size}, x, y, text, ink, alpha);
          },
          py::arg("rows"), py::arg("width"), py::arg("height"), py::arg("pixel_size"),
          py::arg("x"), py::arg("y"), py::arg("text"), py::arg("ink"), py::arg("alpha"))
      .def(
          "draw_buffer",
          [](const Font& font, py::buffer buffer, int width, int height, int x, int y,
             const std::string& text) {
            const py::buffer_info info = buffer.request(true);
            if (width <= 0 || height <= 0 || info.itemsize != 1 ||
                info.size < static_cast<py::ssize_t>(width) * height) {
              throw std::invalid_argument("the buffer holds fewer than width x height bytes");
            }
            std::vector<std::uint8_t*> rows(static_cast<std::size_t>(height));
            for (int row = 0; row < height; ++row) {
              rows[static_cast<std::size_t>(row)] =
                  static_cast<std::uint8_t*>(info.ptr) + static_cast<std::size_t>(row) * width;
            }
            const Rows target{reinterpret_cast<std::uintptr_t>(rows.data()), width, height, 1};
            return font.Draw(target, x, y, text, 255, 255);
          },
          "Draws the text's ink as 255 into a buffer of width x height bytes.",
          py::arg("buffer"), py::arg("width"), py::arg("height"), py::arg("x"), py::arg("y"),
          py::arg("text"));
}
