// hanpad without a window: the document's typing and files, the layout's
// rows, and the window driven headless with key-down events and typed keys.
#include <gtest/gtest.h>

#include <string>

#include "hangul/hangul.h"
#include "pad/pad_document.h"
#include "pad/pad_form.h"
#include "pad/pad_layout.h"
#include "platform/forms/headless.h"
#include "platform/win32.h"
#include "tests/support/test_support.h"

namespace {

std::string Utf8(const std::u32string& text) {
  std::string out;
  char32_t bad = 0;
  EXPECT_TRUE(PadEncode(text, PadEncoding::Utf8, out, bad));
  return out;
}

void TypeAll(PadDocument& d, const std::string& keys) {
  for (char key : keys) key == '\b' ? d.Backspace() : key == '\n' ? d.Enter() : d.Type(key);
}

TEST(PadDocument, TypesKoreanAndEnglishAndEdits) {
  PadDocument d;
  TypeAll(d, "dkssud");
  EXPECT_EQ(Utf8(d.Text()), "안");
  EXPECT_EQ(Utf8(d.Preedit()), "녕");
  EXPECT_EQ(Utf8(d.CommittedText()), "안녕");
  d.ToggleKorean();  // commits
  TypeAll(d, " hi\n");
  d.ToggleKorean();
  TypeAll(d, "ekfrl\b\b\b");  // 달기: 기 then ㄱ then, nothing composed, 달 goes
  EXPECT_EQ(Utf8(d.CommittedText()), "안녕 hi\n");
  // The caret: moving commits, typing goes where the caret is.
  TypeAll(d, "gks");
  d.MoveCaret(2);
  TypeAll(d, "rmf");
  EXPECT_EQ(Utf8(d.CommittedText()), "안녕글 hi\n한");
  EXPECT_EQ(d.Caret(), 2u);
}

TEST(PadDocument, SavesAndOpensUtf8AndEucKr) {
  ScopedTempDir folder;
  PadDocument d;
  std::string error;
  ASSERT_TRUE(d.Open("new.txt", nullptr, error)) << error;  // missing: a new document
  TypeAll(d, "gksrmf\nrk");
  const PadEncoding euckr = PadEncoding::EucKr;
  d.SetEncoding(euckr);
  ASSERT_TRUE(d.Save(error)) << error;
  EXPECT_EQ(ReadFile("new.txt"), "\xC7\xD1\xB1\xDB\n\xB0\xA1");  // 한글, 가
  PadDocument e;
  ASSERT_TRUE(e.Open("new.txt", nullptr, error)) << error;  // not UTF-8: EUC-KR
  EXPECT_EQ(e.Encoding(), PadEncoding::EucKr);
  EXPECT_EQ(e.Text(), d.CommittedText());
  e.SetEncoding(PadEncoding::Utf8);
  ASSERT_TRUE(e.Save(error)) << error;
  EXPECT_EQ(ReadFile("new.txt"), Utf8(d.CommittedText()));

  // 똠 has no EUC-KR code: the save fails, says so, and the file stays whole.
  TypeAll(e, "Ehad");
  e.SetEncoding(euckr);
  EXPECT_FALSE(e.Save(error));
  EXPECT_NE(error.find("똠"), std::string::npos) << error;
  EXPECT_EQ(ReadFile("new.txt"), Utf8(d.CommittedText()));

  // Bytes that are not text in the encoding asked for are refused.
  WriteFile("bad.txt", "\xFF\xFE");
  PadDocument f;
  EXPECT_FALSE(f.Open("bad.txt", &euckr, error));
  WriteFile("bad.txt", "\xC7");
  EXPECT_FALSE(f.Open("bad.txt", nullptr, error));
}

TEST(PadDocument, DecodesStrictUtf8AndKeepsAWrittenReplacementCharacter) {
  std::u32string text;
  EXPECT_TRUE(PadDecode("a\xEF\xBF\xBD\xF0\x9F\x98\x80", PadEncoding::Utf8, text));
  EXPECT_EQ(text, U"a\uFFFD\U0001F600");
  // Cut short, overlong, a surrogate: each refuses the whole text.
  EXPECT_FALSE(PadDecode("\xF0\x9F\x98 ", PadEncoding::Utf8, text));
  EXPECT_FALSE(PadDecode("\xE0\x80\x80", PadEncoding::Utf8, text));
  EXPECT_FALSE(PadDecode("\xED\xA0\x80", PadEncoding::Utf8, text));
}

TEST(PadLayout, RowsBreakAtSpacesAndLineFeeds) {
  // 10 syllables of 16 pixels and a space of 8 fit 168 pixels.
  const std::u32string text = U"가나다라마 바사아자차 카타\n\n파하";
  const std::vector<PadRow> rows = PadLayOut(text, 168);
  ASSERT_EQ(rows.size(), 4u);
  auto row = [&](int r) { return text.substr(rows[r].start, rows[r].end - rows[r].start); };
  EXPECT_EQ(row(0), U"가나다라마 바사아자차");
  EXPECT_EQ(row(1), U"카타");
  EXPECT_EQ(row(2), U"");  // the empty line
  EXPECT_EQ(row(3), U"파하");
  EXPECT_EQ(PadRowOf(rows, 11), 0u);  // the space the row broke at stays on it
  EXPECT_EQ(PadRowOf(rows, 12), 1u);
  EXPECT_EQ(PadXOf(text, rows[0], 6), 88);
  EXPECT_EQ(PadIndexAt(text, rows[0], 90), 6u);
  EXPECT_EQ(PadLayOut(U"", 100).size(), 1u);
}

TEST(PadWindow, KeysOfTheWindow) {
  ScopedTempDir folder;
  SetHanDataDir(RunDir().c_str());
  ASSERT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  PlatformUseHeadless(true);
  Application->Initialize();
  TPadForm* form = nullptr;
  Application->CreateForm(form);
  std::string error;
  ASSERT_TRUE(form->Document.Open("pad.txt", nullptr, error));
  HeadlessShow(form);
  auto type = [form](const std::string& keys) {
    for (char key : keys) HeadlessKeyPress(form, key);
  };
  type("dkssud");
  // Shift+Space: to English, and the space the key types is not typed.
  HeadlessKeyDown(form, VK_SPACE, HEADLESS_SHIFT);
  type(" ");
  type(" ok");
  HeadlessKeyDown(form, VK_RMENU);  // back to Korean
  type("\rgks");
  HeadlessKeyDown(form, VK_LEFT);  // commits 한, before it
  type("rmf");
  HeadlessKeyDown(form, VK_UP);
  HeadlessKeyDown(form, VK_END);
  type("!");
  HeadlessKeyDown(form, VK_DOWN);  // the end of the shorter line below
  HeadlessKeyDown(form, VK_LEFT);
  HeadlessKeyDown(form, VK_DELETE);
  type("\x13");  // Ctrl+S
  EXPECT_EQ(ReadFile("pad.txt"), "안녕 ok!\n글");
  // The page shows the text: something was drawn in the text area.
  const THeadlessPicture picture = HeadlessWindowPixels(form);
  ASSERT_EQ(picture.width, 640);
  int ink = 0;
  for (int i = 0; i < 640 * 16; ++i) ink += picture.pixels[i] == 0;
  EXPECT_GT(ink, 100);
  HeadlessClose(form);
  delete form;
}

}  // namespace
