// The screen of text that the text benchmarks draw: 26 lines of 76 cells of
// Korean prose with English words, digits and punctuation on a 608x416 control,
// one sample for every program that compares text drawing, so that they draw
// the same characters.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr int SCREEN_WIDTH = 608;
constexpr int SCREEN_HEIGHT = 416;
constexpr int SCREEN_LINES = 26;
constexpr int LINE_CELLS = 76;

// A paragraph of the kind the library is for. Cut into lines of at most 76 cells
// (a syllable takes two), it fills the screen.
inline const char* const SAMPLE =
    "한글 비트맵 글꼴 라이브러리는 조합형 코드로 글자를 그립니다. The library composes every "
    "syllable at draw time from its Johab code, 초성 중성 종성을 골라 겹쳐 찍습니다. "
    "Version 1.0 (2024) 옛 프로그램을 새 시스템으로 옮기는 분들, 임베디드 개발자와 도구를 "
    "만드는 사람들을 위해 만들었습니다. Press Enter to scroll the text! "
    "가나다라마바사아자차카타파하 "
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ";

// The byte length of the UTF-8 character at `at` of `text`.
// Returns 1 to 4, from its lead byte alone.
inline std::size_t Utf8Length(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// `lines` lines of at most `cells` cells each, cut from the sample repeated.
// Returns the lines in UTF-8, without line breaks.
inline std::vector<std::string> Utf8Lines(int lines, int cells) {
  const std::string sample = SAMPLE;
  std::vector<std::string> result;
  std::size_t at = 0;
  for (int k = 0; k < lines; ++k) {
    std::string line;
    int used = 0;
    for (;;) {
      if (at >= sample.size()) at = 0;
      const std::size_t length = Utf8Length(sample, at);
      const int width = length == 1 ? 1 : 2;
      if (used + width > cells) break;
      line.append(sample, at, length);
      used += width;
      at += length;
    }
    result.push_back(line);
  }
  return result;
}
