// The library's C++ door: Korean and English text drawn with its bitmap fonts,
// through objects that hold everything they need and no state shared between
// calls.
//
//   #include <hanbitmap/hanbitmap.hpp>
//
//   const hanbitmap::Font font = hanbitmap::Font::open("unifont");
//   hanbitmap::Image picture = hanbitmap::render(font, "안녕하세요, world!");
//   picture.save_png("hello.png");
//
// C++17. Everything is in namespace hanbitmap; the header brings in no macro
// and no name of the classic API (hanbitmap.h), so a program may have its own
// TImage, RGB or TRUE. Failures throw hanbitmap::Error.
//
// Text is UTF-8. A Hangul syllable or compatibility jamo is 16 pixels wide, any
// other character 8 (a glyph pack may give a character either width), every
// line 16 rows high; a line feed starts a new line. Code points without a glyph
// and malformed UTF-8 draw the English font's '?'.
//
// Threads: a Font is immutable once made and may be used by any number of
// threads at once; an Image belongs to one thread at a time (or to a caller's
// lock); every function here is safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hanbitmap {

// What every failing call throws: what() is the one-line reason, naming the
// call, the file it used and why, for instance
// "Font::open: /usr/share/hanbitmap/Han.Fnt: No such file or directory".
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A size in pixels.
struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size& a, const Size& b) {
    return a.width == b.width && a.height == b.height;
  }
  friend bool operator!=(const Size& a, const Size& b) { return !(a == b); }
};

// A rectangle in pixels: its top-left corner and size.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// Where each line stands in the text's box.
enum class Align { left, centre, right, center = centre };

// Where lines may break when a width is given (wrap, Style::width): `words`
// breaks at spaces and inside a word only when the word alone is wider than
// the line; `chars` between any two characters. Both keep closing punctuation
// (. , ! ? ) 」 … and the like) from starting a line and opening punctuation
// (( [ “ 「 and the like) from ending one.
enum class Wrap { words, chars };

// How text is drawn.
struct Style {
  std::uint32_t ink = 0x000000;                        // 0xRRGGBB
  std::optional<std::uint32_t> background = 0xFFFFFF;  // 0xRRGGBB; nullopt: transparent
  int scale = 1;              // each font pixel drawn as scale x scale pixels, 1..16
  Align align = Align::left;  // the lines within the box
  int width = 0;  // > 0: lines wrapped to this many pixels, and the box this wide; 0: no wrap
  Wrap wrap = Wrap::words;  // the rule of wrapping when `width` is set
};

namespace detail {
struct FontData;
struct FontMaker;
}  // namespace detail

// One face: a Hangul font in the 8x4x4 jamo layout (every syllable composed
// from its jamo at draw time), an English font for ASCII 32..127, and the glyph
// packs that give it other characters. Cheap to copy (copies share the same
// glyphs), immutable, safe to share between threads.
class Font {
 public:
  // Opens a face by family name ("unifont", "galmuri": the carried faces, as
  // hantext --families lists them, with the face's own glyph pack where it has
  // one), found in the data folder, or by
  // path: a folder holding Han.Fnt and Eng.Fnt (and any packs, *.hgp), or a
  // Hangul font file with Eng.Fnt beside it. The data folder is, in order: the
  // one given with data_folder, the environment variable HAN_DATA_DIR, the
  // folder share/hanbitmap beside the program's own bin/ folder, and the
  // folder the library was installed with. Throws Error when a file is
  // missing or not of its format.
  static Font open(std::string_view name);

  // A face from its two font files (paths used as given); `packs` are glyph
  // pack files. Throws Error as open does.
  static Font from_files(const std::string& han_file, const std::string& eng_file,
                         const std::vector<std::string>& packs = {});

  // A face from bytes in memory, copied: a Hangul font (11,008 bytes), an
  // English font (1,536 bytes) and glyph packs. Throws Error for bytes of the
  // wrong size or a malformed pack.
  static Font from_memory(std::vector<std::uint8_t> han, std::vector<std::uint8_t> eng,
                          std::vector<std::vector<std::uint8_t>> packs = {});

  // The data folder searched by open, as described there.
  static std::string data_folder();
  // Names the data folder for later calls of open in this process (an empty
  // name returns to the search above). Call it before threads open fonts.
  static void set_data_folder(std::string folder);

  // The advance in pixels of one code point: 16 or 8.
  int advance(char32_t codepoint) const;

  // For the library's own use.
  const detail::FontData& data() const { return *data_; }

 private:
  friend struct detail::FontMaker;
  explicit Font(std::shared_ptr<const detail::FontData> data) : data_(std::move(data)) {}
  std::shared_ptr<const detail::FontData> data_;
};

// An owning RGBA picture: rows of width x 4 bytes, top row first, each pixel
// red, green, blue, alpha. A new image is transparent black. Copies copy the
// pixels.
class Image {
 public:
  Image() = default;
  // A width x height image filled with `argb` (0xAARRGGBB). Throws Error for a
  // negative size or one too large to hold.
  Image(int width, int height, std::uint32_t argb = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Bytes from one row to the next: width() * 4.
  std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
  // The pixel at (x, y) as 0xAARRGGBB; 0 outside the image.
  std::uint32_t pixel(int x, int y) const;
  // The rows, stride() bytes each.
  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
  const std::uint8_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * stride();
  }

  // Writes the image as an 8-bit RGBA PNG ("-": standard output). Throws Error
  // when it cannot be written in full (a file left half written is removed).
  void save_png(const std::string& path) const;
  // The image as the bytes of an RGBA PNG file.
  std::vector<std::uint8_t> png() const;

  // Reads a PNG (any kind: grey, palette, RGB, with or without alpha) or a PCX
  // picture, told apart by its first bytes. Throws Error when the file does not
  // open or is not a picture of either format.
  static Image load(const std::string& path);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// How a Surface stores its pixels: the embedded core's formats, with the same
// values. Colours are reduced as the core does: the mono formats set the bit
// for a non-zero colour, gs8 takes the low byte, the 16-bit formats keep red
// 5, green 6 and blue 5 bits, the 32-bit formats write A as 0xFF.
enum class PixelFormat {
  mono_hlsb,  // 1 bit, rows of bytes, leftmost pixel in bit 7
  mono_vlsb,  // 1 bit, pages of 8 rows, a byte a column, top pixel in bit 0
  gs8,        // 8 bits a pixel
  rgb565,     // 16 bits, little-endian
  rgb565_be,  // 16 bits, big-endian
  rgb888,     // 3 bytes R, G, B
  bgra8888,   // 4 bytes B, G, R, A (SDL's usual 32-bit surface, most framebuffers)
  rgba8888    // 4 bytes R, G, B, A
};

// A view of a caller's pixel buffer, which it does not own: `height` rows of
// `stride` bytes (mono_vlsb: pages of 8 rows). For an SDL_Surface of 32 bits:
// {s->pixels, s->w, s->h, s->pitch, PixelFormat::bgra8888}.
struct Surface {
  void* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  PixelFormat format = PixelFormat::rgba8888;
};

// The size of the picture render makes of `utf8`: the widest line (or the
// style's width when it wraps) by 16 rows a line, times the scale. Throws
// Error for a scale outside 1..16.
Size measure(const Font& font, std::string_view utf8, const Style& style = {});

// The lines of `utf8` broken to fit `width_px` pixels as `mode` says (see
// Wrap); line feeds end lines too. A line is never wider than width_px, save
// one made of a single glyph wider than it, and takes all that fits (16
// syllables fill 256 pixels). Spaces where a line breaks are dropped.
std::vector<std::string> wrap(const Font& font, std::string_view utf8, int width_px,
                              Wrap mode = Wrap::words);

// A picture exactly the size of the text (measure), drawn in the style: the
// background everywhere (or transparent), the ink on it.
Image render(const Font& font, std::string_view utf8, const Style& style = {});

// Draws the text's box with its top-left corner at (x, y), clipped to the
// target, as render would draw it. Returns the rectangle drawn on (empty when
// the box misses the target).
Rect draw(Image& target, int x, int y, const Font& font, std::string_view utf8,
          const Style& style = {});
Rect draw(const Surface& target, int x, int y, const Font& font, std::string_view utf8,
          const Style& style = {});

// The library's version, "major.minor.patch".
const char* version();

}  // namespace hanbitmap
