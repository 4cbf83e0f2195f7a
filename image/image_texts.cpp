// Written as UTF-8; the build converts this unit to CP949 (cmake/Cp949.cmake).
#include "image/image_texts_internal.h"
#include "platform/win32.h"

extern const char kNoticeCaption[] = "알림";
extern const char kPixelMemoryText[] = "메모리가 부족합니다.";
extern const char kHeaderMemoryText[] = "헤더 메모리가 부족합니다.";
extern const char kPaletteMemoryText[] = "팔레트 메모리가 부족합니다.";
extern const char kPcxHeaderErrorText[] = "파일 인식 에러!";
extern const char kPcxFormatErrorText[] = "256 칼라 에러!";
extern const char kPcxPaletteErrorText[] = "팔레트 찾기 에러!";
extern const char kPngFileErrorText[] = "파일 인식 에러!";

namespace {
// Each thread's own, as HanLastError is: images may be loaded on several threads.
thread_local const char* lastNotice = nullptr;
}  // namespace

int Notice(const char* text) {
  lastNotice = text;
  MessageBoxA(nullptr, text, kNoticeCaption, MB_OK);
  return 0;
}

const char* LastNotice() { return lastNotice; }
