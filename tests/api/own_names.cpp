// Compiled, not run: a program's own names that the classic API also has live
// beside <hanbitmap/hanbitmap.hpp>, which must bring in none of them.
#define TRUE 1
struct TImage {
  int width;
};
struct RGB {
  unsigned char r, g, b;
};
struct DibImage {
  int mine;
};
int MessageBoxA(int, int);

#include <hanbitmap/hanbitmap.hpp>

hanbitmap::Size OwnNamesMeasure(const hanbitmap::Font& font) {
  TImage image{TRUE};
  return hanbitmap::measure(font, "가", {0, RGB{1, 2, 3}.r, image.width});
}
