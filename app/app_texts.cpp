// The demonstration's texts. Written in UTF-8; the build turns the literals into
// CP949 bytes (han_cp949_sources), which is what the program shows and converts.
#include "app/app_texts.h"

extern const char FontOpenFailedText[] = "글꼴 파일을 열 수 없습니다.";
extern const char FontOpenCaption[] = "알림";
extern const char BannerText[] = "한글라이브러리 테스트 버젼입니다. 엔터키를 누르세요.";
