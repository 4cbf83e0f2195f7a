// The demonstration window end to end on the headless backend: the real THanWin
// from its form resource, with the real data files (or synthetic ones where a
// failure needs them). What a tick or the start-up should have drawn is built
// beside it on a probe control from the same library calls at the places and in
// the colours the window must use, and compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Sample.h"
#include "app/app_texts.h"
#include "hangul/faces.h"
#include "hangul/hangul.h"
#include "hangul/hangul_internal.h"
#include "image/image.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "platform/gdi_bitmap.h"
#include "platform/testing_internal.h"
#include "platform/win32.h"
#include "tests/support/test_support.h"
#include "text/text.h"

namespace {

const char* const kDataFiles[] = {"Han.Fnt",  "Eng.Fnt",     "Code.Dat", "Test.Txt",
                                  "Test.Pcx", "Galmuri.Fnt", "Gulim.Fnt"};

// A control's bitmap as pixels, row after row; empty without a bitmap.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;
  std::uint32_t At(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
  // Rows [first, first + count) as one vector.
  std::vector<std::uint32_t> Rows(int first, int count) const {
    const auto begin = data.begin() + static_cast<std::ptrdiff_t>(first) * width;
    return std::vector<std::uint32_t>(begin, begin + static_cast<std::ptrdiff_t>(count) * width);
  }
};

Pixels BitmapOf(TImage* image) {
  Pixels pixels;
  const TBitmap* bitmap = image->Picture->Bitmap;
  if (bitmap == nullptr) return pixels;
  pixels.width = bitmap->Width;
  pixels.height = bitmap->Height;
  for (int y = 0; y < bitmap->Height; ++y) {
    const std::uint32_t* row = bitmap->ScanLine(y);
    pixels.data.insert(pixels.data.end(), row, row + bitmap->Width);
  }
  return pixels;
}

// The lines of a text file as the display shows them: without their line breaks.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

class Demo : public testing::Test {
 protected:
  void SetUp() override {
    PlatformUseHeadless(true);
    Application->Initialize();
    TakeMessageBoxes();
    blocksBefore_ = PlatformLiveMemoryBlocks();
  }

  void TearDown() override {
    if (HanWin != nullptr) {
      if (HanWin->Showing()) HeadlessClose(HanWin);
      delete HanWin;
      HanWin = nullptr;
    }
    // What one run keeps until the process ends; the next test starts afresh.
    if (TextFile != nullptr) std::fclose(TextFile);
    TextFile = nullptr;
    for (DibImage& image : BackgroundImages) {
      FreeImage(&image);
      image = DibImage{};
    }
    CloseHan();
    TakeMessageBoxes();
  }

  void CopyDataExcept(const std::string& missing) {
    for (const char* name : kDataFiles)
      if (name != missing) CopyFromRunDir(name);
  }

  // The program's start: the window from its resource, shown.
  void Start(int clientWidth = 0) {
    Application->CreateForm(HanWin);
    if (clientWidth > 0) HanWin->ClientWidth = clientWidth;
    HeadlessShow(HanWin);
  }

  // A probe control of the window's control size, holding BackBuffer as the
  // start-up puts it on, and the banner where it must stand when `banner`.
  Pixels StartUpPicture(bool banner) {
    TImage probe(nullptr);
    probe.Width = HanWin->HanImage->Width;
    probe.Height = HanWin->HanImage->Height;
    StretchImageRect(&probe, 0, 0, probe.Width, probe.Height, &BackBuffer, 0, 0, BackBuffer.width,
                     BackBuffer.height);
    if (banner) {
      SetHanConvert(1);
      DrawHanStringXY(&probe, 96, 201, BannerText);
      SetHanConvert(0);
    }
    return BitmapOf(&probe);
  }

  // One tick, and what it must have done: everything up 16 rows, band `band` of
  // BackBuffer in the bottom row with `line` over it at x 8 in colour `color`.
  void ExpectTick(const std::string& line, int band, int color) {
    ASSERT_EQ(ScrollRow, band);
    ASSERT_EQ(ColorCycle, color);
    const Pixels before = BitmapOf(HanWin->HanImage);
    ASSERT_EQ(HeadlessTick(), 1);
    const Pixels after = BitmapOf(HanWin->HanImage);
    const int height = after.height;
    ASSERT_EQ(after.Rows(0, height - 16), before.Rows(16, height - 16)) << "scroll, band " << band;

    TImage probe(nullptr);
    probe.Width = after.width;
    probe.Height = 16;
    if (BackBuffer.rows > 0)
      PutImageRect(&probe, 0, 0, &BackBuffer, 0, band * 16, BackBuffer.width, 16);
    SetHanColor(color);
    DrawHanString(&probe, 1, 0, line.c_str());
    ASSERT_EQ(after.Rows(height - 16, 16), BitmapOf(&probe).data)
        << "bottom row: band " << band << ", colour " << color << ", line \"" << line << "\"";
  }

  std::size_t blocksBefore_ = 0;
  ScopedTempDir folder_;
};

TEST_F(Demo, TheFormResourceGivesTheWindowItsDesign) {
  Application->CreateForm(HanWin);
  EXPECT_EQ(Application->MainForm, HanWin);
  EXPECT_EQ(HanWin->Name, "HanWin");
  EXPECT_EQ(HanWin->Left, 56);
  EXPECT_EQ(HanWin->Top, 115);
  EXPECT_EQ(HanWin->BorderIcons, (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(HanWin->BorderStyle, bsSingle);
  EXPECT_EQ(HanWin->Caption, Cp949("한글 테스트"));
  EXPECT_EQ(HanWin->ClientWidth, 613);
  EXPECT_EQ(HanWin->ClientHeight, 422);
  EXPECT_EQ(HanWin->Font->Charset, HANGEUL_CHARSET);
  EXPECT_EQ(HanWin->Font->Color, clBlack);
  EXPECT_EQ(HanWin->Font->Height, -16);
  EXPECT_EQ(HanWin->Font->Name, Cp949("굴림체"));
  EXPECT_TRUE(HanWin->Font->Style.Empty());
  EXPECT_TRUE(HanWin->KeyPreview);
  EXPECT_EQ(HanWin->PixelsPerInch, 96);
  EXPECT_EQ(HanWin->TextHeight, 16);
  EXPECT_TRUE(HanWin->OnShow && HanWin->OnResize && HanWin->OnKeyPress && HanWin->OnClose);
  ASSERT_NE(HanWin->HanImage, nullptr);
  EXPECT_EQ(HanWin->HanImage->Left, 0);
  EXPECT_EQ(HanWin->HanImage->Top, 0);
  EXPECT_EQ(HanWin->HanImage->Width, 613);
  EXPECT_EQ(HanWin->HanImage->Height, 421);
  EXPECT_EQ(static_cast<TPicture*>(HanWin->HanImage->Picture)->Graphic, nullptr)
      << "no picture at start";
  ASSERT_NE(HanWin->ScrollTime, nullptr);
  EXPECT_FALSE(HanWin->ScrollTime->Enabled);
  EXPECT_EQ(HanWin->ScrollTime->Interval, 1u);
  EXPECT_TRUE(HanWin->ScrollTime->OnTimer);
  EXPECT_EQ(HanWin->ComponentCount(), 2) << "two components and nothing else";
}

// Slot 0 keeps Han.Fnt; each other carried face is loaded into the next slot.
TEST_F(Demo, StartUpPutsTheCarriedFacesInTheNextSlots) {
  CopyDataExcept("");
  Start();
  EXPECT_TRUE(TakeMessageBoxes().empty());
  ASSERT_EQ(std::string(HanFaceAt(1)->hanFile), "Galmuri.Fnt");
  ASSERT_EQ(std::string(HanFaceAt(2)->hanFile), "Gulim.Fnt");
  constexpr std::size_t kHangulBlocks = 22016;
  for (const int slot : {1, 2}) {
    SCOPED_TRACE(HanFaceAt(slot)->name);
    ASSERT_EQ(LoadHanFont(HanFaceAt(slot)->hanFile, 9), 1);  // a slot no face takes
    EXPECT_EQ(std::memcmp(FontBank[9].bytes, FontBank[slot].bytes, kHangulBlocks), 0);
    EXPECT_NE(std::memcmp(FontBank[0].bytes, FontBank[slot].bytes, kHangulBlocks), 0);
  }
}

TEST_F(Demo, StartUpPutsTheBannerOverThePictureScaledToTheControl) {
  CopyDataExcept("");
  Start();
  EXPECT_TRUE(TakeMessageBoxes().empty());
  TImage* image = HanWin->HanImage;
  EXPECT_EQ(image->Width, 608);
  EXPECT_EQ(image->Height, 416);
  EXPECT_EQ(image->Left, 2);
  EXPECT_EQ(image->Top, 3);
  EXPECT_EQ(BackgroundImages[0].width, 640);
  EXPECT_EQ(BackBuffer.bpp, 8);
  EXPECT_EQ(BackBuffer.width, 608);
  EXPECT_EQ(BackBuffer.height, 416);
  EXPECT_EQ(BackBuffer.rows, 26);
  EXPECT_EQ(ConvertMode, 0);
  EXPECT_EQ(GlyphRop, SRCAND);
  for (const DibImage* canvas : {&ConvGlyphCanvas, &PlainGlyphCanvas}) {
    const RGBQUAD background = canvas->bitmapInfo->bmiColors[0];
    const RGBQUAD ink = canvas->bitmapInfo->bmiColors[1];
    EXPECT_EQ(ink.rgbRed | ink.rgbGreen | ink.rgbBlue, 0) << "black ink";
    EXPECT_EQ(background.rgbRed & background.rgbGreen & background.rgbBlue, 255) << "on white";
  }
  EXPECT_NE(TextFile, nullptr);
  EXPECT_FALSE(HanWin->ScrollTime->Enabled);

  // One line at x 96, y 201 over the picture, nothing else changed.
  const Pixels shown = BitmapOf(image);
  ASSERT_EQ(shown.width, 608);
  ASSERT_EQ(shown.height, 416);
  EXPECT_EQ(shown.data, StartUpPicture(true).data);
  EXPECT_NE(shown.data, StartUpPicture(false).data) << "the banner is seen";

  // The window: the face colour around the control, the control's bitmap at (2, 3).
  const THeadlessPicture window = HeadlessWindowPixels(HanWin);
  ASSERT_EQ(window.width, 613);
  ASSERT_EQ(window.height, 422);
  for (int y = 0; y < 422; ++y) {
    for (int x = 0; x < 613; ++x) {
      const bool inside = x >= 2 && x < 610 && y >= 3 && y < 419;
      const std::uint32_t expected = inside ? shown.At(x - 2, y - 3) : 0xF0F0F0u;
      ASSERT_EQ(window.pixels[static_cast<std::size_t>(y) * 613 + x], expected) << x << "," << y;
    }
  }
}

TEST_F(Demo, ResizingFitsTheControlToWholeTextCellsCentred) {
  CopyDataExcept("");
  Start();
  struct Case {
    int clientWidth, clientHeight;
    int width, height, left, top;
  };
  const Case cases[] = {
      {613, 422, 608, 416, 2, 3}, {100, 40, 96, 32, 2, 4}, {8, 16, 8, 16, 0, 0},
      {7, 15, 0, 0, 3, 7},        {0, 0, 0, 0, 0, 0},      {615, 431, 608, 416, 3, 7},
  };
  for (const Case& c : cases) {
    HeadlessResize(HanWin, c.clientWidth, c.clientHeight);
    const TImage* image = HanWin->HanImage;
    EXPECT_EQ(image->Width, c.width) << c.clientWidth << "x" << c.clientHeight;
    EXPECT_EQ(image->Height, c.height) << c.clientWidth << "x" << c.clientHeight;
    EXPECT_EQ(image->Left, c.left) << c.clientWidth << "x" << c.clientHeight;
    EXPECT_EQ(image->Top, c.top) << c.clientWidth << "x" << c.clientHeight;
  }
  // The bitmap and the back buffer keep the size they were made at.
  const Pixels bitmap = BitmapOf(HanWin->HanImage);
  EXPECT_EQ(bitmap.width, 608);
  EXPECT_EQ(bitmap.height, 416);
  EXPECT_EQ(BackBuffer.width, 608);
}

TEST_F(Demo, EnterStartsAndStopsTheDisplayAndGoesNoFurther) {
  CopyDataExcept("");
  Start();
  TTimer* timer = HanWin->ScrollTime;
  const char others[] = {'a', ' ', '\n', '\t', '\b', '\x1B', '\x0E', '\x80', '\xFF'};
  for (const char key : others) EXPECT_EQ(HeadlessKeyPress(HanWin, key), key) << int(key);
  EXPECT_FALSE(timer->Enabled);
  EXPECT_EQ(HeadlessTick(), 0);

  EXPECT_EQ(HeadlessKeyPress(HanWin, '\r'), '\0');
  EXPECT_TRUE(timer->Enabled);
  for (const char key : others) EXPECT_EQ(HeadlessKeyPress(HanWin, key), key) << int(key);
  EXPECT_TRUE(timer->Enabled) << "other keys never change the timer";
  EXPECT_EQ(HeadlessTick(), 1);

  EXPECT_EQ(HeadlessKeyPress(HanWin, '\r'), '\0');
  EXPECT_FALSE(timer->Enabled);
  const Pixels still = BitmapOf(HanWin->HanImage);
  EXPECT_EQ(HeadlessTick(), 0);
  EXPECT_EQ(BitmapOf(HanWin->HanImage).data, still.data) << "a stopped display stands still";
  EXPECT_EQ(timer->Interval, 1u);
}

TEST_F(Demo, EachTickScrollsOneRowAndBringsTheNextLineInTheNextColour) {
  CopyDataExcept("");
  const std::vector<std::string> lines = LinesOf(ReadFile("Test.Txt"));
  ASSERT_GT(lines.size(), 10u);
  Start();
  HeadlessKeyPress(HanWin, '\r');
  // Past the wrap of the bands (26), of the file (rewound each pass) and of the
  // colours (256).
  const int ticks = 260;
  for (int k = 0; k < ticks; ++k) {
    ExpectTick(lines[k % lines.size()], k % 26, k % 256);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(ScrollRow, ticks % 26);
  EXPECT_EQ(ColorCycle, ticks % 256);

  // The window shows what the last tick drew.
  const Pixels shown = BitmapOf(HanWin->HanImage);
  const THeadlessPicture window = HeadlessWindowPixels(HanWin);
  for (int y = 0; y < 416; ++y)
    for (int x = 0; x < 608; ++x)
      ASSERT_EQ(window.pixels[static_cast<std::size_t>(y + 3) * 613 + x + 2], shown.At(x, y));

  // Stopping and starting again resets nothing.
  HeadlessKeyPress(HanWin, '\r');
  EXPECT_EQ(HeadlessTick(), 0);
  HeadlessKeyPress(HanWin, '\r');
  ExpectTick(lines[ticks % lines.size()], ticks % 26, ticks % 256);
}

TEST_F(Demo, ClosingFreesEveryBlockAndNoTickFollows) {
  CopyDataExcept("");
  Start();
  HeadlessKeyPress(HanWin, '\r');
  for (int i = 0; i < 3; ++i) HeadlessTick();
  EXPECT_GT(PlatformLiveMemoryBlocks(), blocksBefore_);
  HeadlessClose(HanWin);
  EXPECT_FALSE(HanWin->Showing());
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksBefore_);
  for (const DibImage& image : BackgroundImages) EXPECT_EQ(image.width, 0);
  EXPECT_EQ(PlainGlyphCanvas.width, 0);
  EXPECT_EQ(ConvGlyphCanvas.width, 0);
  EXPECT_TRUE(Application->Terminated());
  // The timer was running: it is stopped, and nothing wakes it again.
  EXPECT_FALSE(HanWin->ScrollTime->Enabled);
  EXPECT_EQ(HeadlessTick(), 0);
  EXPECT_EQ(HeadlessKeyPress(HanWin, '\r'), '\r') << "a closed window takes no keys";
  EXPECT_EQ(HeadlessTick(), 0);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(Demo, WithoutTheHangulFontTwoMessagesComeAndThePictureStillShows) {
  CopyDataExcept("Han.Fnt");
  Start();
  const auto boxes = TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, Cp949("글꼴 파일이 없거나 규격이 맞지 않습니다."));
  EXPECT_EQ(boxes[0].caption, Cp949("오류"));
  EXPECT_EQ(boxes[1].text, Cp949("글꼴 파일을 열 수 없습니다."));
  EXPECT_EQ(boxes[1].caption, Cp949("알림"));
  for (const auto& box : boxes) {
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
  }
  EXPECT_EQ(PlainGlyphCanvas.width, 0) << "no canvases were made";
  EXPECT_EQ(BitmapOf(HanWin->HanImage).data, StartUpPicture(false).data)
      << "the picture without a banner";
  EXPECT_NE(TextFile, nullptr);

  // Ticks scroll and roll the picture; no text is drawn without canvases.
  HeadlessKeyPress(HanWin, '\r');
  for (int k = 0; k < 30; ++k) {
    ExpectTick("", k % 26, k % 256);
    if (HasFatalFailure()) return;
  }
  HeadlessClose(HanWin);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksBefore_);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

// Missing, or in its place a FIFO (not waited on) or a folder: no file to read.
TEST_F(Demo, WithoutTheTextFileStartUpIsSilentAndTicksDrawTheBandAlone) {
  const HangGuard guard(60);
  for (const char* instead : {"nothing", "a FIFO", "a folder"}) {
    SCOPED_TRACE(instead);
    Application->Initialize();  // runnable again after the last case closed its window
    CopyDataExcept("Test.Txt");
    if (std::string(instead) == "a FIFO") MakeFifo("Test.Txt");
    if (std::string(instead) == "a folder") std::filesystem::create_directory("Test.Txt");
    Start();
    EXPECT_TRUE(TakeMessageBoxes().empty());
    EXPECT_EQ(TextFile, nullptr);
    EXPECT_EQ(BitmapOf(HanWin->HanImage).data, StartUpPicture(true).data);
    HeadlessKeyPress(HanWin, '\r');
    for (int k = 0; k < 30; ++k) {
      ExpectTick("", k % 26, k % 256);
      if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(TakeMessageBoxes().empty());
    TearDown();
    std::filesystem::remove_all("Test.Txt");
  }
}

TEST_F(Demo, WithoutThePictureAWhiteBackBufferCarriesTheBannerAndTheLines) {
  CopyDataExcept("Test.Pcx");
  const std::vector<std::string> lines = LinesOf(ReadFile("Test.Txt"));
  Start();
  EXPECT_TRUE(TakeMessageBoxes().empty()) << "a picture that does not open gives no message";
  EXPECT_EQ(BackgroundImages[0].width, 0);
  ASSERT_EQ(BackBuffer.width, 608);
  EXPECT_EQ(BackBuffer.height, 416);
  EXPECT_EQ(BackBuffer.bpp, 8);
  EXPECT_EQ(BackBuffer.rows, 26);
  for (int i = 0; i < BackBuffer.size; ++i) ASSERT_EQ(BackBuffer.pixels[i], 255) << i;
  const RGBQUAD white = BackBuffer.bitmapInfo->bmiColors[255];
  EXPECT_EQ(white.rgbRed & white.rgbGreen & white.rgbBlue, 255);
  EXPECT_NE(TextFile, nullptr);

  const Pixels shown = BitmapOf(HanWin->HanImage);
  EXPECT_EQ(shown.data, StartUpPicture(true).data);
  EXPECT_EQ(shown.At(0, 0), 0xFFFFFFu);
  EXPECT_NE(shown.data, StartUpPicture(false).data) << "the banner shows on white";

  HeadlessKeyPress(HanWin, '\r');
  for (int k = 0; k < 3; ++k) {
    ExpectTick(lines[k], k, k);
    if (HasFatalFailure()) return;
  }
  const Pixels after = BitmapOf(HanWin->HanImage);
  EXPECT_NE(after.Rows(400, 16), std::vector<std::uint32_t>(608 * 16, 0xFFFFFFu))
      << "a line shows on the white band";
  HeadlessClose(HanWin);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksBefore_);
}

// How the lines of a file reach the screen, tick after tick: only a line feed is
// dropped, a carriage return before it goes with it, and the file starts again
// at its end. The window is made wide enough to show 255 characters whole.
TEST_F(Demo, LinesLoseTheirLineBreakAndNothingElse) {
  const std::string a254(254, 'a');
  const std::string b300(300, 'b');
  // Johab syllables of two bytes; a read of 255 bytes would end on a lead byte.
  auto syllables = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i % 2 == 0 ? "\x88\x61" : "\xB4\xE5";  // 가, another
    return text;
  };
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> ticks;
  };
  const std::vector<Case> cases = {
      {"last line without a line break", "AB\nCD", {"AB", "CD", "AB", "CD"}},
      {"CR LF pairs", "AB\r\nCD\r\n", {"AB", "CD", "AB"}},
      {"empty lines", "\nX\n\n", {"", "X", "", ""}},
      {"a line in pieces of 255",
       b300 + "\nEND\n",
       {std::string(255, 'b'), std::string(45, 'b'), "END", std::string(255, 'b')}},
      {"a CR LF split by the buffer's end", a254 + "\r\nNEXT\n", {a254, "NEXT", a254}},
      {"200 syllables: 127, then 73, no character split",
       syllables(200) + "\nEND\n",
       {syllables(127), syllables(200).substr(254), "END", syllables(127)}},
      {"a piece of 255 bytes ending in a trail byte",
       "A" + syllables(127) + "\n",
       {"A" + syllables(127), "", "A" + syllables(127)}},
      {"the same after a zero byte",
       std::string("X\0", 2) + std::string(252, 'a') + "\r\nNEXT\n",
       {"X", "NEXT", "X"}},
      {"a line that starts with a zero byte", std::string("\0AB\nCD\n", 7), {"", "CD", ""}},
      {"an empty file", "", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Application->Initialize();  // runnable again after the last case closed its window
    CopyDataExcept("Test.Txt");
    WriteFile("Test.Txt", c.file);
    Start(2100);
    ASSERT_EQ(HanWin->HanImage->Width, 2096);
    HeadlessKeyPress(HanWin, '\r');
    for (std::size_t k = 0; k < c.ticks.size(); ++k) {
      ExpectTick(c.ticks[k], static_cast<int>(k), static_cast<int>(k));
      if (HasFatalFailure()) return;
    }
    TearDown();
  }
}

TEST_F(Demo, AFileThatCannotBeReadGivesTicksWithTheBandAlone) {
  CopyDataExcept("");
  Start();
  // A stream open for writing only: every read of it fails, also after a rewind.
  ASSERT_NE(TextFile, nullptr);
  std::fclose(TextFile);
  TextFile = std::fopen("Test.Txt", "ab");
  ASSERT_NE(TextFile, nullptr);
  HeadlessKeyPress(HanWin, '\r');
  for (int k = 0; k < 3; ++k) {
    ExpectTick("", k, k);
    if (HasFatalFailure()) return;
  }
}

TEST_F(Demo, ABackBufferWithoutAWholeBandGivesTicksThatReadNothingOutsideIt) {
  CopyDataExcept("");
  // A control under 16 rows when the window is shown, as when the show comes
  // before the first size report: the handlers are called as the platform would.
  Application->CreateForm(HanWin);
  HanWin->HanImage->Width = 64;
  HanWin->HanImage->Height = 10;
  HanWin->FormShow(HanWin);
  ASSERT_EQ(BackBuffer.width, 64);
  ASSERT_EQ(BackBuffer.rows, 0);
  const Pixels before = BitmapOf(HanWin->HanImage);
  for (int i = 0; i < 3; ++i) HanWin->ScrollTimeTimer(HanWin);
  EXPECT_EQ(ScrollRow, 0);
  EXPECT_EQ(ColorCycle, 3);
  EXPECT_EQ(BitmapOf(HanWin->HanImage).data, before.data) << "nothing to move, no band, no row";
  TCloseAction action = caHide;
  HanWin->FormClose(HanWin, action);
  EXPECT_EQ(action, caHide) << "the action is left as it was";
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocksBefore_);
}

// A control whose height is not a multiple of 16, as when the window is shown
// before its first size report: the band goes to the bottom 16 rows (405 of 421),
// the line to the last whole text row above them (y 400).
TEST_F(Demo, AControlOf421RowsGetsTheBandAt405AndTheLineAt400) {
  CopyDataExcept("Test.Txt");
  WriteFile("Test.Txt", "AB\n");
  Application->CreateForm(HanWin);
  ASSERT_EQ(HanWin->HanImage->Height, 421);
  HanWin->FormShow(HanWin);
  ASSERT_EQ(BackBuffer.rows, 26);
  const Pixels before = BitmapOf(HanWin->HanImage);
  ASSERT_EQ(before.height, 421);
  HanWin->ScrollTimeTimer(HanWin);

  TImage probe(nullptr);
  probe.Width = before.width;
  probe.Height = before.height;
  const HDC dc = probe.Canvas->Handle;
  for (int y = 0; y < 405; ++y)
    std::memcpy(BitmapDCRow(dc, y), &before.data[static_cast<std::size_t>(y + 16) * before.width],
                sizeof(std::uint32_t) * before.width);
  PutImageRect(&probe, 0, 405, &BackBuffer, 0, 0, BackBuffer.width, 16);
  SetHanColor(0);
  DrawHanStringXY(&probe, 8, 400, "AB");
  EXPECT_EQ(BitmapOf(HanWin->HanImage).data, BitmapOf(&probe).data);
  TCloseAction action = caHide;
  HanWin->FormClose(HanWin, action);
}

TEST(DemoTexts, TheBannerIs52BytesOfKsText) {
  EXPECT_EQ(std::strlen(BannerText), 52u);
  EXPECT_EQ(BannerText, Cp949("한글라이브러리 테스트 버젼입니다. 엔터키를 누르세요."));
  EXPECT_EQ(FontOpenFailedText, Cp949("글꼴 파일을 열 수 없습니다."));
  EXPECT_EQ(FontOpenCaption, Cp949("알림"));
}

// The start-up picture and the display after 1 and after 40 ticks, from the
// build's data files, against digests recorded from the program's own output:
// work on the drawing path must keep every pixel as it was. A change to the
// data files' makers (a new Han.Fnt) changes them too, and they are then
// recorded again, after checking that the old files still give the old ones.
// The glyph packs are there as installed, so the text's symbols and Hanja show.
TEST_F(Demo, StartUpAndTicksKeepTheirPixels) {
  CopyDataExcept("");
  CopyFromRunDir("KSX1001.Pack");
  Start();
  EXPECT_EQ(PixelDigest(HanWin->HanImage), 0x59a08bd086d4136eu)
      << std::hex << PixelDigest(HanWin->HanImage);
  HeadlessKeyPress(HanWin, '\r');
  ASSERT_EQ(HeadlessTick(), 1);
  EXPECT_EQ(PixelDigest(HanWin->HanImage), 0x6f1e5bab2f947d0eu)
      << std::hex << PixelDigest(HanWin->HanImage);
  for (int tick = 2; tick <= 40; ++tick) ASSERT_EQ(HeadlessTick(), 1);
  EXPECT_EQ(PixelDigest(HanWin->HanImage), 0x9a15058cbebb9ed0u)
      << std::hex << PixelDigest(HanWin->HanImage);
}

}  // namespace
