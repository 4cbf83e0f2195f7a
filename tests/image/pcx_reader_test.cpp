// The PCX reader against files made by our own encoder: the four layouts with
// their colours, rows that line up with scan lines whatever the bytes per line,
// runs and plain scan lines, files cut short, every rejection, headers that ask
// for more than their file holds, and failing memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image/image.h"
#include "platform/last_error.h"
#include "tests/support/test_support.h"
#include "tools/pcx/pcx_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Flat stretches and noisy ones, so that the encoder writes runs and literals.
Bytes Pattern(int width, int height, int levels, unsigned seed = 1) {
  Bytes pixels(static_cast<std::size_t>(width) * height);
  unsigned noise = seed;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const bool flat = (x / 5 + y) % 3 == 0;
      const unsigned value = flat ? (x / 5 * 31u + y) : (noise >> 16);
      pixels[static_cast<std::size_t>(width) * y + x] = static_cast<std::uint8_t>(value % levels);
    }
  return pixels;
}

struct Palette {
  std::uint8_t rgb[256][3];
};

Palette TestPalette() {
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    palette.rgb[i][0] = static_cast<std::uint8_t>(i);
    palette.rgb[i][1] = static_cast<std::uint8_t>(i * 3 + 1);
    palette.rgb[i][2] = static_cast<std::uint8_t>(255 - i);
  }
  return palette;
}

// A header-only file of any layout with the given pixel data after it.
std::string RawFile(const PcxHeader& header, const std::string& data) {
  return EncodePcxHeader(header) + data;
}

// An 8-bit file of width x height with `data` as its image data and a palette
// section, so that the palette look-up is satisfied whatever the data.
std::string EightBitRaw(int width, int height, const std::string& data, int bytesPerLine = 0) {
  PcxHeader header = MakePcxHeader(width, height, 8, 1);
  header.bytesPerLine = static_cast<std::int16_t>(bytesPerLine > 0 ? bytesPerLine : width);
  return RawFile(header, data) + EncodePcxPalette(TestPalette().rgb);
}

class PcxReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    TakeMessageBoxes();
    blocksAtStart_ = PlatformLiveMemoryBlocks();
    palettesAtStart_ = PlatformLivePalettes();
  }
  void TearDown() override {
    FreeImage(&image_);
    PlatformFailAllocation(0);
    EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksAtStart_) << "a memory block leaked";
    EXPECT_EQ(PlatformLivePalettes(), palettesAtStart_) << "a palette leaked";
    EXPECT_TRUE(TakeMessageBoxes().empty()) << "a message box was not expected";
  }

  int Load(const std::string& bytes) {
    WriteFile("picture.pcx", bytes);
    return LoadPcx(&image_, "picture.pcx");
  }

  const std::uint8_t* Row(int y) const {
    return image_.pixels + static_cast<std::size_t>(image_.stride) * y;
  }

  static void ExpectOneNotice(const std::string& utf8) {
    const std::vector<CapturedMessageBox> boxes = TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Cp949("알림"));
    EXPECT_EQ(boxes[0].text, Cp949(utf8));
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
  }

  ScopedTempDir dir_;
  DibImage image_{};
  std::size_t blocksAtStart_ = 0;
  std::size_t palettesAtStart_ = 0;
};

TEST_F(PcxReaderTest, EightBitPictureTakesThePaletteSectionOnlyWithItsMarker) {
  const Palette palette = TestPalette();
  const Bytes pixels = Pattern(640, 480, 256);
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "marker 12" : "marker 11");
    std::string file = MakePcx8(640, 480, pixels.data(), palette.rgb);
    if (!marked) file[file.size() - 769] = 11;
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(image_.width, 640);
    EXPECT_EQ(image_.height, 480);
    EXPECT_EQ(image_.bpp, 8);
    EXPECT_EQ(image_.hasPalette, marked ? 1 : 0);
    EXPECT_EQ(std::memcmp(image_.rgb, marked ? palette.rgb : DefaultPalette, 768), 0);
    const RGBQUAD& entry = image_.bitmapInfo->bmiColors[200];
    EXPECT_EQ(entry.rgbRed, image_.rgb[200][0]);
    EXPECT_EQ(entry.rgbBlue, image_.rgb[200][2]);
    EXPECT_EQ(std::memcmp(image_.pixels, pixels.data(), pixels.size()), 0);
  }
}

// Each image row is one scan line: the row padding stays zero and the palette
// section is never read as pixels, whatever bytes per line is modulo 4.
TEST_F(PcxReaderTest, RowsLineUpWithScanLinesForEveryBytesPerLine) {
  struct Case {
    int width, bytesPerLine, stride;
  } const cases[] = {{13, 14, 16}, {5, 5, 8},       {6, 6, 8}, {7, 7, 8},
                     {8, 8, 8},    {639, 640, 640}, {1, 1, 4}, {9, 9, 12}};
  const Palette palette = TestPalette();
  for (const Case& c : cases) {
    SCOPED_TRACE("bytes per line " + std::to_string(c.bytesPerLine));
    const int height = 23;
    const Bytes pixels = Pattern(c.width, height, 192, static_cast<unsigned>(c.width));
    ASSERT_EQ(Load(MakePcx8(c.width, height, pixels.data(), palette.rgb, c.bytesPerLine)), 1);
    ASSERT_EQ(image_.width, c.bytesPerLine);  // the padding byte of an odd width is loaded
    ASSERT_EQ(image_.stride, c.stride);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(Row(y)[x], pixels[static_cast<std::size_t>(c.width) * y + x]) << x << "," << y;
      for (int x = c.width; x < c.stride; ++x) ASSERT_EQ(Row(y)[x], 0) << x << "," << y;
    }
  }
}

TEST_F(PcxReaderTest, TrueColourPlanesBecomeBlueGreenRedPixels) {
  struct Case {
    int width, bytesPerLine, height, stride;
    bool small;  // the file is shorter than a palette section, which 3 planes never read
  } const cases[] = {{100, 100, 2, 300, false}, {7, 7, 3, 24, true}, {5, 6, 4, 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    const Bytes rgb = Pattern(c.width * 3, c.height, 256, 7);
    const std::string file = MakePcx24(c.width, c.height, rgb.data(), c.bytesPerLine);
    ASSERT_EQ(file.size() < 769, c.small);
    ASSERT_EQ(Load(file), 1);
    ASSERT_EQ(image_.bpp, 24);
    ASSERT_EQ(image_.width, c.bytesPerLine);
    ASSERT_EQ(image_.stride, c.stride);
    EXPECT_EQ(image_.hasPalette, 0);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint8_t* in = &rgb[(static_cast<std::size_t>(c.width) * y + x) * 3];
        const std::uint8_t* out = Row(y) + 3 * x;
        ASSERT_EQ(out[0], in[2]) << "blue at " << x << "," << y;
        ASSERT_EQ(out[1], in[1]) << "green at " << x << "," << y;
        ASSERT_EQ(out[2], in[0]) << "red at " << x << "," << y;
      }
      for (int b = 3 * c.bytesPerLine; b < c.stride; ++b) ASSERT_EQ(Row(y)[b], 0);
    }
  }
}

TEST_F(PcxReaderTest, RunsDecodeAndContinueIntoTheNextScanLine) {
  struct Case {
    const char* name;
    int width, height;
    std::string data;
    Bytes rows;  // width x height bytes
  } const cases[] = {
      {"count 3", 4, 1, "\xC3\x7F\x01", {0x7F, 0x7F, 0x7F, 0x01}},
      {"count 0 yields nothing", 2, 1, "\xC0\x55\x01\x02", {0x01, 0x02}},
      {"0xBF stands for itself", 2, 1, "\xBF\xC1\xC0", {0xBF, 0xC0}},
      {"a run carries over",
       4,
       2,
       "\x01\x02\xC3\x33\xC1\x44\x05\x06",
       {1, 2, 0x33, 0x33, 0x33, 0x44, 5, 6}},
      {"runs of 63 end every row",
       3,
       3,
       "\x01\xFF\x22",
       {1, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}},
      {"a run of 63 passes the last row", 2, 2, "\x09\x08\x07\xFF\x66", {9, 8, 7, 0x66}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Load(EightBitRaw(c.width, c.height, c.data)), 1);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(Row(y)[x], c.rows[static_cast<std::size_t>(c.width) * y + x]) << x << "," << y;
  }
}

// Wide scan lines (64 bytes and more, where the decoder's fast loops run) fed
// codes no encoder of ours writes: the literals 0xBF and 0x00, counts 0xC0 (a run
// of nothing), 0xC1 and 0xFF with values 0xBF, 0xC0, 0xC1 and 0xFF, runs carried
// across scan lines and split across the reader's 64 KB blocks; stretches of long
// literals and of short codes alternate, so that each fast loop gets lines of
// both. The pixels are checked against the file's bytes decoded by the format's
// rule, one code at a time, and against a few fixed values.
TEST_F(PcxReaderTest, WideLinesOfEdgeBytesDecodeByTheRule) {
  struct Case {
    int width, height, planes;
  } const cases[] = {{64, 40, 1}, {65, 30, 1}, {130, 21, 3}, {640, 400, 1}, {200, 7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " +
                 std::to_string(c.planes));
    const std::size_t lineBytes = static_cast<std::size_t>(c.width) * c.planes;
    const std::size_t total = lineBytes * c.height;
    std::string data;
    Bytes decoded;  // by the rule: a count byte repeats the next byte, any other stands for itself
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16 & 0xFFFF) % n;
    };
    const std::uint8_t literals[] = {0xBF, 0x00, 0x7F, 0x01};
    const std::uint8_t counts[] = {0xC0, 0xC1, 0xFF, 0xC2, 0xE0};
    const std::uint8_t values[] = {0xBF, 0xC0, 0xC1, 0xFF, 0x00};
    while (decoded.size() < total) {
      // About a line's worth of one kind, then the other.
      const bool longLiterals = (decoded.size() / (lineBytes + 37)) % 2 == 0;
      if (longLiterals ? next(12) != 0 : next(2) == 0) {
        const std::uint8_t literal = literals[next(4)];
        data += static_cast<char>(literal);
        decoded.push_back(literal);
      } else {
        const std::uint8_t count = counts[next(5)], value = values[next(5)];
        data += static_cast<char>(count);
        data += static_cast<char>(value);
        decoded.insert(decoded.end(), count & 0x3Fu, value);
      }
    }
    PcxHeader header = MakePcxHeader(c.width, c.height, 8, c.planes);
    header.bytesPerLine = static_cast<std::int16_t>(c.width);  // odd widths too
    const std::string file = RawFile(header, data) + EncodePcxPalette(TestPalette().rgb);
    ASSERT_EQ(Load(file), 1);
    ASSERT_EQ(image_.bpp, c.planes == 1 ? 8 : 24);
    for (int y = 0; y < c.height; ++y) {
      const std::uint8_t* line = &decoded[lineBytes * static_cast<std::size_t>(y)];
      for (int x = 0; x < c.width; ++x) {
        if (c.planes == 1) {
          ASSERT_EQ(Row(y)[x], line[x]) << x << "," << y;
        } else {
          for (int k = 0; k < 3; ++k)  // blue, green, red from the third, second, first plane
            ASSERT_EQ(Row(y)[3 * x + k], line[(2 - k) * c.width + x]) << x << "," << y << "," << k;
        }
      }
      for (int x = c.width * c.planes; x < image_.stride; ++x) ASSERT_EQ(Row(y)[x], 0) << x;
    }
    if (c.width == 64) {  // fixed values: the file starts with a run of one 0xFF, then literals
      EXPECT_EQ(std::string(data, 0, 3), "\xC1\xFF\x01");
      EXPECT_EQ((Bytes{Row(0)[0], Row(0)[1], Row(0)[2]}), (Bytes{0xFF, 0x01, 0x7F}));
    }
  }
  // A count byte that is the last byte of the reader's first 64 KB block, its
  // value the first of the next, and its run of 63 passing the end of the line
  // one pixel after it starts: 62 pixels go on in the next line.
  std::string data;
  for (int i = 0; i < 65535; ++i) data += static_cast<char>(i % 0xC0);
  data += "\xFF\x99\x05\x06";
  ASSERT_EQ(Load(EightBitRaw(64, 1025, data)), 1);
  EXPECT_EQ(Row(1023)[62], 65534 % 0xC0);
  EXPECT_EQ(Row(1023)[63], 0x99);
  for (int x = 0; x < 62; ++x) ASSERT_EQ(Row(1024)[x], 0x99) << x;
  EXPECT_EQ(Row(1024)[62], 0x05);
  EXPECT_EQ(Row(1024)[63], 0x06);
}

// Encoding 0 stores the scan lines as they are: bytes of 0xC0 and above are
// pixels, not counts. Both encodings of the same picture load the same.
TEST_F(PcxReaderTest, PlainScanLinesAreReadAsTheyAre) {
  const int width = 6, height = 3;
  const Bytes indexes = {0xC3, 0x7F, 0xFF, 0x00, 0xC0, 0x01, 2,    3,    4,
                         5,    6,    7,    0xFE, 0xFD, 0xC1, 0xC2, 0xBF, 12};
  const Bytes rgb = Pattern(width * 3, height, 256, 5);
  PcxHeader eight = MakePcxHeader(width, height, 8, 1);
  eight.encoding = 0;
  PcxHeader three = MakePcxHeader(width, height, 8, 3);
  three.encoding = 0;
  std::string planes;  // red, green and blue scan lines of each row
  for (int y = 0; y < height; ++y)
    for (int c = 0; c < 3; ++c)
      for (int x = 0; x < width; ++x) planes += static_cast<char>(rgb[(width * y + x) * 3 + c]);
  struct Case {
    const char* name;
    std::string file;
    int bpp;
  } const cases[] = {
      {"8 bits, plain",
       RawFile(eight, std::string(indexes.begin(), indexes.end())) +
           EncodePcxPalette(TestPalette().rgb),
       8},
      {"8 bits, run-length", MakePcx8(width, height, indexes.data(), TestPalette().rgb), 8},
      {"24 bits, plain", RawFile(three, planes), 24},
      {"24 bits, run-length", MakePcx24(width, height, rgb.data()), 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Load(c.file), 1);
    ASSERT_EQ(image_.bpp, c.bpp);
    ASSERT_EQ(image_.width, width);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(width) * y + x;
        if (c.bpp == 8)
          ASSERT_EQ(Row(y)[x], indexes[i]) << x << "," << y;
        else
          ASSERT_EQ(Row(y)[3 * x + 2], rgb[3 * i]) << "red at " << x << "," << y;
      }
  }
}

// A file whose image data ends before the last scan line is whole is refused,
// whether it ends on a literal, on a count byte or within a run, and whatever
// the encoding; for a 256-colour picture the data ends where its palette section
// starts, so data that would have to be read from the section is missing too.
// The record keeps the image it held.
TEST_F(PcxReaderTest, PicturesCutShortAreRefusedAndLeaveTheRecordUnchanged) {
  const int width = 40, height = 30;
  Bytes pixels(width * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 97);
  const std::string palette = EncodePcxPalette(TestPalette().rgb);
  const std::string data = MakePcx8(width, height, pixels.data(), nullptr).substr(128);  // literals
  const std::string header = EncodePcxHeader(MakePcxHeader(width, height, 8, 1));
  PcxHeader plain = MakePcxHeader(width, height, 8, 1);
  plain.encoding = 0;
  const Bytes rgb = Pattern(width * 3, 2, 256, 9);
  const std::string trueColour = MakePcx24(width, 2, rgb.data());
  struct Case {
    const char* name;
    std::string file;
  } const cases[] = {
      {"no palette section, 1000 of 1200 bytes", header + data.substr(0, 1000)},
      {"ends on a count byte", header + data.substr(0, 1000) + "\xC5"},
      {"ends within a run", header + data.substr(0, 1000) + "\xC5\x10"},
      {"ends on a run of 63", header + data.substr(0, 1000) + "\xFF"},
      {"one byte into the palette section", header + data.substr(0, 1199) + palette},
      {"a run's byte in the palette section", header + data.substr(0, 1199) + "\xC2" + palette},
      {"plain, one byte short", RawFile(plain, data.substr(0, 1199)) + palette},
      {"24 bits, one byte short", trueColour.substr(0, trueColour.size() - 1)},
  };
  ASSERT_EQ(CreateImage(&image_, 8, 8, 24), 1);
  DibImage before;
  std::memcpy(&before, &image_, sizeof before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.file), 0);
    ExpectOneNotice("파일 인식 에러!");
    EXPECT_EQ(std::memcmp(&before, &image_, sizeof before), 0);
  }
  // The whole data, with and without the section, loads.
  EXPECT_EQ(Load(header + data + palette), 1);
  EXPECT_EQ(image_.hasPalette, 1);
  EXPECT_EQ(Load(header + data), 1);
  EXPECT_EQ(std::memcmp(image_.pixels, pixels.data(), 40), 0);
}

TEST_F(PcxReaderTest, OneBitPictureIsBlackAndWhite) {
  const int width = 21, height = 7;  // 3 bytes a line, written as 4
  const Bytes bits = Pattern(width, height, 2);
  const std::string file = MakePcx1(width, height, bits.data());
  ASSERT_LT(file.size(), 769u);  // small valid pictures are shorter than a palette section
  ASSERT_EQ(Load(file), 1);
  EXPECT_EQ(image_.bpp, 8);
  EXPECT_EQ(image_.width, 32);  // 8 pixels a byte of bytes per line
  EXPECT_EQ(image_.height, height);
  EXPECT_EQ(image_.hasPalette, 1);
  const std::uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
  EXPECT_EQ(std::memcmp(image_.rgb[0], black, 3), 0);
  EXPECT_EQ(std::memcmp(image_.rgb[1], white, 3), 0);
  EXPECT_EQ(image_.bitmapInfo->bmiColors[1].rgbGreen, 255);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 32; ++x) {
      const int expected = x < width ? (bits[width * y + x] != 0) : 0;
      ASSERT_EQ(Row(y)[x], expected) << x << "," << y;
    }
}

TEST_F(PcxReaderTest, FourPlanePictureTakesTheHeaderColours) {
  const int width = 19, height = 6;
  const Bytes indexes = Pattern(width, height, 16);
  std::uint8_t colours[16][3];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) colours[i][c] = static_cast<std::uint8_t>(i * 16 + c * 5);
  ASSERT_EQ(Load(MakePcx4Planes(width, height, indexes.data(), colours)), 1);
  EXPECT_EQ(image_.bpp, 8);
  EXPECT_EQ(image_.width, 32);
  EXPECT_EQ(image_.hasPalette, 1);
  EXPECT_EQ(std::memcmp(image_.rgb, colours, sizeof colours), 0);
  EXPECT_EQ(std::memcmp(image_.rgb[16], DefaultPalette[16], 240 * 3), 0);
  EXPECT_EQ(image_.bitmapInfo->bmiColors[9].rgbRed, colours[9][0]);
  EXPECT_EQ(image_.bitmapInfo->bmiColors[9].rgbBlue, colours[9][2]);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 32; ++x) {
      const int expected = x < width ? indexes[width * y + x] : 0;
      ASSERT_EQ(Row(y)[x], expected) << x << "," << y;
    }
}

// Every rejection shows its message once, returns 0 and leaves the record as it
// was, here a record that already holds an image.
TEST_F(PcxReaderTest, RejectionsShowTheirMessageAndLeaveTheRecordUnchanged) {
  const Palette palette = TestPalette();
  const Bytes pixels = Pattern(8, 4, 100);
  const std::string good = MakePcx8(8, 4, pixels.data(), palette.rgb);
  auto withByte = [&](std::size_t offset, std::uint8_t value) {
    std::string file = good;
    file[offset] = static_cast<char>(value);
    return file;
  };
  auto withField16 = [&](std::size_t offset, std::int16_t value) {
    std::string file = withByte(offset, static_cast<std::uint8_t>(value & 0xFF));
    file[offset + 1] = static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
    return file;
  };
  auto layout = [&](int bits, int planes) { return withByte(65, planes).replace(3, 1, 1, bits); };
  const std::string header = "파일 인식 에러!", format = "256 칼라 에러!",
                    palettes = "팔레트 찾기 에러!";
  struct Case {
    const char* name;
    std::string file;
    const std::string& message;
  } const cases[] = {
      {"empty file", "", header},
      {"127 header bytes", good.substr(0, 127), header},
      {"manufacturer 9", withByte(0, 9), format},
      {"version 3", withByte(1, 3), format},
      {"version 4", withByte(1, 4), format},
      {"4 bits x 1 plane", layout(4, 1), format},
      {"8 bits x 2 planes", layout(8, 2), format},
      {"8 bits x 4 planes", layout(8, 4), format},
      {"2 bits x 1 plane", layout(2, 1), format},
      {"1 bit x 3 planes", layout(1, 3), format},
      {"24 bits x 1 plane", layout(24, 1), format},
      {"bytes per line 0", withField16(66, 0), header},
      {"bytes per line -1", withField16(66, -1), header},
      {"bytes per line -32768", withField16(66, -32768), header},
      {"Ymax below Ymin", withField16(6, 4), header},
      {"Ymin 32767, Ymax -32768", withField16(6, 32767).replace(10, 2, "\x00\x80", 2), header},
      {"encoding 2", withByte(2, 2), header},
      {"encoding 255", withByte(2, 255), header},
      {"8-bit file shorter than a palette section", good.substr(0, 768), palettes},
  };

  ASSERT_EQ(CreateImage(&image_, 8, 8, 8), 1);
  image_.rgb[5][1] = 77;
  image_.hasPalette = 1;
  DibImage before;
  std::memcpy(&before, &image_, sizeof before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.file), 0);
    ExpectOneNotice(c.message);
    EXPECT_EQ(std::memcmp(&before, &image_, sizeof before), 0);
  }
  EXPECT_EQ(LoadPcx(&image_, "no such file.pcx"), 0);  // no message at all
  EXPECT_EQ(LoadPcx(&image_, nullptr), 0);             // nor for a null name
  // Nor for what is not a regular file, read without waiting on a FIFO's writer.
  const HangGuard guard(30);
  MakeFifo("fifo.pcx");
  ASSERT_EQ(mkdir("folder.pcx", 0755), 0);
  EXPECT_EQ(LoadPcx(&image_, "fifo.pcx"), 0);
  EXPECT_EQ(LoadPcx(&image_, "folder.pcx"), 0);
  EXPECT_EQ(LoadPcx(&image_, "/dev/zero"), 0);  // a device that never ends
  EXPECT_EQ(std::memcmp(&before, &image_, sizeof before), 0);
}

// After a 0, HanLastError names the call, the file and the reason.
TEST_F(PcxReaderTest, HanLastErrorNamesTheFileAndTheReason) {
  const Palette palette = TestPalette();
  const Bytes pixels = Pattern(8, 4, 100);
  const std::string good = MakePcx8(8, 4, pixels.data(), palette.rgb);
  std::string layout = good;
  layout[3] = 4;  // 4 bits x 1 plane
  struct Case {
    std::string file;
    const char* line;
  } const cases[] = {
      {good.substr(0, 100),
       "LoadPcx: picture.pcx: the header is short or impossible, asks for more data than the "
       "file holds, or the data is cut short"},
      {layout,
       "LoadPcx: picture.pcx: not a version-5 PCX file of a layout that is read (8 bits x 1 or 3 "
       "planes, 1 bit x 1 or 4 planes)"},
      {good.substr(0, 700),
       "LoadPcx: picture.pcx: a 256-colour picture shorter than its palette section"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.file), 0);
    EXPECT_STREQ(HanLastError(), c.line);
    TakeMessageBoxes();
  }
  EXPECT_EQ(LoadPcx(&image_, "no such file.pcx"), 0);
  EXPECT_STREQ(HanLastError(), "LoadPcx: no such file.pcx: No such file or directory");
  EXPECT_EQ(LoadPcx(&image_, nullptr), 0);
  EXPECT_STREQ(HanLastError(), "LoadPcx: no file name given");
  ASSERT_EQ(mkdir("folder.pcx", 0755), 0);
  EXPECT_EQ(LoadPcx(&image_, "folder.pcx"), 0);
  EXPECT_STREQ(HanLastError(), "LoadPcx: folder.pcx: not a regular file");
}

// Bytes per line alone gives the width, so Xmin and Xmax cannot mislead the
// decoder. Before anything is allocated, the image data a header asks for must
// fit in its file at the best ratio of the encoding (a run-length pair codes at
// most 63 bytes in 2, plain data 1 in 1); a header that asks for more, however
// large, is refused without allocating anything and leaves the record as it was.
TEST_F(PcxReaderTest, HeadersAreHeldToWhatTheirFileCanHold) {
  auto file = [](int bytesPerLine, int rows, int bits, int planes, int encoding,
                 const std::string& data, int xmax = 0, int ymin = 0) {
    PcxHeader header = MakePcxHeader(1, 1, bits, planes);
    header.encoding = static_cast<std::uint8_t>(encoding);
    header.bytesPerLine = static_cast<std::int16_t>(bytesPerLine);
    header.ymin = static_cast<std::int16_t>(ymin);
    header.ymax = static_cast<std::int16_t>(ymin + rows - 1);
    header.xmax = static_cast<std::int16_t>(xmax);
    const bool section = bits == 8 && planes == 1;  // the data ends where it starts
    return RawFile(header, data) + (section ? EncodePcxPalette(TestPalette().rgb) : "");
  };
  auto runs = [](int pairs) {  // pairs x 63 bytes of 0x5A
    std::string data;
    for (int i = 0; i < pairs; ++i) data += "\xFF\x5A";
    return data;
  };
  const std::string plain(15, '\x5A');
  struct Case {
    const char* name;
    std::string file;
    int result, width, height, bpp;
  } const cases[] = {
      {"bytes per line far below the X range", file(2, 4, 8, 1, 1, runs(1), 999), 1, 2, 4, 8},
      {"bytes per line far above the X range", file(2000, 4, 8, 1, 1, runs(127), 9), 1, 2000, 4, 8},
      {"10 runs of 63 for 630 bytes", file(63, 10, 8, 1, 1, runs(10)), 1, 63, 10, 8},
      {"one byte fewer", file(63, 10, 8, 1, 1, runs(10).substr(1)), 0, 0, 0, 0},
      {"24 bits, 7 runs for 441 bytes", file(49, 3, 8, 3, 1, runs(7)), 1, 49, 3, 24},
      {"24 bits, one byte fewer", file(49, 3, 8, 3, 1, runs(7).substr(1)), 0, 0, 0, 0},
      {"plain, 15 bytes for 15", file(5, 3, 8, 1, 0, plain), 1, 5, 3, 8},
      {"plain, 14 bytes for 15", file(5, 3, 8, 1, 0, plain.substr(1)), 0, 0, 0, 0},
      {"plain 4 planes, 15 bytes for 16", file(1, 4, 1, 4, 0, plain), 0, 0, 0, 0},
      {"16000 x 16000 in 897 bytes", file(16000, 16000, 8, 1, 1, ""), 0, 0, 0, 0},
      {"8 bits, 2 GiB", file(32767, 65536, 8, 1, 1, runs(400), 0, -32768), 0, 0, 0, 0},
      {"24 bits, 6 GiB", file(32767, 65536, 8, 3, 1, runs(400), 0, -32768), 0, 0, 0, 0},
      {"4 planes, 16 GiB", file(32767, 65536, 1, 4, 1, runs(400), 0, -32768), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibImage before;
    std::memcpy(&before, &image_, sizeof before);
    const long allocations = PlatformAllocationCount();
    ASSERT_EQ(Load(c.file), c.result);
    if (c.result == 0) {
      ExpectOneNotice("파일 인식 에러!");
      EXPECT_EQ(PlatformAllocationCount(), allocations) << "nothing is allocated";
      EXPECT_EQ(std::memcmp(&before, &image_, sizeof before), 0);
      continue;
    }
    ASSERT_EQ(image_.width, c.width);
    ASSERT_EQ(image_.height, c.height);
    ASSERT_EQ(image_.bpp, c.bpp);
    const std::size_t rowBytes = static_cast<std::size_t>(c.width) * c.bpp / 8;
    for (int y = 0; y < c.height; ++y)
      for (std::size_t b = 0; b < rowBytes; ++b) ASSERT_EQ(Row(y)[b], 0x5A) << b << "," << y;
  }
}

TEST_F(PcxReaderTest, FailingCreateImageReturnsZero) {
  const Bytes pixels = Pattern(16, 16, 200);
  const std::string file = MakePcx8(16, 16, pixels.data(), TestPalette().rgb);
  struct Case {
    long nth;
    const char* message;
  } const cases[] = {{1, "메모리가 부족합니다."}, {2, "헤더 메모리가 부족합니다."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PlatformFailAllocation(c.nth);
    EXPECT_EQ(Load(file), 0);
    ExpectOneNotice(c.message);
    EXPECT_EQ(image_.width, 0);
  }
  PlatformFailAllocation(0);
  EXPECT_EQ(Load(file), 1);  // and the record is usable again

  // A picture larger than any block that can be had, from a file that holds it:
  // the record keeps the picture it held.
  DibImage before;
  std::memcpy(&before, &image_, sizeof before);
  PlatformSetAllocationLimit(255);
  EXPECT_EQ(Load(file), 0);
  PlatformSetAllocationLimit(GLOBAL_ALLOC_LIMIT);
  ExpectOneNotice("메모리가 부족합니다.");
  EXPECT_EQ(std::memcmp(&before, &image_, sizeof before), 0);
}

// ReadPcxPixels on its own decodes scan lines of the made image's width: one
// plane for 8 bits, three for 24 bits.
TEST_F(PcxReaderTest, ReadPcxPixelsDecodesIntoAnImageTheCallerMade) {
  const int width = 10, height = 3;
  const Bytes indexes = Pattern(width, height, 190);
  const Bytes rgb = Pattern(width * 3, height, 256, 3);
  for (const int bpp : {8, 24}) {
    SCOPED_TRACE("bpp " + std::to_string(bpp));
    WriteFile("picture.pcx", bpp == 8 ? MakePcx8(width, height, indexes.data(), nullptr)
                                      : MakePcx24(width, height, rgb.data()));
    std::FILE* file = std::fopen("picture.pcx", "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 128, SEEK_SET), 0);
    ASSERT_EQ(CreateImage(&image_, width, height, bpp), 1);
    ReadPcxPixels(file, &image_);
    std::fclose(file);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(width) * y + x;
        if (bpp == 8)
          ASSERT_EQ(Row(y)[x], indexes[i]) << x << "," << y;
        else
          ASSERT_EQ(Row(y)[3 * x], rgb[3 * i + 2]) << x << "," << y;  // blue last in the file
      }
  }
}

// The demo's picture, as the build draws it, is one this reader takes whole.
TEST_F(PcxReaderTest, DemoPictureLoadsWithItsOwnPalette) {
  CopyFromRunDir("Test.Pcx");
  ASSERT_EQ(LoadPcx(&image_, "Test.Pcx"), 1);
  EXPECT_EQ(image_.width, 640);
  EXPECT_EQ(image_.height, 480);
  EXPECT_EQ(image_.bpp, 8);
  EXPECT_EQ(image_.hasPalette, 1);
  bool used[256] = {};
  int colours = 0;
  for (std::int32_t i = 0; i < image_.size; ++i)
    if (!used[image_.pixels[i]]) used[image_.pixels[i]] = true, ++colours;
  EXPECT_GT(colours, 200);
}

}  // namespace
