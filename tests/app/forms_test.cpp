// The form layer on the headless backend, with a small form of its own: reading a
// form resource, the order of the window's events, keys, painting after repaint
// requests, the timers as the message loop delivers them, closing, and the
// exception display.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/forms/forms_internal.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_timer.h"
#include "platform/gdi_bitmap.h"
#include "tests/support/test_support.h"

namespace {

// A probe form fills itself from a text resource and logs each event it receives, so tests can
// compare the order of events with a list of strings. Its ClassInfo table links the names used in
// the resource to the form's fields and handlers. The fixture builds a new probe on the headless
// backend for each test, which then drives it with the Headless calls and checks the log, the
// window's pixels or the message boxes. Application is shared by all the tests, so boxes are
// emptied before and after each one and a main form must be deleted by the test that made it.
class TProbeForm : public TForm {
 public:
  TProbeForm(TComponent* Owner, const char* resource) : TForm(Owner) {
    // Reading has to happen in this constructor body, after the member initializers have run. Done
    // any earlier, Picture and Clock would be set back to null after the reader had filled them.
    ReadFormResource(this, resource, ClassInfo);
  }

  // Stays null unless the resource contains an object of this name; the same goes for Clock.
  TImage* Picture = nullptr;
  TTimer* Clock = nullptr;

  std::vector<std::string> log;
  // Closing copies this into Action: caNone keeps the window open, caHide lets it close.
  TCloseAction closeAction = caHide;
  // When set, Ticked throws after it has logged, so the tick still shows in the log.
  bool failTick = false;

  void Shown(TObject*) { log.push_back("show"); }
  void Resized(TObject*) {
    log.push_back("resize " + std::to_string(ClientWidth) + "x" + std::to_string(ClientHeight));
  }
  void Typed(TObject*, char& Key) {
    log.push_back(std::string("key ") + Key);
    // Key is a reference, so clearing it tells the caller that the key was consumed.
    if (Key == 'x') Key = '\0';
  }
  void Closing(TObject*, TCloseAction& Action) {
    log.push_back("close");
    Action = closeAction;
  }
  void Ticked(TObject*) {
    log.push_back("tick");
    if (failTick) throw Exception("the tick failed");
  }

  static const TFormClassInfo ClassInfo;
};

// The strings are what a resource must write, so a renamed member needs its string and kResource
// kept in step. A name absent from this table is refused with a "no published field" or "no
// published method" error.
const TFormClassInfo TProbeForm::ClassInfo = {
    "TProbeForm",
    {PublishComponent<&TProbeForm::Picture>("Picture"),
     PublishComponent<&TProbeForm::Clock>("Clock")},
    {PublishMethod<&TProbeForm::Shown>("Shown"), PublishMethod<&TProbeForm::Resized>("Resized"),
     PublishMethod<&TProbeForm::Typed>("Typed"), PublishMethod<&TProbeForm::Closing>("Closing"),
     PublishMethod<&TProbeForm::Ticked>("Ticked")},
};

// Picture covers x 5..24 and y 6..15 of the 50x40 client area, which the pixel tests rely on.
// Clock starts disabled, so nothing ticks until a test enables it. Its OnTimer names a method of
// the form, not of the timer.
const char* const kResource =
    "object Probe: TProbeForm\n"
    "  Left = 10\n"
    "  Top = 20\n"
    "  BorderIcons = [biSystemMenu]\n"
    "  BorderStyle = bsDialog\n"
    "  Caption = '\xC7\xD1\xB1\xDB'\n"
    "  ClientHeight = 40\n"
    "  ClientWidth = 50\n"
    "  Font.Charset = HANGEUL_CHARSET\n"
    "  Font.Height = -16\n"
    "  Font.Name = 'Probe'\n"
    "  Font.Style = [fsBold]\n"
    "  KeyPreview = True\n"
    "  OnClose = Closing\n"
    "  OnKeyPress = Typed\n"
    "  OnResize = Resized\n"
    "  OnShow = Shown\n"
    "  object Picture: TImage\n"
    "    Left = 5\n"
    "    Top = 6\n"
    "    Width = 20\n"
    "    Height = 10\n"
    "  end\n"
    "  object Clock: TTimer\n"
    "    Enabled = False\n"
    "    Interval = 1\n"
    "    OnTimer = Ticked\n"
    "  end\n"
    "end\n";

// A probe form that CreateForm can make (owner only).
class TMainProbe : public TProbeForm {
 public:
  // The base constructor reads with TProbeForm's ClassInfo, so the class named in kResource still
  // matches although the object is a TMainProbe.
  explicit TMainProbe(TComponent* Owner) : TProbeForm(Owner, kResource) {}
};

class Forms : public testing::Test {
 protected:
  void SetUp() override {
    PlatformUseHeadless(true);
    Application->Initialize();
    // Taking the boxes also removes them, so a test counts only those it caused itself.
    TakeMessageBoxes();
    // Built directly and not through CreateForm, so it does not become Application's main form.
    form = new TProbeForm(Application, kResource);
  }
  void TearDown() override {
    delete form;
    TakeMessageBoxes();
  }

  // The window's pixel at (x, y).
  std::uint32_t Pixel(int x, int y) {
    // Pixels are stored row by row: (8, 8) in a window 60 wide is index 488. There is no bounds
    // check, and a closed form's picture has width 0, so the form must be showing.
    const THeadlessPicture picture = HeadlessWindowPixels(form);
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
  }

  TProbeForm* form = nullptr;
};

// The colour of the client area wherever no control paints over it.
constexpr std::uint32_t kFace = 0xF0F0F0;

TEST_F(Forms, TheResourceSetsPropertiesMakesComponentsAndBindsEvents) {
  EXPECT_EQ(form->Name, "Probe");
  EXPECT_EQ(form->Left, 10);
  EXPECT_EQ(form->Top, 20);
  EXPECT_EQ(form->ClientWidth, 50);
  EXPECT_EQ(form->ClientHeight, 40);
  EXPECT_EQ(form->Caption, "\xC7\xD1\xB1\xDB");
  EXPECT_EQ(form->BorderIcons, TBorderIcons{biSystemMenu});
  EXPECT_EQ(form->BorderStyle, bsDialog);
  EXPECT_EQ(form->Font->Charset, HANGEUL_CHARSET);
  EXPECT_EQ(form->Font->Height, -16);
  EXPECT_EQ(form->Font->Name, "Probe");
  EXPECT_TRUE(form->Font->Style.Contains(fsBold));
  EXPECT_TRUE(form->KeyPreview);
  ASSERT_NE(form->Picture, nullptr);
  EXPECT_EQ(form->Picture->Owner, form);
  EXPECT_EQ(form->Picture->Name, "Picture");
  EXPECT_EQ(form->Picture->Left, 5);
  EXPECT_EQ(form->Picture->Height, 10);
  // The resource gives no image data, so there is no graphic until something uses the Canvas.
  EXPECT_EQ(static_cast<TPicture*>(form->Picture->Picture)->Graphic, nullptr);
  ASSERT_NE(form->Clock, nullptr);
  EXPECT_FALSE(form->Clock->Enabled);
  EXPECT_EQ(form->Clock->Interval, 1u);
  EXPECT_TRUE(form->OnShow && form->OnResize && form->OnKeyPress && form->OnClose);
  EXPECT_TRUE(form->Clock->OnTimer);
}

TEST_F(Forms, BrokenResourcesRaiseReadErrorsThatNameTheLine) {
  const std::string head = "object Probe: TProbeForm\n";
  struct Case {
    std::string body;
    std::string message;
  };
  const Case cases[] = {
      {"  Colour = 1\nend", "line 2: Probe.Colour: TForm has no such property"},
      {"  ClientWidth = 'wide'\nend", "line 2: Probe.ClientWidth: an integer is expected"},
      {"  ClientWidth = -1\nend", "line 2: Probe.ClientWidth: the value -1 is outside 0..65536"},
      {"  BorderStyle = bsRound\nend", "line 2: Probe.BorderStyle: bsRound is not a known value"},
      {"  BorderIcons = [biClose]\nend",
       "line 2: Probe.BorderIcons: biClose is not a member of this set"},
      {"  OnShow = Vanished\nend",
       "line 2: Probe.OnShow: TProbeForm has no published method Vanished"},
      {"  OnShow = Typed\nend",
       "line 2: Probe.OnShow: Typed does not take the parameters of this event"},
      {"  object Picture: TButton\n  end\nend",
       "line 2: Picture: there is no component class TButton"},
      {"  object Clock: TImage\n  end\nend",
       "line 2: Clock: the field Clock of TProbeForm does not hold a TImage"},
      {"  object Other: TImage\n  end\nend",
       "line 2: Other: TProbeForm has no published field Other"},
      {"  object Clock: TTimer\n    Color = 1\n  end\nend",
       "line 3: Clock.Color: TTimer has no such property"},
      {"  object Clock: TTimer\n  end\n  object Clock: TTimer\n  end\nend",
       "line 4: Clock: the form has a component of this name already"},
      {"  Left = \nend", "line 3: end of the text inside object Probe"},
  };
  for (const Case& c : cases) {
    const std::string text = head + c.body;
    try {
      // The constructor itself must throw; the failure below is reached only if it returns.
      TProbeForm probe(nullptr, text.c_str());
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const EReadError& error) {
      EXPECT_EQ(error.Message, "Error reading the form resource of TProbeForm, " + c.message);
    }
  }
  try {
    TProbeForm probe(nullptr, "object Main: TOtherForm\nend");
    ADD_FAILURE() << "another form's resource was read";
  } catch (const EReadError& error) {
    EXPECT_NE(error.Message.find("line 1: the resource describes a TOtherForm, not a TProbeForm"),
              std::string::npos)
        << error.Message;
  }
}

TEST_F(Forms, ShowingReportsTheSizeBeforeTheShowAndPaintsTheFace) {
  HeadlessShow(form);
  // The size comes from the resource's ClientWidth and ClientHeight, and is reported although
  // nobody resized the window.
  EXPECT_EQ(form->log, (std::vector<std::string>{"resize 50x40", "show"}));
  EXPECT_TRUE(form->Showing());
  const THeadlessPicture picture = HeadlessWindowPixels(form);
  ASSERT_EQ(picture.width, 50);
  ASSERT_EQ(picture.height, 40);
  for (const std::uint32_t pixel : picture.pixels) ASSERT_EQ(pixel, kFace);
  HeadlessShow(form);
  EXPECT_EQ(form->log.size(), 2u) << "a shown window is not shown again";

  // A new size is reported once; the same size again is no news.
  HeadlessResize(form, 70, 30);
  HeadlessResize(form, 70, 30);
  EXPECT_EQ(form->log.back(), "resize 70x30");
  EXPECT_EQ(form->log.size(), 3u);
  EXPECT_EQ(HeadlessWindowPixels(form).width, 70);
}

TEST_F(Forms, TheImageShowsOnlyAfterARepaintRequestAndOnlyInsideTheControl) {
  HeadlessShow(form);
  TImage* image = form->Picture;
  HDC dc = image->Canvas->Handle;  // makes the 20x10 white bitmap
  // This replaces Typed, so these keys are not logged. Key d writes to the bitmap without telling
  // the control, while key r assigns the picture to itself, which changes no pixel but requests a
  // repaint.
  form->OnKeyPress = [&](TObject*, char& Key) {
    if (Key == 'd') BitmapDCRow(dc, 2)[3] = 0x123456;
    if (Key == 'r') image->Picture = image->Picture;
  };
  // The handler ignores n; the key only gives the window an event after which the pending repaint
  // is carried out.
  HeadlessKeyPress(form, 'n');  // the first Canvas use asked for a repaint itself
  EXPECT_EQ(Pixel(5, 6), 0xFFFFFFu);
  // The last pixel inside the control: 5 + 20 - 1 = 24 and 6 + 10 - 1 = 15. The next two checks
  // step one past it on each axis.
  EXPECT_EQ(Pixel(24, 15), 0xFFFFFFu);
  EXPECT_EQ(Pixel(25, 15), kFace);
  EXPECT_EQ(Pixel(24, 16), kFace);

  HeadlessKeyPress(form, 'd');
  EXPECT_EQ(Pixel(5 + 3, 6 + 2), 0xFFFFFFu) << "drawing alone does not reach the screen";
  HeadlessKeyPress(form, 'r');
  // Row 2, column 3 of the bitmap lands at (8, 8), since the control starts at (5, 6).
  EXPECT_EQ(Pixel(5 + 3, 6 + 2), 0x123456u);

  // A control smaller than its bitmap shows the bitmap's top-left part; moving it repaints.
  form->OnResize = [&](TObject*) {
    image->Left = 40;
    image->Width = 4;
  };
  HeadlessResize(form, 60, 40);
  // At Left 40 with Width 4 the control covers x 40..43, so 44 is already the face.
  EXPECT_EQ(Pixel(43, 6), 0xFFFFFFu);
  EXPECT_EQ(Pixel(44, 6), kFace);
  // This pixel held the drawn colour before the move, so the face here shows that the old place
  // was repainted too.
  EXPECT_EQ(Pixel(8, 8), kFace);
}

TEST_F(Forms, KeysGoToTheFormAndAConsumedKeyGoesNoFurther) {
  // Nobody consumed the key, so it comes back unchanged.
  EXPECT_EQ(HeadlessKeyPress(form, 'a'), 'a');
  EXPECT_TRUE(form->log.empty()) << "a window that is not shown receives no keys";
  HeadlessShow(form);
  form->log.clear();
  EXPECT_EQ(HeadlessKeyPress(form, 'a'), 'a');
  // Typed logs the key before clearing it, so "key x" is in the log although the result is zero.
  EXPECT_EQ(HeadlessKeyPress(form, 'x'), '\0');
  EXPECT_EQ(form->log, (std::vector<std::string>{"key a", "key x"}));
}

TEST_F(Forms, TimersTickOnlyWhileEnabledAndNeverPileUp) {
  HeadlessShow(form);
  form->log.clear();
  // The result is the number of ticks delivered by this call.
  EXPECT_EQ(HeadlessTick(), 0) << "disabled";
  form->Clock->Enabled = true;
  EXPECT_EQ(HeadlessTick(), 1);
  EXPECT_EQ(HeadlessTick(), 1);
  EXPECT_EQ(form->log, (std::vector<std::string>{"tick", "tick"}));
  form->Clock->Interval = 0;
  EXPECT_EQ(HeadlessTick(), 0) << "an interval of 0 stops the timer";
  form->Clock->Interval = 1;

  // The message loop's own timing: 1 ms counts as the platform's 10 ms, and a
  // loop that comes late gives one tick, not the ones it missed.
  const std::uint64_t start = 1000000;
  // AfterEvent runs while the timer is off, so that the count below begins anew and not from the
  // earlier ticks.
  form->Clock->Enabled = false;
  FormsInternal::AfterEvent();
  form->Clock->Enabled = true;
  FormsInternal::MillisecondsToNextTick(start);  // the count starts here
  EXPECT_EQ(FormsInternal::MillisecondsToNextTick(start), 10);
  // The times are passed in, so no real waiting is needed: at 9 ms nothing is due, at 10 ms one
  // tick is.
  EXPECT_EQ(FormsInternal::RunTimers(start + 9, false), 0);
  EXPECT_EQ(FormsInternal::RunTimers(start + 10, false), 1);
  // About 499 periods have gone by since the last tick, yet only one tick comes.
  EXPECT_EQ(FormsInternal::RunTimers(start + 5000, false), 1);
  // The next period is counted from the late tick, so a full 10 ms remain.
  EXPECT_EQ(FormsInternal::MillisecondsToNextTick(start + 5000), 10);
  form->Clock->Enabled = false;
  // With no timer enabled there is nothing to wait for, which is reported as -1.
  EXPECT_EQ(FormsInternal::MillisecondsToNextTick(start + 5000), -1);
}

TEST_F(Forms, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
  HeadlessShow(form);
  form->Clock->Enabled = true;
  form->failTick = true;
  // A tick whose handler throws is still counted, and the exception does not reach the caller.
  EXPECT_EQ(HeadlessTick(), 1);
  const auto boxes = TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "the tick failed");
  EXPECT_EQ(boxes[0].caption, Application->Title);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  form->failTick = false;
  // The timer was never switched off by the failure, so it ticks again without being re-enabled.
  EXPECT_EQ(HeadlessTick(), 1);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(Forms, ClosingAsksTheFormThenStopsItsTimersAndEndsTheApplication) {
  HeadlessShow(form);
  form->Clock->Enabled = true;
  form->closeAction = caNone;
  HeadlessClose(form);
  // With caNone the close is refused, and the timer must be left running as well.
  EXPECT_TRUE(form->Showing());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(form->Clock->Enabled);

  form->closeAction = caHide;
  // The timer is re-enabled by the close handler itself: still no tick afterwards.
  form->OnClose = [&](TObject*, TCloseAction&) { form->Clock->Enabled = true; };
  // The new handler leaves Action alone, and the form still closes.
  HeadlessClose(form);
  EXPECT_FALSE(form->Showing());
  // The handler had just set this to true, so the timers have to be stopped after the handler
  // returns, not before it.
  EXPECT_FALSE(form->Clock->Enabled);
  EXPECT_EQ(HeadlessTick(), 0);
  form->Clock->Enabled = true;
  EXPECT_EQ(HeadlessTick(), 0) << "the timer of a closed form does not tick";
  EXPECT_EQ(HeadlessWindowPixels(form).width, 0);
  // Application ends only with its main form, so this must hold for the next check to mean
  // anything.
  ASSERT_EQ(Application->MainForm, nullptr) << "the fixture's form is not the main form";
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(Forms, ClosingTheMainFormEndsTheMessageLoop) {
  TMainProbe* main = nullptr;
  Application->CreateForm(main);
  // No main form existed, so the first one made by CreateForm takes that place; the fixture's form
  // stays unshown beside it.
  ASSERT_EQ(Application->MainForm, main);
  // Run on the headless backend follows the script, then the input has ended.
  ScopedTempDir folder;
  // Must be set before Run, which follows it. Key 120 is the character x, and text sends one key
  // press per character.
  setenv("HAN_HEADLESS_SCRIPT", "key 120; text ab; png shot.png; bogus", 1);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  Application->Run();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("HAN_HEADLESS_SCRIPT");
  // The close at the end comes from the input running out, as no command asks for it.
  EXPECT_EQ(main->log,
            (std::vector<std::string>{"resize 50x40", "show", "key x", "key a", "key b", "close"}));
  EXPECT_TRUE(FileExists("shot.png"));
  EXPECT_NE(out.find("shot.png"), std::string::npos) << out;
  EXPECT_NE(err.find("\"bogus\": unknown command"), std::string::npos) << err;
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(main->Showing());
  // Deleting the form also clears Application->MainForm, which later tests need to find null.
  delete main;
  EXPECT_EQ(Application->MainForm, nullptr);
}

}  // namespace
