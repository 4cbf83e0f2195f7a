// The demonstration's start-up, a few ticks and the close, run once for every
// memory block the run asks for, with that one request refused. Every block comes
// from CreateImage, which asks for the pixels, the header and the palette in that
// order, so the k-th request of a run is known by its place: each run must show
// exactly the message for that block, end without a fault, and leave no block
// and no palette behind once the window is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Sample.h"
#include "hangul/hangul.h"
#include "image/image.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "platform/testing_internal.h"
#include "tests/support/test_support.h"

namespace {

const char* const kDataFiles[] = {"Han.Fnt", "Eng.Fnt", "Code.Dat", "Test.Txt", "Test.Pcx"};

struct Outcome {
  long allocations = 0;  // GlobalAlloc requests the run made
  std::vector<CapturedMessageBox> messages;
  std::size_t blocksLeft = 0;
  std::size_t palettesLeft = 0;
};

// Start-up, Enter, three ticks, Enter, close: the whole life of the window.
Outcome RunWindow(long failAt) {
  const std::size_t blocksBefore = PlatformLiveMemoryBlocks();
  const std::size_t palettesBefore = PlatformLivePalettes();
  TakeMessageBoxes();
  const long countBefore = PlatformAllocationCount();
  PlatformFailAllocation(failAt);

  Application->CreateForm(HanWin);
  HeadlessShow(HanWin);
  HeadlessKeyPress(HanWin, '\r');
  for (int tick = 0; tick < 3; ++tick) HeadlessTick();
  HeadlessKeyPress(HanWin, '\r');
  HeadlessClose(HanWin);

  Outcome outcome;
  PlatformFailAllocation(0);
  outcome.allocations = PlatformAllocationCount() - countBefore;
  outcome.messages = TakeMessageBoxes();
  outcome.blocksLeft = PlatformLiveMemoryBlocks() - blocksBefore;
  outcome.palettesLeft = PlatformLivePalettes() - palettesBefore;

  // What the process would keep until it ends; the next run starts afresh.
  delete HanWin;
  HanWin = nullptr;
  if (TextFile != nullptr) std::fclose(TextFile);
  TextFile = nullptr;
  for (DibImage& image : BackgroundImages) image = DibImage{};
  return outcome;
}

TEST(AllocationFailure, EveryRefusedBlockShowsItsMessageAndLeavesNothingBehind) {
  PlatformUseHeadless(true);
  Application->Initialize();
  ScopedTempDir folder;
  for (const char* name : kDataFiles) CopyFromRunDir(name);

  const Outcome normal = RunWindow(0);
  ASSERT_TRUE(normal.messages.empty());
  ASSERT_EQ(normal.blocksLeft, 0u);
  // Two glyph canvases, the picture and the back buffer, three blocks each.
  ASSERT_EQ(normal.allocations, 12);

  const std::string caption = Cp949("알림");
  const std::string texts[3] = {Cp949("메모리가 부족합니다."), Cp949("헤더 메모리가 부족합니다."),
                                Cp949("팔레트 메모리가 부족합니다.")};
  for (long k = 1; k <= normal.allocations; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " refused");
    const Outcome run = RunWindow(k);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].caption, caption);
    EXPECT_EQ(run.messages[0].text, texts[(k - 1) % 3]);
    EXPECT_EQ(run.blocksLeft, 0u);
    EXPECT_EQ(run.palettesLeft, 0u);
  }
}

}  // namespace
