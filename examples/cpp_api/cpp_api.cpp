// Tutorial: the namespaced C++ API, beside a program's own names.
//
//   cpp_api OUT.png "안녕하세요, world!"
//
// Opens the face by its family name, measures, wraps, renders and draws UTF-8
// text, saves PNGs, renders from eight threads at once with one shared Font,
// and reports a missing font by the exception it throws. Build it against the
// installed library with CMake (CMakeLists.txt here) or with pkg-config:
//   c++ -std=c++17 cpp_api.cpp $(pkg-config --cflags --libs hanbitmap)
#include <cstdio>
#include <hanbitmap/hanbitmap.hpp>
#include <string>
#include <thread>
#include <vector>

// The program's own types, named as the classic API's are: the header brings
// none of those names in, so nothing clashes.
struct TImage {
  int width, height;
};
struct RGB {
  unsigned char red, green, blue;
};

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cpp_api OUT.png TEXT\n");
    return 2;
  }
  const std::string output = argv[1];
  const std::string text = argv[2];
  namespace hb = hanbitmap;
  try {
    // A font that is not there is an Error, whose what() says why.
    try {
      hb::Font::open("/no/such/folder");
      std::fprintf(stderr, "cpp_api: a missing font opened\n");
      return 1;
    } catch (const hb::Error& e) {
      std::printf("as expected: %s\n", e.what());
    }

    // 1. The face by family name, from the data folder.
    const hb::Font font = hb::Font::open("unifont");

    // 2. Measure and render: a picture exactly the size of the text.
    const hb::Size size = hb::measure(font, text);
    hb::Image picture = hb::render(font, text);
    std::printf("%s: %d x %d pixels\n", output.c_str(), size.width, size.height);
    picture.save_png(output);

    // 3. Wrap to 128 pixels, centred, white on navy, twice the size.
    hb::Style style;
    style.ink = 0xFFFFFF;
    style.background = 0x000080;
    style.scale = 2;
    style.width = 256;
    style.align = hb::Align::centre;
    for (const std::string& line : hb::wrap(font, text, 128)) std::printf("  | %s\n", line.c_str());
    hb::render(font, text, style).save_png("wrapped_" + output);

    // 4. Draw onto a picture of one's own, transparent ink over it.
    const RGB sky{0x87, 0xCE, 0xEB};
    const TImage frame{160, 48};
    hb::Image card(frame.width, frame.height,
                   0xFF000000u | sky.red << 16 | sky.green << 8 | sky.blue);
    hb::Style over;
    over.background = std::nullopt;
    const hb::Rect drawn = hb::draw(card, 8, 16, font, text, over);
    std::printf("drawn at %d,%d, %d x %d\n", drawn.x, drawn.y, drawn.width, drawn.height);
    card.save_png("card_" + output);

    // 5. Eight threads, one Font: the same pixels as above.
    std::vector<int> same(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        const hb::Image image = hb::render(font, text);
        same[t] = image.width() == picture.width() && image.height() == picture.height() &&
                  std::equal(image.data(), image.data() + image.stride() * image.height(),
                             picture.data());
      });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t)
      if (!same[t]) {
        std::fprintf(stderr, "cpp_api: thread %d drew other pixels\n", t);
        return 1;
      }
    std::printf("8 threads drew the same pixels\n");
  } catch (const hb::Error& e) {
    std::fprintf(stderr, "cpp_api: %s\n", e.what());
    return 1;
  }
  return 0;
}
