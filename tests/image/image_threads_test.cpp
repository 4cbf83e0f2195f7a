// Images made, loaded, drawn and freed on several threads at once, each thread
// with records and contexts of its own, while the main thread reads the live
// counts: the platform's memory, palette and context bookkeeping must hold. The
// test command also runs this program under ThreadSanitizer (build-tsan/).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "image/image.h"
#include "platform/gdi_bitmap.h"
#include "platform/testing_internal.h"
#include "platform/win32.h"
#include "tests/support/test_support.h"
#include "tools/pcx/pcx_encoder.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 2000;

// What one thread saw go wrong; read by the main thread after the join.
struct Faults {
  int loads = 0;     // a picture that did not load as written
  int creates = 0;   // CreateImage or its palette failed
  int draws = 0;     // a draw that did not show the picture's pixel
  int refusals = 0;  // a broken picture that was not refused
};

// One round of one thread: the picture loaded, an image of each depth made,
// its palette selected into a context of the thread's own, the image drawn
// there, everything released; and a broken picture refused with its message.
void Round(const std::string& picture, const std::string& broken, HDC dc, int round,
           Faults& faults) {
  DibImage loaded{};
  if (LoadPcx(&loaded, picture.c_str()) != 1 || loaded.width != 24 || loaded.pixels[5] != 5)
    ++faults.loads;
  DibImage made{};
  const int bpp = round % 2 == 0 ? 8 : 24;
  if (CreateImage(&made, 16 + round % 7, 9, bpp) != 1 || CreateImagePalette(&made) != 1) {
    ++faults.creates;
  } else {
    made.pixels[0] = 200;
    SelectPalette(dc, made.hPalette, FALSE);
    RealizePalette(dc);
    StretchDIBits(dc, 0, 0, made.width, made.height, 0, 0, made.width, made.height, made.pixels,
                  made.bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
    const COLORREF expected = bpp == 8 ? RGB(made.rgb[200][0], made.rgb[200][1], made.rgb[200][2])
                                       : RGB(0, 0, 200);  // blue, the pixel's first byte
    if (GetPixel(dc, 0, 0) != expected) ++faults.draws;
  }
  FreeImage(&made);  // the palette outlives it while the context holds it
  FreeImage(&loaded);
  if (LoadPcx(&loaded, broken.c_str()) != 0) ++faults.refusals;
}

TEST(ImageThreads, FourThreadsMakeLoadDrawAndFreeImagesWithNothingLeft) {
  ScopedTempDir dir;
  TakeMessageBoxes();
  std::vector<std::uint8_t> indexes(24 * 16);
  for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<std::uint8_t>(i % 24);
  std::uint8_t rgb[256][3];
  for (int i = 0; i < 256; ++i) rgb[i][0] = rgb[i][1] = rgb[i][2] = static_cast<std::uint8_t>(i);
  const std::string picture = MakePcx8(24, 16, indexes.data(), rgb);
  WriteFile("picture.pcx", picture);
  // Cut short: a quarter of the image data before the palette section.
  WriteFile("broken.pcx", picture.substr(0, 128 + 100) + picture.substr(picture.size() - 769));
  const std::size_t blocksBefore = PlatformLiveMemoryBlocks();
  const std::size_t palettesBefore = PlatformLivePalettes();
  const long allocationsBefore = PlatformAllocationCount();

  std::vector<Faults> faults(kThreads);
  std::atomic<int> running{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      HDC dc = CreateBitmapDC(32, 16, RGB(1, 2, 3));
      for (int round = 0; round < kRounds; ++round)
        Round("picture.pcx", "broken.pcx", dc, round, faults[t]);
      DeleteBitmapDC(dc);  // and with it the last palette it held
      --running;
    });
  }
  // The hooks are read while the threads run, as a test that watches them would.
  std::size_t peakBlocks = 0;
  while (running > 0) peakBlocks = std::max(peakBlocks, PlatformLiveMemoryBlocks());
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t));
    EXPECT_EQ(faults[t].loads, 0);
    EXPECT_EQ(faults[t].creates, 0);
    EXPECT_EQ(faults[t].draws, 0);
    EXPECT_EQ(faults[t].refusals, 0);
  }
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksBefore) << "a memory block was left";
  EXPECT_EQ(PlatformLivePalettes(), palettesBefore) << "a palette was left";
  // Two images a thread at most, one of them with a new palette block before its
  // old one goes.
  EXPECT_LE(peakBlocks, blocksBefore + kThreads * 7u);
  // Each round makes three images of three blocks and one more palette block.
  EXPECT_EQ(PlatformAllocationCount() - allocationsBefore, long{kThreads} * kRounds * 10);
  const std::vector<CapturedMessageBox> boxes = TakeMessageBoxes();
  EXPECT_EQ(boxes.size(), std::size_t{kThreads} * kRounds) << "one message a broken picture";
  for (const CapturedMessageBox& box : boxes) ASSERT_EQ(box.text, Cp949("파일 인식 에러!"));
}

}  // namespace
