// PNG in and out: round trips of every depth, the PNG kinds LoadPng turns into
// records, and files that are broken, missing or cannot be written.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdint>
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
  for (int i = 0; i < entries; ++i) {
    const RGBQUAD& q = image.bitmapInfo->bmiColors[i];
    rgb.insert(rgb.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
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
