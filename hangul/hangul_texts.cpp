// Written as UTF-8; the build converts this unit to CP949 (cmake/Cp949.cmake).
#include "hangul/hangul_texts_internal.h"
#include "platform/win32.h"

extern const char kErrorCaption[] = "오류";
extern const char kSlotRangeText[] = "OpenHan()의 4번째 인자값의 범위는 0 - 9 까지입니다.";
extern const char kFontFileText[] = "글꼴 파일이 없거나 규격이 맞지 않습니다.";
extern const char kCodeFileText[] = "코드 파일을 열 수 없습니다.";

int HanError(const char* text) {
  MessageBoxA(nullptr, text, kErrorCaption, MB_OK);
  return 0;
}
