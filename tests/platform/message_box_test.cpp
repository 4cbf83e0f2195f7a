// Message boxes and the CP949 texts they carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/image_texts_internal.h"
#include "platform/codepage.h"
#include "platform/testing_internal.h"
#include "platform/user.h"
#include "platform/win32.h"
#include "tests/support/test_support.h"

namespace {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length;
    unsigned int codePoint;
    if (lead < 0x80) {
      length = 1, codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, codePoint = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = codePoint << 6 | (next & 0x3F);
    }
    const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

TEST(MessageBox, CapturedBoxesKeepTheirArguments) {
  TakeMessageBoxes();
  EXPECT_EQ(MessageBoxA(nullptr, "\xB8\xDE\xB8\xF0", "\xBE\xCB\xB8\xB2", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_ICONERROR), IDOK);
  const auto boxes = TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "\xB8\xDE\xB8\xF0");
  EXPECT_EQ(boxes[0].caption, "\xBE\xCB\xB8\xB2");
  EXPECT_EQ(boxes[0].type, MB_OK);
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[1].text, "");
  EXPECT_EQ(boxes[1].caption, "");
  EXPECT_EQ(boxes[1].type, MB_ICONERROR);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST(MessageBox, KoreanTextsSurviveTheRoundTrip) {
  const char* const texts[] = {
      "알림",
      "오류",
      "메모리가 부족합니다.",
      "헤더 메모리가 부족합니다.",
      "팔레트 메모리가 부족합니다.",
      "파일 인식 에러!",
      "256 칼라 에러!",
      "팔레트 찾기 에러!",
      "한글 English 123",
  };
  for (const char* text : texts) {
    const std::string cp949 = Utf8ToCp949(text);
    EXPECT_NE(cp949, text) << text;
    EXPECT_EQ(Cp949ToUtf8(cp949), text);
  }
  EXPECT_EQ(Utf8ToCp949("알림"), "\xBE\xCB\xB8\xB2");
  EXPECT_EQ(Cp949ToUtf8("\xBF\xC0\xB7\xF9"), "오류");
  // The library's texts are stored as CP949 by the build.
  EXPECT_EQ(Cp949ToUtf8(kNoticeCaption), "알림");
  EXPECT_EQ(Cp949ToUtf8(kPixelMemoryText), "메모리가 부족합니다.");
  EXPECT_EQ(Cp949ToUtf8(kPcxFormatErrorText), "256 칼라 에러!");
}

TEST(MessageBox, BytesOutsideCp949BecomeReplacementCharacters) {
  struct Case {
    std::string cp949, utf8;
  };
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  const Case cases[] = {
      {"\x80", bad},
      {"\xFF", bad},
      {"A\xB0", "A" + bad},  // a lead byte cut off at the end
      {"\xBE\xCB\xFF\xB8\xB2", "알" + bad + "림"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp949ToUtf8(c.cp949), c.utf8);

  // Every byte value and every pair of them, in one text: valid UTF-8 out.
  std::string everything;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      everything += static_cast<char>(lead);
      everything += static_cast<char>(trail);
    }
  }
  const std::string converted = Cp949ToUtf8(everything);
  EXPECT_TRUE(IsUtf8(converted));
  EXPECT_NE(converted.find(bad), std::string::npos);
  EXPECT_TRUE(IsUtf8(Cp949ToUtf8(everything.substr(1))));
}

TEST(MessageBox, CharactersCp949LacksBecomeOneQuestionMarkEach) {
  EXPECT_EQ(Utf8ToCp949("a\xF0\x9F\x98\x80"
                        "b"),
            "a?b");                                          // U+1F600
  EXPECT_EQ(Utf8ToCp949("\xE0\xB8\x81\xE0\xB8\x82"), "??");  // two Thai letters
  EXPECT_EQ(Utf8ToCp949("\xFF"
                        "x"),
            "?x");  // not UTF-8 at all
}

// Without a window of ours the message is one line on standard error, caption
// first, in UTF-8 for the terminal, and the call returns at once: with no
// display, with a display (a program on the command line must not block), and
// when the box is asked for without a display to show it on.
TEST(MessageBox, WithoutAWindowTheTextIsOneLineOnStandardError) {
  struct Case {
    const char* display;
    const char* wanted;
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {":9999", nullptr},  // a display, which nothing here may open
      {nullptr, "window"},
  };
  for (const Case& c : cases) {
    const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedVariable display("DISPLAY", c.display);
    const ScopedVariable wanted("HAN_MESSAGE_BOX", c.wanted);
    PlatformCaptureMessageBoxes(false);
    testing::internal::CaptureStderr();
    const int result =
        MessageBoxA(nullptr, Cp949("메모리가 부족합니다.").c_str(), Cp949("알림").c_str(), MB_OK);
    MessageBoxA(nullptr, "no caption", nullptr, MB_OK);
    const std::string output = testing::internal::GetCapturedStderr();
    PlatformCaptureMessageBoxes(true);

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(output, "알림: 메모리가 부족합니다.\nno caption\n")
        << (c.display ? c.display : "no display") << ", " << (c.wanted ? c.wanted : "-");
  }
  EXPECT_TRUE(PlatformCapturedMessageBoxes().empty());
}

// A handler gets every message in both encodings, before the test capture, and
// its answer is MessageBoxA's; a null handler gives the default back.
TEST(MessageBox, AHandlerGetsEveryMessageInUtf8AndCp949) {
  struct Seen {
    std::vector<std::string> fields;
    std::vector<UINT> types;
  } seen;
  const MessageBoxHandler handler = [](const MessageBoxRequest* m, void* data) {
    auto* s = static_cast<Seen*>(data);
    s->fields = {m->captionUtf8, m->textUtf8, m->caption, m->text};
    s->types.push_back(m->type);
    EXPECT_EQ(m->owner, nullptr);
    return s->types.size() == 1 ? 7 : IDOK;
  };
  TakeMessageBoxes();
  SetMessageBoxHandler(handler, &seen);
  const std::string caption = Cp949("알림");
  const std::string text = Cp949("메모리가 부족합니다.");
  EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR), 7);
  EXPECT_EQ(seen.fields, (std::vector<std::string>{"알림", "메모리가 부족합니다.", caption, text}));
  // The library's own messages take the same road.
  const ScopedTempDir dir;
  WriteFile("not.png", "no picture");
  DibImage image{};
  EXPECT_EQ(LoadPng(&image, "not.png"), 0);
  EXPECT_EQ(seen.fields[1], "파일 인식 에러!");
  EXPECT_EQ(seen.types, (std::vector<UINT>{MB_ICONERROR, MB_OK}));
  EXPECT_TRUE(TakeMessageBoxes().empty());

  SetMessageBoxHandler(nullptr, &seen);
  EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK), IDOK);
  EXPECT_EQ(TakeMessageBoxes().size(), 1u);  // captured again
  EXPECT_EQ(seen.types.size(), 2u);
}

}  // namespace
