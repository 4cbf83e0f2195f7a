// Tutorial: UTF-8 text into a PNG picture.
//
//   text_to_png hello.png "안녕하세요, world!"
//
// Build against the installed library with CMake (see CMakeLists.txt here) or
// with pkg-config:
//   c++ -std=c++17 text_to_png.cpp $(pkg-config --cflags --libs hanbitmap)
#include <hanbitmap.h>  // the whole library

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: text_to_png OUT.png TEXT\n");
    return 2;
  }
  const char* output = argv[1];
  const char* text = argv[2];

  // 1. Open the fonts. Relative names are looked for in the current directory,
  //    then in the data folder the library was installed with (or the one in
  //    HAN_DATA_DIR, or SetHanDataDir's). Font slot 0 is the one drawn with.
  if (!OpenHan("Han.Fnt", "Eng.Fnt", "", 0)) {
    std::fprintf(stderr, "text_to_png: %s\n", HanLastError());
    return 1;
  }

  // 2. Measure: 8 pixels a single-byte character, 16 a syllable, 16 rows a line.
  const int margin = 4;
  const int width = Utf8TextWidth(text) + 2 * margin;
  int lines = 1;
  for (const char* c = text; *c != '\0'; ++c) lines += *c == '\n';
  const int height = 16 * lines + 2 * margin;

  // 3. A 24-bit picture, all white. A new record starts zeroed (black).
  DibImage picture{};
  if (!CreateImage(&picture, width, height, 24)) {
    CloseHan();
    return 1;
  }
  std::memset(picture.pixels, 255, static_cast<std::size_t>(picture.size));

  // 4. Draw: dark blue ink, only the ink (transparent mode).
  SetHanColorRgb(0, 0, 128);
  SetHanDrawMode(1);
  PutUtf8StringXY(&picture, margin, margin, text);

  // 5. Save, then release what was made, in reverse order.
  const int saved = SaveImagePng(&picture, output);
  if (!saved) std::fprintf(stderr, "text_to_png: %s\n", HanLastError());
  FreeImage(&picture);
  CloseHan();
  if (saved) std::printf("%s: %d x %d pixels\n", output, width, height);
  return saved ? 0 : 1;
}
