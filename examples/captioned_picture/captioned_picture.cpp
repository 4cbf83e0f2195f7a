// Tutorial: a picture scaled to 320 pixels wide, with a caption over its foot.
//
//   captioned_picture photo.pcx small.png "들판의 아침"
//
// The picture may be PCX or PNG, of any size; the result keeps its depth (an
// 8-bit picture stays 8-bit with its own colours, and the caption's colours
// become the nearest of them).
#include <hanbitmap.h>  // the whole library

#include <cstdio>
#include <cstring>

namespace {

// True when `path` ends in ".png" (either case).
bool IsPngName(const char* path) {
  const std::size_t length = std::strlen(path);
  return length >= 4 && (std::strcmp(path + length - 4, ".png") == 0 ||
                         std::strcmp(path + length - 4, ".PNG") == 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: captioned_picture PICTURE OUT.png CAPTION\n");
    return 2;
  }
  const char* input = argv[1];
  const char* output = argv[2];
  const char* caption = argv[3];

  // 1. Read the picture. Records start zeroed and are released with FreeImage.
  DibImage picture{};
  const int loaded = IsPngName(input) ? LoadPng(&picture, input) : LoadPcx(&picture, input);
  if (!loaded) {
    std::fprintf(stderr, "captioned_picture: %s\n", HanLastError());
    return 1;
  }

  // 2. Scale it into a new record of the same depth, 320 pixels wide, the
  //    height in proportion. StretchCopyImage also takes over the colours.
  const int width = 320;
  const long long scaled = static_cast<long long>(picture.height) * width / picture.width;
  const int height = scaled < 1 ? 1 : static_cast<int>(scaled);
  DibImage small{};
  if (!CreateImage(&small, width, height, picture.bpp)) {
    FreeImage(&picture);
    return 1;
  }
  StretchCopyImage(&small, 0, 0, width, height, &picture, 0, 0, picture.width, picture.height);
  FreeImage(&picture);

  // 3. The caption, centred near the foot: white ink on a black band of cells
  //    (opaque mode draws each character's whole cell).
  if (!OpenHan("Han.Fnt", "Eng.Fnt", "", 0)) {
    std::fprintf(stderr, "captioned_picture: %s\n", HanLastError());
    FreeImage(&small);
    return 1;
  }
  SetHanColorRgb(255, 255, 255);
  SetHanBkColorRgb(0, 0, 0);
  SetHanDrawMode(0);
  PutUtf8StringXY(&small, (width - Utf8TextWidth(caption)) / 2, height - 20, caption);

  // 4. Save, then release in reverse order.
  const int saved = SaveImagePng(&small, output);
  if (!saved) std::fprintf(stderr, "captioned_picture: %s\n", HanLastError());
  CloseHan();
  FreeImage(&small);
  if (saved) std::printf("%s: %d x %d pixels\n", output, width, height);
  return saved ? 0 : 1;
}
