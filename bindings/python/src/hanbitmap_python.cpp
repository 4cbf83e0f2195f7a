// _hanbitmap: the Python module's engine. A Font opens a face once and is immutable,
// so any number of Python threads may draw with it at once; drawing releases the GIL
// and writes straight into a Pillow image's rows, through the namespaced C++ API. The Pillow side
// (colours, modes, making images) is hanbitmap/__init__.py.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "api/hanbitmap/hanbitmap.hpp"
#include "hangul/faces.h"

namespace py = pybind11;

namespace {

// The carried faces (the library's one table of them, as hantext --families lists
// them) whose files are in the data folder `folder`: the names Font takes.
std::vector<std::string> Families(const std::string& folder) {
  std::vector<std::string> names;
  for (int i = 0; i < HanFaceCount(); ++i) {
    const HanFace* face = HanFaceAt(i);
    struct stat status {};
    if (stat((folder + "/" + face->hanFile).c_str(), &status) == 0) names.push_back(face->name);
  }
  return names;
}

// Where drawing goes: a Pillow image's rows (an array of row addresses, as the
// image's unsafe_ptrs give it), `pixel_size` bytes a pixel.
struct Rows {
  std::uintptr_t rows;
  int width, height, pixel_size;
};

// How the text is laid out: wrapped to `width` pixels (0: not wrapped, a line a line
// feed) by the rule `wrap`, each line placed by `align` in the text's box.
struct Layout {
  int width = 0;
  int align = 0;  // 0 left, 1 centre, 2 right
  bool words = true;

  hanbitmap::Style Style() const {
    hanbitmap::Style style;
    style.background = std::nullopt;
    style.width = width;
    style.align = align == 1   ? hanbitmap::Align::centre
                  : align == 2 ? hanbitmap::Align::right
                               : hanbitmap::Align::left;
    style.wrap = words ? hanbitmap::Wrap::words : hanbitmap::Wrap::chars;
    return style;
  }
};

// One face, immutable once opened: hanbitmap::Font with the calls Python makes.
class Font {
 public:
  // A family name, a folder holding Han.Fnt and Eng.Fnt, or a Hangul font file
  // with Eng.Fnt beside it; hanbitmap::Error (Python: hanbitmap.Error) when it does
  // not open.
  explicit Font(const std::string& name) : font_(hanbitmap::Font::open(name)) {}

  std::pair<int, int> Measure(const std::string& text, const Layout& layout = {}) const {
    const hanbitmap::Size size = hanbitmap::measure(font_, text, layout.Style());
    return {size.width, size.height};
  }

  std::vector<std::string> Wrap(const std::string& text, int width, bool words) const {
    return hanbitmap::wrap(font_, text, width,
                           words ? hanbitmap::Wrap::words : hanbitmap::Wrap::chars);
  }

  // Draws the text's ink with its box's top-left corner at (x, y) into `rows`,
  // `ink` reduced to the pixel size (one byte, or 0xRRGGBB with `alpha`). Returns
  // the box drawn, clipped to the image: (left, top, right, bottom).
  py::tuple Draw(const Rows& target, int x, int y, const std::string& text, std::uint32_t ink,
                 int alpha, const Layout& layout = {}) const {
    const auto [width, height] = Measure(text, layout);
    {
      py::gil_scoped_release unlocked;
      DrawRows(target, x, y, text, ink, alpha, layout);
    }
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, target.width);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, target.height);
    if (right <= left || bottom <= top) return py::make_tuple(left, top, left, top);
    return py::make_tuple(left, top, right, bottom);
  }

 private:
  // Pillow keeps an image's rows in blocks of several rows each: every run of rows
  // that follow one another in memory is one surface.
  void DrawRows(const Rows& target, int x, int y, const std::string& text, std::uint32_t ink,
                int alpha, const Layout& layout) const {
    auto* const* rows = reinterpret_cast<std::uint8_t* const*>(target.rows);
    const int stride = target.width * target.pixel_size;
    hanbitmap::Style style = layout.Style();
    style.ink = ink;
    for (int first = 0; first < target.height;) {
      int end = first + 1;
      while (end < target.height && rows[end] == rows[end - 1] + stride) ++end;
      const hanbitmap::Surface surface{
          rows[first], target.width, end - first, stride,
          target.pixel_size == 1 ? hanbitmap::PixelFormat::gs8 : hanbitmap::PixelFormat::rgba8888};
      if (target.pixel_size == 4 && alpha != 255) {
        DrawTranslucent(surface, x, y - first, text, ink, alpha, style);
      } else {
        hanbitmap::draw(surface, x, y - first, font_, text, style);
      }
      first = end;
    }
  }

  // An ink with an alpha other than 255 (32-bit pixels are drawn opaque): its pixels
  // found by drawing the text as a mask, then written with the alpha.
  void DrawTranslucent(const hanbitmap::Surface& surface, int x, int y, const std::string& text,
                       std::uint32_t ink, int alpha, hanbitmap::Style style) const {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(surface.width) * surface.height);
    const hanbitmap::Surface masked{mask.data(), surface.width, surface.height, surface.width,
                                    hanbitmap::PixelFormat::gs8};
    style.ink = 1;
    hanbitmap::draw(masked, x, y, font_, text, style);
    const std::uint8_t pixel[4] = {
        static_cast<std::uint8_t>(ink >> 16), static_cast<std::uint8_t>(ink >> 8),
        static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(alpha)};
    auto* pixels = static_cast<std::uint8_t*>(surface.pixels);
    for (int row = 0; row < surface.height; ++row) {
      for (int column = 0; column < surface.width; ++column) {
        if (mask[static_cast<std::size_t>(row) * surface.width + column]) {
          std::memcpy(pixels + static_cast<std::size_t>(row) * surface.stride + 4 * column, pixel,
                      4);
        }
      }
    }
  }

  hanbitmap::Font font_;
};

}  // namespace

PYBIND11_MODULE(_hanbitmap, m) {
  m.doc() = "The engine of the hanbitmap module; use hanbitmap, not this.";
  py::register_exception<hanbitmap::Error>(m, "Error", PyExc_OSError);
  m.def("families", &Families, "The names of the carried faces whose files are in `folder`.",
        py::arg("folder"));
  m.def(
      "set_data_folder",
      [](const std::string& folder) {
        // Where family names are found, unless the user named a folder of their own.
        const char* chosen = std::getenv("HAN_DATA_DIR");
        if (chosen == nullptr || *chosen == '\0') hanbitmap::Font::set_data_folder(folder);
      },
      py::arg("folder"));
  py::class_<Font>(m, "Font")
      .def(py::init<const std::string&>(), py::arg("name"))
      .def(
          "measure",
          [](const Font& font, const std::string& text, int width, int align, bool words) {
            return font.Measure(text, Layout{width, align, words});
          },
          py::arg("text"), py::arg("width") = 0, py::arg("align") = 0, py::arg("words") = true)
      .def("wrap", &Font::Wrap, py::arg("text"), py::arg("width"), py::arg("words") = true)
      .def(
          "draw",
          [](const Font& font, std::uintptr_t rows, int width, int height, int pixel_size, int x,
             int y, const std::string& text, std::uint32_t ink, int alpha, int wrap_width,
             int align, bool words) {
            if (rows == 0 || width <= 0 || height <= 0 || (pixel_size != 1 && pixel_size != 4)) {
              throw std::invalid_argument("no image rows to draw into");
            }
            return font.Draw(Rows{rows, width, height, pixel_size}, x, y, text, ink, alpha,
                             Layout{wrap_width, align, words});
          },
          py::arg("rows"), py::arg("width"), py::arg("height"), py::arg("pixel_size"), py::arg("x"),
          py::arg("y"), py::arg("text"), py::arg("ink"), py::arg("alpha"),
          py::arg("wrap_width") = 0, py::arg("align") = 0, py::arg("words") = true)
      .def(
          "draw_buffer",
          [](const Font& font, py::buffer buffer, int width, int height, int x, int y,
             const std::string& text, int wrap_width, int align, bool words) {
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
            return font.Draw(target, x, y, text, 255, 255, Layout{wrap_width, align, words});
          },
          "Draws the text's ink as 255 into a buffer of width x height bytes.", py::arg("buffer"),
          py::arg("width"), py::arg("height"), py::arg("x"), py::arg("y"), py::arg("text"),
          py::arg("wrap_width") = 0, py::arg("align") = 0, py::arg("words") = true);
}
