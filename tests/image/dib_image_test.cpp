// The image record: sizes, header, colours, palette, failures and leaks.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "image/image.h"
#include "platform/last_error.h"
#include "platform/testing_internal.h"
#include "tests/support/test_support.h"

namespace {

// The built-in colours as RRGGBB, sixteen entries a row.
const char* const kPaletteRows[16] = {
    // 0-15
    "000000 0000AB 00AB00 00ABAB AB0000 AB00AB AB5700 ABABAB "
    "575757 5757FF 57FF57 57FFFF FF5757 FF57FF FFFF57 FFFFFF",
    // 16-31
    "EFEFEF DFDFDF D3D3D3 C3C3C3 B7B7B7 ABABAB 9B9B9B 8F8F8F "
    "7F7F7F 737373 676767 575757 4B4B4B 3B3B3B 2F2F2F 232323",
    // 32-47
    "FF0000 EF0000 E30000 D70000 CB0000 BF0000 B30000 A70000 "
    "9B0000 8B0000 7F0000 730000 670000 5B0000 4F0000 430000",
    // 48-63
    "FFDBDB FFBBBB FF9F9F FF7F7F FF5F5F FF4343 FF2323 FF0000 "
    "FFAB5F FF9B43 FF8B23 FF7B00 E76F00 CF6300 B75700 9F4F00",
    // 64-79
    "FFFFDB FFFFBB FFFF9F FFFF7F FFFB5F FFF743 FFF723 FFF700 "
    "E7DB00 CFC700 B7AF00 9F9F00 878700 736F00 5B5700 434300",
    // 80-95
    "D3FF5F C7FF43 B7FF23 A3FF00 93E700 83CF00 77B700 639F00 "
    "DBFFDB BFFFBB 9FFF9F 83FF7F 63FF5F 43FF43 23FF23 00FF00",
    // 96-111
    "00FF00 00EF00 00E300 00D700 07CB00 07BF00 07B300 07A700 "
    "079B00 078B00 077F00 077300 076700 075B00 074F00 074300",
    // 112-127
    "DBFFFF BBFFFF 9FFFFF 7FFFFB 5FFFFF 43FFFF 23FFFF 00FFFF "
    "00E7E7 00CFCF 00B7B7 009F9F 008787 007373 005B5B 004343",
    // 128-143
    "5FBFFF 43B3FF 23ABFF 009FFF 008FE7 007FCF 006FB7 005F9F "
    "DBDBFF BBBFFF 9F9FFF 7F83FF 5F63FF 4343FF 2327FF 0007FF",
    // 144-159
    "0000FF 0000EF 0000E3 0000D7 0000CB 0000BF 0000B3 0000A7 "
    "00009B 00008B 00007F 000073 000067 00005B 00004F 000043",
    // 160-175
    "F3DBFF E7BBFF DB9FFF D37FFF CB5FFF BF43FF B723FF AB00FF "
    "9B00E7 8300CF 7700B7 63009F 530087 470073 37005B 2B0043",
    // 176-191
    "FFDBFF FFBBFF FF9FFF FF7FFF FF5FFF FF43FF FF23FF FF00FF "
    "E300E7 CB00CF B700B7 9F009F 870087 6F0073 5B005B 430043",
    // 192-207
    "FFEBDF FFE3D3 FFDBC7 FFD7BF FFCFB3 FFC7A7 FFBF9F FFBB93 "
    "FFB383 FFA773 FF9F63 F3975F EB8F5B DF8B57 D38353 CB7F4F",
    // 208-223
    "BF7B4B B77347 AB6B43 A3673F 9F633B 935F37 8B5B33 83532F "
    "774F2B 6F4B27 5F4323 573F1F 4B3B1B 43331B 3B2F17 2B230F",
    // 224-239
    "000000 000000 000000 000000 000000 000000 000000 000000 "
    "C72B2B C74F2B C7772B C79F2B C7C72B 9FC72B 77C72B 4FC72B",
    // 240-255
    "2BC733 2BC75F 2BC78B 2BC7B7 2BABC7 2B7FC7 2B53C7 2F2BC7 "
    "5B2BC7 872BC7 B32BC7 C72BAF C72B83 C72B57 C72B2B FFFFFF",
};

// Each row string splits at its blanks into sixteen RRGGBB values, so the blank ending the first
// half of a row keeps entries 7 and 8 apart. Row 2, column 3 is entry 35, D70000: red 0xD7, green
// 0, blue 0. DefaultPalette stores its bytes in that order, red first.
TEST(DibImage, DefaultPaletteHoldsTheBuiltInColours) {
  for (int row = 0; row < 16; ++row) {
    std::istringstream values(kPaletteRows[row]);
    for (int column = 0; column < 16; ++column) {
      std::string hex;
      ASSERT_TRUE(values >> hex) << "row " << row;
      const unsigned long rgb = std::stoul(hex, nullptr, 16);
      const int i = row * 16 + column;
      EXPECT_EQ(DefaultPalette[i][0], (rgb >> 16) & 0xFF) << "red of entry " << i;
      EXPECT_EQ(DefaultPalette[i][1], (rgb >> 8) & 0xFF) << "green of entry " << i;
      EXPECT_EQ(DefaultPalette[i][2], rgb & 0xFF) << "blue of entry " << i;
    }
  }
}

TEST(DibImage, SizesAndHeaderFollowTheDepth) {
  struct Case {
    int width, height, bpp, stride, size;
  };
  // A row is rounded up to a multiple of 4 bytes, and size is stride * height. At 24 bits 613
  // pixels need 1839 bytes, so stride is 1840 and 421 rows take 774640. At one bit 33 pixels need
  // 5 bytes, which become 8. Ten pixels at 16 bits get 30 bytes rounded to 32, not 20.
  const Case cases[] = {
      {32, 16, 1, 4, 64},   {613, 421, 8, 616, 259336}, {613, 421, 24, 1840, 774640},
      {16, 16, 8, 16, 256}, {8, 16, 8, 8, 128},         {10, 2, 16, 32, 64},
      {9, 1, 1, 4, 4},      {33, 2, 1, 8, 16},          {1, 1, 24, 4, 4},
      {5, 3, 4, 16, 48},  // a depth without a layout of its own takes the 24-bit rows
  };
  // Counts are compared with a starting value, so blocks that were already live do not disturb the
  // result.
  const std::size_t blocksBefore = PlatformLiveMemoryBlocks();
  for (const Case& c : cases) {
    DibImage image{};
    ASSERT_EQ(CreateImage(&image, c.width, c.height, c.bpp), 1);
    EXPECT_EQ(image.stride, c.stride) << c.width << "x" << c.height << "x" << c.bpp;
    EXPECT_EQ(image.size, c.size) << c.width << "x" << c.height << "x" << c.bpp;
    // Whole rows of 16 pixels, with the rest dropped: a height of 421 gives 26, and heights below
    // 16 give 0.
    EXPECT_EQ(image.rows, c.height / 16);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.bpp, c.bpp);
    EXPECT_EQ(GlobalSize(image.hBits), static_cast<SIZE_T>(c.size));
    EXPECT_EQ(GlobalSize(image.hInfo), static_cast<SIZE_T>(DIB_HEADER_BLOCK_SIZE));
    EXPECT_EQ(GlobalSize(image.hLogPalette), static_cast<SIZE_T>(DIB_PALETTE_BLOCK_SIZE));
    // ASSERT stops at the first byte that is not zero; EXPECT could report hundreds of thousands
    // of them for the large pictures.
    for (int i = 0; i < image.size; ++i) ASSERT_EQ(image.pixels[i], 0) << "pixel byte " << i;

    const BITMAPINFOHEADER& header = *image.infoHeader;
    // Both pointers lead to the start of one header block, so a change through either is seen
    // through the other.
    EXPECT_EQ(static_cast<void*>(image.infoHeader), static_cast<void*>(image.bitmapInfo));
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, c.width);
    // A negative height marks a top-down bitmap: row 0 is the top row and lies first in pixels.
    // Code that finds a pixel by y * stride relies on this sign.
    EXPECT_EQ(header.biHeight, -c.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, c.bpp);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biXPelsPerMeter, 0);
    EXPECT_EQ(header.biYPelsPerMeter, 0);
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biClrImportant, 0u);
    // The three blocks are the pixels, the header with its colour table, and the logical palette.
    // The HPALETTE is no memory block and has a count of its own.
    EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksBefore + 3);
    FreeImage(&image);
  }
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksBefore);
}

TEST(DibImage, NewImagesGetTheDefaultColoursInTableAndPalette) {
  DibImage image{};
  ASSERT_EQ(CreateImage(&image, 16, 16, 8), 1);
  EXPECT_EQ(std::memcmp(image.rgb, DefaultPalette, sizeof image.rgb), 0);
  ASSERT_NE(image.hPalette, nullptr);
  EXPECT_EQ(image.logPalette->palVersion, 0x300);
  EXPECT_EQ(image.logPalette->palNumEntries, 256);
  for (int i = 0; i < 256; ++i) {
    // RGBQUAD stores blue first and PALETTEENTRY red first, so the two tables can't be compared or
    // copied as raw bytes; the channels are matched by name.
    const RGBQUAD& entry = image.bitmapInfo->bmiColors[i];
    EXPECT_EQ(entry.rgbRed, DefaultPalette[i][0]) << i;
    EXPECT_EQ(entry.rgbGreen, DefaultPalette[i][1]) << i;
    EXPECT_EQ(entry.rgbBlue, DefaultPalette[i][2]) << i;
    EXPECT_EQ(entry.rgbReserved, 0) << i;
    const PALETTEENTRY& colour = image.logPalette->palPalEntry[i];
    EXPECT_EQ(colour.peRed, DefaultPalette[i][0]) << i;
    EXPECT_EQ(colour.peGreen, DefaultPalette[i][1]) << i;
    EXPECT_EQ(colour.peBlue, DefaultPalette[i][2]) << i;
    EXPECT_EQ(colour.peFlags, 0) << i;
  }
  // Entry 1 is pure blue, so literal values here show a swap of red and blue without relying on
  // DefaultPalette.
  const PALETTEENTRY& one = image.logPalette->palPalEntry[1];
  EXPECT_EQ(one.peRed, 0);
  EXPECT_EQ(one.peGreen, 0);
  EXPECT_EQ(one.peBlue, 0xAB);
  FreeImage(&image);
}

TEST(DibImage, ColoursOfOneBitImagesAndOfImagesWithTheirOwnPalette) {
  // A one-bit image without a palette: entry 1 becomes black, entry 0 stays.
  DibImage glyph{};
  // The colours are set before CreateImage because the record's rgb is also an input: at one bit,
  // entry 0 is taken from it into the colour table.
  glyph.rgb[0][0] = 1, glyph.rgb[0][1] = 2, glyph.rgb[0][2] = 3;
  glyph.rgb[1][0] = glyph.rgb[1][1] = glyph.rgb[1][2] = 0x77;
  ASSERT_EQ(CreateImage(&glyph, 32, 16, 1), 1);
  EXPECT_EQ(glyph.rgb[0][2], 3);
  // The OR is 0 only if all three channels are 0, so one check covers the whole entry.
  EXPECT_EQ(glyph.rgb[1][0] | glyph.rgb[1][1] | glyph.rgb[1][2], 0);
  EXPECT_EQ(glyph.bitmapInfo->bmiColors[0].rgbRed, 1);
  EXPECT_EQ(glyph.bitmapInfo->bmiColors[0].rgbBlue, 3);
  EXPECT_EQ(glyph.bitmapInfo->bmiColors[1].rgbRed | glyph.bitmapInfo->bmiColors[1].rgbBlue, 0);
  FreeImage(&glyph);

  // With hasPalette the colours are kept at every depth, also over a new image.
  DibImage picture{};
  // The channels follow different formulas, so a swapped channel or shifted entry shows: entry 1
  // has green 254 and entry 2 has blue 6. Blue wraps above entry 85, as 86 * 3 = 258 is stored as
  // 2.
  for (int i = 0; i < 256; ++i) {
    picture.rgb[i][0] = static_cast<std::uint8_t>(i);
    picture.rgb[i][1] = static_cast<std::uint8_t>(255 - i);
    picture.rgb[i][2] = static_cast<std::uint8_t>(i * 3);
  }
  std::uint8_t own[256][3];
  // The comparison needs a copy outside the record, since CreateImage can write to picture.rgb
  // itself.
  std::memcpy(own, picture.rgb, sizeof own);
  picture.hasPalette = 1;
  // The same record is used again without FreeImage, so the colours must also outlast the release
  // of the previous image. At 24 bits the table and palette are still filled from them.
  for (const int bpp : {8, 1, 24}) {
    ASSERT_EQ(CreateImage(&picture, 20, 10, bpp), 1);
    EXPECT_EQ(std::memcmp(picture.rgb, own, sizeof own), 0) << bpp << " bits";
    EXPECT_EQ(picture.bitmapInfo->bmiColors[1].rgbGreen, 254) << bpp << " bits";
    EXPECT_EQ(picture.logPalette->palPalEntry[2].peBlue, 6) << bpp << " bits";
  }
  // Without it, a new image above one bit takes the default colours again.
  picture.hasPalette = 0;
  ASSERT_EQ(CreateImage(&picture, 20, 10, 8), 1);
  EXPECT_EQ(std::memcmp(picture.rgb, DefaultPalette, sizeof picture.rgb), 0);
  FreeImage(&picture);
}

TEST(DibImage, RecreatingAndFreeingReleaseEverything) {
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  // Bytes are tracked beside blocks because replacing an image leaves the block count at three;
  // only the byte total tells whether the old or the new pixels are held.
  const std::size_t bytes = PlatformLiveMemoryBytes();
  const std::size_t palettes = PlatformLivePalettes();
  const std::size_t headerAndPalette = DIB_HEADER_BLOCK_SIZE + DIB_PALETTE_BLOCK_SIZE;
  DibImage image{};
  ASSERT_EQ(CreateImage(&image, 64, 32, 8), 1);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks + 3);
  EXPECT_EQ(PlatformLivePalettes(), palettes + 1);
  // CreateImage on a record that holds an image releases that image first, so callers need no
  // FreeImage in between. A record must therefore be zeroed before its first use, or old values
  // would pass for an image.
  ASSERT_EQ(CreateImage(&image, 640, 480, 24), 1);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks + 3);
  EXPECT_EQ(PlatformLivePalettes(), palettes + 1);
  // The old blocks are gone by their bytes: a freed block's handle says nothing,
  // as the allocator may give its address to the next block (the header here).
  EXPECT_EQ(PlatformLiveMemoryBytes(), bytes + 1920 * 480 + headerAndPalette)
      << "the old pixel block is released";
  EXPECT_EQ(image.size, 1920 * 480);

  FreeImage(&image);
  // A width of 0 marks a record without an image. Height still reads 480 after the release, so it
  // can't be used for that question.
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.hBits, nullptr);
  EXPECT_EQ(image.hInfo, nullptr);
  EXPECT_EQ(image.hLogPalette, nullptr);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
  EXPECT_EQ(PlatformLivePalettes(), palettes);
  EXPECT_EQ(image.height, 480) << "the other size fields are kept";
  FreeImage(&image);  // a second time changes nothing
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
  DibImage never{};
  FreeImage(&never);
  EXPECT_EQ(never.width, 0);
}

TEST(DibImage, AllocationFailuresAreShownAndLeaveNothingBehind) {
  struct Case {
    long failing;  // which allocation of CreateImage fails
    const char* text;
    int result;
    std::size_t blocksLeft;
  };
  // The allocations come in the order pixels, header, palette. If either of the first two fails,
  // CreateImage returns 0 and keeps no block. If the third fails it returns 1 and keeps two
  // blocks, pixels and header, and no HPALETTE is made.
  const Case cases[] = {
      {1, "메모리가 부족합니다.", 0, 0},
      {2, "헤더 메모리가 부족합니다.", 0, 0},
      {3, "팔레트 메모리가 부족합니다.", 1, 2},  // the image is still usable
  };
  // Takes any boxes left from before, so the count of exactly one box in each round belongs to
  // that round's failure.
  TakeMessageBoxes();
  for (const Case& c : cases) {
    const std::size_t blocks = PlatformLiveMemoryBlocks();
    const std::size_t palettes = PlatformLivePalettes();
    DibImage image{};
    PlatformFailAllocation(c.failing);
    EXPECT_EQ(CreateImage(&image, 32, 16, 8), c.result) << c.text;
    // Zero switches the planned failure off before the checks and the next round allocate again.
    PlatformFailAllocation(0);
    const auto boxes = TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].text, Cp949(c.text));
    EXPECT_EQ(boxes[0].caption, Cp949("알림"));
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks + c.blocksLeft) << c.text;
    EXPECT_EQ(PlatformLivePalettes(), palettes) << c.text;
    // Width must agree with the result: above 0 for the image that lacks only its palette, 0 after
    // a real failure.
    EXPECT_EQ(image.width > 0, c.result == 1) << c.text;
    FreeImage(&image);
    EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks) << c.text;
  }

  // The texts reach the platform as CP949 bytes.
  DibImage image{};
  PlatformFailAllocation(1);
  EXPECT_EQ(CreateImage(&image, 8, 8, 8), 0);
  const auto boxes = TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Literal bytes check the encoding without Cp949, the helper that built the expected texts
  // above.
  EXPECT_EQ(boxes[0].caption, "\xBE\xCB\xB8\xB2");
  EXPECT_EQ(boxes[0].text,
            "\xB8\xDE\xB8\xF0\xB8\xAE\xB0\xA1\x20\xBA\xCE\xC1\xB7\xC7\xD5\xB4\xCF\xB4\xD9\x2E");
}

TEST(DibImage, ImpossibleSizesFailAsOutOfMemory) {
  struct Case {
    int width, height, bpp;
  };
  // The zero and negative sizes have no picture at all, while others overflow the byte count:
  // INT_MAX pixels at 8 bits round up to 2147483648, one more than an int holds. The last case
  // needs 1 << 30 bytes, which is below that limit, and must fail in the same way.
  const Case cases[] = {
      {0, 10, 8},
      {10, 0, 8},
      {-5, 10, 8},
      {10, -5, 24},
      {0, 0, 1},
      {INT_MIN, 1, 8},
      {100000, 100000, 24},
      {INT_MAX, 1, 8},
      {INT_MAX, 1, 24},
      {1, INT_MAX, 8},
      {INT_MAX, INT_MAX, 24},
      {1 << 20, 1 << 10, 8},
  };
  TakeMessageBoxes();
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  for (const Case& c : cases) {
    DibImage image{};
    EXPECT_EQ(CreateImage(&image, c.width, c.height, c.bpp), 0)
        << c.width << "x" << c.height << "x" << c.bpp;
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
    const auto boxes = TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Cp949("메모리가 부족합니다."));
    // rfind with position 0 can match only at the start, so this tests the prefix of the error
    // text.
    EXPECT_EQ(std::string(HanLastError()).rfind("CreateImage: ", 0), 0u) << HanLastError();
    FreeImage(&image);
  }
  DibImage image{};
  EXPECT_EQ(CreateImage(&image, 10, -5, 24), 0);
  // The message box is the same for every bad size; the last error tells an impossible size from
  // one that is too large.
  EXPECT_STREQ(HanLastError(), "CreateImage: no image has the size 10 x -5 at 24 bits");
  EXPECT_EQ(CreateImage(&image, INT_MAX, 1, 24), 0);
  EXPECT_STREQ(HanLastError(), ("CreateImage: " + std::to_string(INT_MAX) +
                                " x 1 at 24 bits is too large (at most 2147483647 bytes of pixels)")
                                   .c_str());
  TakeMessageBoxes();
}

// Called again, the palette is rebuilt from the colour table as it is now and
// replaces the old one; on a record that holds no image (never made, or freed,
// whose addresses are stale) there is no colour table to read and nothing happens.
TEST(DibImage, CreateImagePaletteRebuildsOrRefusesARecordWithoutImage) {
  TakeMessageBoxes();
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  const std::size_t palettes = PlatformLivePalettes();
  DibImage image{};
  ASSERT_EQ(CreateImage(&image, 16, 16, 8), 1);
  // RGBQUAD lists blue, green, red, so 0x11 is blue and 0x33 red. Only the colour table is
  // changed, not image.rgb, which shows that the palette is built from the table.
  image.bitmapInfo->bmiColors[7] = RGBQUAD{0x11, 0x22, 0x33, 0};
  ASSERT_EQ(CreateImagePalette(&image), 1);
  EXPECT_EQ(image.logPalette->palPalEntry[7].peRed, 0x33);
  EXPECT_EQ(image.logPalette->palPalEntry[7].peBlue, 0x11);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks + 3);
  EXPECT_EQ(PlatformLivePalettes(), palettes + 1);

  FreeImage(&image);
  DibImage never{};
  for (DibImage* empty : {&image, &never}) {
    EXPECT_EQ(CreateImagePalette(empty), 0);
    EXPECT_EQ(empty->hLogPalette, nullptr);
    EXPECT_EQ(empty->hPalette, nullptr);
  }
  EXPECT_EQ(CreateImagePalette(nullptr), 0);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
  EXPECT_EQ(PlatformLivePalettes(), palettes);
  // Refusing a record without an image is silent, unlike a failed allocation, which shows a box.
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST(DibImage, ManyCyclesLeaveNoBlockOrPaletteBehind) {
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  const std::size_t palettes = PlatformLivePalettes();
  DibImage image{};
  for (int i = 0; i < 10000; ++i) {
    // Depth repeats every 3 rounds and freeing every 2, so within 6 rounds each depth is released
    // both by FreeImage and by the next CreateImage. Widths run from 8 to 71 and heights from 1 to
    // 16.
    const int bpp = i % 3 == 0 ? 1 : i % 3 == 1 ? 8 : 24;
    ASSERT_EQ(CreateImage(&image, 8 + i % 64, 1 + i % 16, bpp), 1);
    if (i % 2 == 0) FreeImage(&image);  // the others are released by the next CreateImage
  }
  // The last round, 9999, is odd and leaves its image in the record, so it must be released before
  // the counts are compared.
  FreeImage(&image);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
  EXPECT_EQ(PlatformLivePalettes(), palettes);
}

}  // namespace
