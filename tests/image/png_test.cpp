// PNG in and out: round trips of every depth, the PNG kinds LoadPng turns into
// records, and files that are broken, missing or cannot be written.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/image.h"
#include "platform/last_error.h"
#include "platform/vcl_controls.h"
#include "tests/support/scoped_image.h"
#include "tests/support/test_support.h"

namespace {

const std::string kBrokenText = Cp949("파일 인식 에러!");
const std::string kMemoryText = Cp949("메모리가 부족합니다.");

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override { TakeMessageBoxes(); }
  void TearDown() override { TakeMessageBoxes(); }
  ScopedTempDir dir_;
};

std::vector<std::uint8_t> TableOf(const DibImage& image, int entries) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(3 * entries);
  for (int i = 0; i < entries; ++i) {
    // One byte at a time: GCC 12's release build misreads an initializer-list insert
    // here as a write out of bounds.
    const RGBQUAD& q = image.bitmapInfo->bmiColors[i];
    rgb.push_back(q.rgbRed);
    rgb.push_back(q.rgbGreen);
    rgb.push_back(q.rgbBlue);
  }
  return rgb;
}

std::vector<std::uint8_t> RowsOf(const DibImage& image, int rowBytes) {
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < image.height; ++y)
    rows.insert(rows.end(), image.pixels + y * image.stride,
                image.pixels + y * image.stride + rowBytes);
  return rows;
}

// Writes a PNG with libpng itself, in any of its formats, for LoadPng to read.
void WriteTestPng(const std::string& path, int width, int height, png_uint_32 format,
                  const std::vector<std::uint8_t>& pixels,
                  const std::vector<std::uint8_t>& colourmap = {}) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = format;
  const int channels = static_cast<int>(PNG_IMAGE_SAMPLE_CHANNELS(format));
  png.colormap_entries = static_cast<png_uint_32>(colourmap.size() / std::max(channels, 1));
  if ((format & PNG_FORMAT_FLAG_COLORMAP) != 0)
    png.colormap_entries = static_cast<png_uint_32>(
        colourmap.size() / PNG_IMAGE_SAMPLE_CHANNELS(format & ~PNG_FORMAT_FLAG_COLORMAP));
  ASSERT_NE(png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0,
                                    colourmap.empty() ? nullptr : colourmap.data()),
            0)
      << png.message;
}

// Every depth comes back as it went out: 1 bit as an 8-bit palette image of
// its two colours, 8 bits with all 256 colours, 24 bits as they are. Odd widths
// put padding at the end of each row, which must not reach the file.
TEST_F(PngTest, EveryDepthComesBack) {
  struct Case {
    int bpp, width, height;
    int loadedBpp;
  };
  const Case cases[] = {{1, 13, 5, 8}, {8, 7, 37, 8}, {24, 5, 3, 24}, {24, 1, 1, 24}, {1, 1, 1, 8}};
  for (const Case& c : cases) {
    Image image(c.width, c.height, c.bpp);
    for (int i = 0; i < image.d.size; ++i)
      image.d.pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (int i = 0; i < 256; ++i)
      image.d.bitmapInfo->bmiColors[i] =
          RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    ASSERT_EQ(SaveImagePng(&image.d, "out.png"), 1) << HanLastError();

    const std::string file = ReadFile("out.png");
    const int bitDepth = file[24];
    const int colourType = file[25];
    EXPECT_EQ(bitDepth, c.bpp == 24 ? 8 : c.bpp) << c.bpp;
    EXPECT_EQ(colourType, c.bpp == 24 ? 2 : 3) << c.bpp;  // RGB, or palette

    DibImage loaded{};
    ASSERT_EQ(LoadPng(&loaded, "out.png"), 1) << HanLastError();
    EXPECT_EQ(loaded.width, c.width);
    EXPECT_EQ(loaded.height, c.height);
    ASSERT_EQ(loaded.bpp, c.loadedBpp);
    if (c.bpp == 1) {
      std::vector<std::uint8_t> expected;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
          expected.push_back((image.d.pixels[y * image.d.stride + x / 8] >> (7 - x % 8)) & 1);
      EXPECT_EQ(RowsOf(loaded, c.width), expected);
      EXPECT_EQ(TableOf(loaded, 2), TableOf(image.d, 2));
    } else {
      const int rowBytes = c.width * c.bpp / 8;
      EXPECT_EQ(RowsOf(loaded, rowBytes), RowsOf(image.d, rowBytes)) << c.bpp;
      if (c.bpp == 8) {
        EXPECT_EQ(TableOf(loaded, 256), TableOf(image.d, 256));
      }
    }
    EXPECT_EQ(loaded.hasPalette, c.loadedBpp == 8 ? 1 : 0);
    // The record's own colour list agrees with its table.
    if (c.loadedBpp == 8) {
      EXPECT_EQ(loaded.rgb[1][0], image.d.bitmapInfo->bmiColors[1].rgbRed);
    }
    FreeImage(&loaded);
  }
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

// Grey, RGBA and palettes with transparency: everything that is no palette PNG
// becomes 24 bits; transparency is blended onto white.
TEST_F(PngTest, OtherKindsBecomeTwentyFourBitsAndAlphaGoesOntoWhite) {
  WriteTestPng("grey.png", 2, 1, PNG_FORMAT_GRAY, {0, 200});
  WriteTestPng("rgba.png", 3, 1, PNG_FORMAT_RGBA, {255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 255});
  WriteTestPng("clear.png", 2, 1, PNG_FORMAT_RGB_COLORMAP | PNG_FORMAT_FLAG_ALPHA, {0, 1},
               {10, 20, 30, 255, 0, 0, 0, 0});
  DibImage image{};
  ASSERT_EQ(LoadPng(&image, "grey.png"), 1) << HanLastError();
  ASSERT_EQ(image.bpp, 24);
  EXPECT_EQ(std::vector<std::uint8_t>(image.pixels, image.pixels + 6),
            (std::vector<std::uint8_t>{0, 0, 0, 200, 200, 200}));
  ASSERT_EQ(LoadPng(&image, "rgba.png"), 1) << HanLastError();
  ASSERT_EQ(image.bpp, 24);
  EXPECT_EQ(std::vector<std::uint8_t>(image.pixels, image.pixels + 9),
            (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0}));  // blue, green, red
  ASSERT_EQ(LoadPng(&image, "clear.png"), 1) << HanLastError();
  ASSERT_EQ(image.bpp, 8);
  EXPECT_EQ(image.pixels[0], 0);
  EXPECT_EQ(image.pixels[1], 1);
  EXPECT_EQ(TableOf(image, 2), (std::vector<std::uint8_t>{10, 20, 30, 255, 255, 255}));
  FreeImage(&image);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

// Writes a PNG of any colour type, depth and interlacing with libpng's writing
// interface. `samples` holds every sample of every row (channels a pixel) at the
// file's depth; `transparency` is the tRNS chunk: a palette's alphas, or the one
// key colour of grey (1 value) or RGB (3 values); `palette` red, green, blue.
void WriteRawPng(const std::string& path, int width, int height, int depth, int colourType,
                 bool adam7, const std::vector<unsigned>& samples,
                 const std::vector<unsigned>& transparency = {},
                 const std::vector<std::uint8_t>& palette = {}) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               colourType, adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
    entries.push_back(png_color{palette[i], palette[i + 1], palette[i + 2]});
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  std::vector<png_byte> alphas;
  png_color_16 key{};
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    for (unsigned a : transparency) alphas.push_back(static_cast<png_byte>(a));
  } else if (transparency.size() == 1) {
    key.gray = static_cast<png_uint_16>(transparency[0]);
  } else if (transparency.size() == 3) {
    key.red = static_cast<png_uint_16>(transparency[0]);
    key.green = static_cast<png_uint_16>(transparency[1]);
    key.blue = static_cast<png_uint_16>(transparency[2]);
  }
  if (!transparency.empty())
    png_set_tRNS(png, info, alphas.empty() ? nullptr : alphas.data(),
                 static_cast<int>(alphas.size()), &key);
  png_write_info(png, info);
  const std::size_t perRow = samples.size() / static_cast<std::size_t>(height);
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
    row.assign((perRow * static_cast<std::size_t>(depth) + 7) / 8, 0);
    for (std::size_t i = 0; i < perRow; ++i) {
      const unsigned v = samples[static_cast<std::size_t>(y) * perRow + i];
      if (depth == 16) {
        row[2 * i] = static_cast<png_byte>(v >> 8);
        row[2 * i + 1] = static_cast<png_byte>(v);
      } else {
        const std::size_t bit = i * static_cast<std::size_t>(depth);
        row[bit / 8] = static_cast<png_byte>(row[bit / 8] | v << (8 - depth - bit % 8));
      }
    }
    pointers.push_back(row.data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// Every colour type and depth as image tools and browsers show it on white: the
// file's own values with no gamma, alpha blended as (a * c + (255 - a) * 255) / 255
// rounded, 16-bit samples as value / 257 rounded, tRNS keys fully transparent,
// Adam7 rows in their places. The expected bytes are blue, green, red.
TEST_F(PngTest, ColourTypesAndDepthsShowAsOnWhite) {
  constexpr int G = PNG_COLOR_TYPE_GRAY, GA = PNG_COLOR_TYPE_GRAY_ALPHA, RGB = PNG_COLOR_TYPE_RGB,
                RGBA = PNG_COLOR_TYPE_RGB_ALPHA;
  struct Case {
    const char* what;
    int width, height, depth, type;
    bool adam7;
    std::vector<unsigned> samples, transparency;
    std::vector<std::uint8_t> bgr;
  };
  const Case cases[] = {
      {"grey 16",
       3,
       1,
       16,
       G,
       false,
       {26305, 65535, 385},
       {},
       {102, 102, 102, 255, 255, 255, 1, 1, 1}},
      {"grey 2 with a key",
       4,
       1,
       2,
       G,
       false,
       {0, 1, 2, 3},
       {1},
       {0, 0, 0, 255, 255, 255, 170, 170, 170, 255, 255, 255}},
      {"grey 16 with a key", 2, 1, 16, G, false, {5000, 5001}, {5001}, {19, 19, 19, 255, 255, 255}},
      {"grey+alpha 8", 2, 1, 8, GA, false, {100, 51, 7, 0}, {}, {224, 224, 224, 255, 255, 255}},
      {"grey+alpha 16", 1, 1, 16, GA, false, {25700, 13107}, {}, {224, 224, 224}},
      {"RGB 8 with a key",
       2,
       1,
       8,
       RGB,
       false,
       {10, 20, 30, 10, 20, 31},
       {10, 20, 30},
       {255, 255, 255, 31, 20, 10}},
      {"RGB 16", 1, 1, 16, RGB, false, {65535, 32896, 32895}, {}, {128, 128, 255}},
      {"RGBA 8",
       2,
       1,
       8,
       RGBA,
       false,
       {26, 123, 162, 102, 1, 2, 3, 255},
       {},
       {218, 202, 163, 3, 2, 1}},
      {"RGBA 16", 1, 1, 16, RGBA, false, {6782, 31611, 41634, 26214}, {}, {218, 202, 163}},
      {"RGBA 8 Adam7",
       2,
       1,
       8,
       RGBA,
       true,
       {26, 123, 162, 102, 1, 2, 3, 0},
       {},
       {218, 202, 163, 255, 255, 255}},
      {"grey+alpha 16 Adam7", 1, 1, 16, GA, true, {25700, 13107}, {}, {224, 224, 224}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRawPng("kind.png", c.width, c.height, c.depth, c.type, c.adam7, c.samples, c.transparency);
    DibImage image{};
    ASSERT_EQ(LoadPng(&image, "kind.png"), 1) << HanLastError();
    ASSERT_EQ(image.bpp, 24);
    EXPECT_EQ(RowsOf(image, 3 * c.width), c.bgr);
    FreeImage(&image);
  }
  // Adam7 over a picture big enough for all seven passes: every pixel in its place.
  std::vector<unsigned> samples;
  std::vector<std::uint8_t> bgr;
  for (int i = 0; i < 11 * 9; ++i) {
    samples.insert(samples.end(), {unsigned(i), unsigned(255 - i), unsigned(i / 2)});
    bgr.insert(bgr.end(), {std::uint8_t(i / 2), std::uint8_t(255 - i), std::uint8_t(i)});
  }
  WriteRawPng("adam7.png", 11, 9, 8, RGB, true, samples);
  DibImage image{};
  ASSERT_EQ(LoadPng(&image, "adam7.png"), 1) << HanLastError();
  EXPECT_EQ(RowsOf(image, 33), bgr);
  // A 4-bit palette with alphas: the indices as they are, the colours onto white.
  WriteRawPng("palette.png", 3, 1, 4, PNG_COLOR_TYPE_PALETTE, false, {0, 2, 1}, {102, 0},
              {26, 123, 162, 9, 9, 9, 40, 50, 60});
  ASSERT_EQ(LoadPng(&image, "palette.png"), 1) << HanLastError();
  ASSERT_EQ(image.bpp, 8);
  EXPECT_EQ(RowsOf(image, 3), (std::vector<std::uint8_t>{0, 2, 1}));
  EXPECT_EQ(TableOf(image, 3),
            (std::vector<std::uint8_t>{163, 202, 218, 255, 255, 255, 40, 50, 60}));
  FreeImage(&image);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

// Broken files: 0, the toolkit's message, the record as it was, and a line that
// names the call, the file and libpng's reason.
TEST_F(PngTest, BrokenFilesAreRefusedAndLeaveTheRecordAlone) {
  Image good(9, 4, 24);
  good.Fill(0x42);
  ASSERT_EQ(SaveImagePng(&good.d, "good.png"), 1);
  const std::string valid = ReadFile("good.png");
  std::string badCrc = valid;
  badCrc[30] ^= 0x01;  // inside IHDR: its CRC no longer matches
  std::string badData = valid;
  badData[valid.size() - 20] ^= 0x55;  // inside the compressed pixels
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;  // a part of the reason
  };
  const Case cases[] = {
      {"empty", "", "ends too early"},
      {"no PNG", "GIF89a and then some bytes of no picture at all", "Not a PNG file"},
      {"signature only", valid.substr(0, 8), "ends too early"},
      {"cut in the header", valid.substr(0, 20), "ends too early"},
      {"cut in the pixels", valid.substr(0, valid.size() - 30), "ends too early"},
      {"header CRC", badCrc, "CRC"},
      {"pixel data", badData, ""},
  };
  for (const Case& c : cases) {
    WriteFile("bad.png", c.bytes);
    Image image(3, 2, 8);
    image.Fill(0x17);
    const DibImage before = image.d;
    EXPECT_EQ(LoadPng(&image.d, "bad.png"), 0) << c.what;
    EXPECT_EQ(std::memcmp(&before, &image.d, sizeof before), 0) << c.what;
    EXPECT_EQ(image.d.pixels[5], 0x17);
    const auto shown = TakeMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].caption, Cp949("알림"));
    EXPECT_EQ(shown[0].text, kBrokenText);
    const std::string line = HanLastError();
    EXPECT_EQ(line.rfind("LoadPng: bad.png: ", 0), 0u) << line;
    EXPECT_GT(line.size(), std::string("LoadPng: bad.png: ").size()) << c.what;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
  }
  // Every pixel is there and only the closing chunk is missing: read, as a
  // picture that lost nothing.
  WriteFile("open.png", valid.substr(0, valid.size() - 12));
  DibImage image{};
  EXPECT_EQ(LoadPng(&image, "open.png"), 1);
  EXPECT_EQ(image.pixels[0], 0x42);
  FreeImage(&image);
}

// A header that asks for more than memory allows fails before anything big is
// allocated, with the memory message.
TEST_F(PngTest, AnAbsurdSizeFailsAsOutOfMemory) {
  WriteTestPng("small.png", 1, 1, PNG_FORMAT_RGB, {1, 2, 3});
  std::string file = ReadFile("small.png");
  // IHDR's width and height (bytes 16..23), then its CRC over type and data.
  const std::uint8_t size[8] = {0, 0, 0x9C, 0x40, 0, 0, 0x9C, 0x40};  // 40000 x 40000
  std::memcpy(&file[16], size, 8);
  std::uint32_t crc = 0xFFFFFFFF;
  for (int i = 12; i < 29; ++i) {
    crc ^= static_cast<std::uint8_t>(file[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  WriteFile("huge.png", file);
  DibImage image{};
  EXPECT_EQ(LoadPng(&image, "huge.png"), 0);
  EXPECT_EQ(image.width, 0);
  const auto shown = TakeMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kMemoryText);
  EXPECT_EQ(std::string(HanLastError()),
            "LoadPng: huge.png: a picture of 40000 x 40000 pixels is larger than memory allows");
}

// What does not open, and what cannot be saved: 0 and a line, no message box.
TEST_F(PngTest, FilesThatDoNotOpenOrCannotBeWrittenGiveZeroAndALine) {
  DibImage image{};
  EXPECT_EQ(LoadPng(&image, "missing.png"), 0);
  EXPECT_STREQ(HanLastError(), "LoadPng: missing.png: No such file or directory");
  EXPECT_EQ(LoadPng(&image, nullptr), 0);
  EXPECT_STREQ(HanLastError(), "LoadPng: no file name given");
  mkdir("folder.png", 0700);
  EXPECT_EQ(LoadPng(&image, "folder.png"), 0);
  EXPECT_STREQ(HanLastError(), "LoadPng: folder.png: not a regular file");
  {
    const HangGuard guard(30);  // a FIFO without a writer is not waited on
    MakeFifo("fifo.png");
    EXPECT_EQ(LoadPng(&image, "fifo.png"), 0);
    EXPECT_STREQ(HanLastError(), "LoadPng: fifo.png: not a regular file");
  }

  Image picture(4, 4, 24);
  Image sixteen(4, 4, 16);
  DibImage empty{};
  struct Case {
    const DibImage* image;
    const char* path;
    const char* line;
  };
  const Case cases[] = {
      {&picture.d, "no/such/folder/x.png",
       "SaveImagePng: no/such/folder/x.png: No such file or directory"},
      {&picture.d, "/dev/full", "SaveImagePng: /dev/full: No space left on device"},
      {&picture.d, nullptr, "SaveImagePng: no file name given"},
      {&empty, "x.png", "SaveImagePng: x.png: the record holds no image"},
      {nullptr, "x.png", "SaveImagePng: x.png: the record holds no image"},
      {&sixteen.d, "x.png",
       "SaveImagePng: x.png: 16-bit images are not saved (1, 8 or 24 bits are)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveImagePng(c.image, c.path), 0) << c.line;
    EXPECT_STREQ(HanLastError(), c.line);
  }
  EXPECT_FALSE(FileExists("x.png"));
  struct stat status {};
  EXPECT_EQ(stat("/dev/full", &status), 0);  // a device that refused is left alone
  EXPECT_TRUE(S_ISCHR(status.st_mode));

  TImage control(nullptr);
  EXPECT_EQ(SaveControlPng(&control, "c.png"), 0);  // no picture yet
  EXPECT_STREQ(HanLastError(), "SaveControlPng: c.png: the control has no pixels");
  EXPECT_EQ(SaveControlPng(nullptr, "c.png"), 0);
  EXPECT_FALSE(FileExists("c.png"));
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

// A control's pixels, as the window would show them.
TEST_F(PngTest, AControlIsSavedAsItsPixels) {
  TImage control(nullptr);
  control.Width = 6;
  control.Height = 3;
  ASSERT_NE(static_cast<TCanvas*>(control.Canvas), nullptr);  // makes the bitmap
  TBitmap* bitmap = control.Picture->Bitmap;
  ASSERT_NE(bitmap, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      bitmap->ScanLine(y)[x] = 0xFF000000u | (x * 40u) << 16 | (y * 90u) << 8 | 7u;
  ASSERT_EQ(SaveControlPng(&control, "c.png"), 1) << HanLastError();
  DibImage image{};
  ASSERT_EQ(LoadPng(&image, "c.png"), 1);
  ASSERT_EQ(image.bpp, 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      const std::uint8_t* p = image.pixels + y * image.stride + 3 * x;
      EXPECT_EQ(p[2], x * 40);
      EXPECT_EQ(p[1], y * 90);
      EXPECT_EQ(p[0], 7);
    }
  FreeImage(&image);
}

}  // namespace
