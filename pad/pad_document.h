// hanpad's document: the text, the caret, the syllable being composed and the
// file it came from, with no window. The window (pad_form.h) shows it and
// feeds it keys.
#pragma once

#include <cstddef>
#include <string>

#include "core/hanbitmap_ime.h"

// How a file's text is stored.
enum class PadEncoding { Utf8, EucKr };

// "UTF-8" or "EUC-KR".
const char* PadEncodingName(PadEncoding encoding);

class PadDocument {
 public:
  PadDocument();

  // Typing. A key is the ASCII character a key of a US keyboard gives (Shift
  // included); in Korean mode it goes through the 2-set automaton, in English
  // mode it is typed as it is. Every other edit commits the syllable being
  // composed first.
  void Type(char key);
  // Backspace: the last jamo of the syllable being composed, else the
  // character before the caret.
  void Backspace();
  void Enter();
  // Switches between Korean and English typing (committing the syllable).
  void ToggleKorean();
  bool Korean() const { return korean_; }

  // Commits the syllable being composed: it joins the text before the caret.
  void CommitPreedit();
  // The caret: an index into Text(), 0..Text().size() (a larger one is the
  // end). Moving it commits the syllable being composed first, so compute
  // `caret` after CommitPreedit.
  void MoveCaret(std::size_t caret);
  std::size_t Caret() const { return caret_; }

  // The text without the syllable being composed, which stands at Caret().
  const std::u32string& Text() const { return text_; }
  std::u32string Preedit() const;
  // The text as it would be saved: with the syllable being composed.
  std::u32string CommittedText() const;
  bool Modified() const { return modified_; }

  // Reads `path` as `encoding` (taking the place of the text, the caret at the
  // start). Without a forced encoding a file that is valid UTF-8 is UTF-8, any
  // other EUC-KR. A missing file is an empty new document. Returns false with
  // `error` set when the file cannot be read or is not text in the encoding;
  // the document is then left as it was.
  bool Open(const std::string& path, const PadEncoding* forced, std::string& error);
  // Writes the text, with the syllable being composed, to the file it was
  // opened from in its encoding (through a temporary file, so a failure leaves
  // the old file whole). Returns false with `error` set, the file untouched,
  // when it cannot be written or a character has no EUC-KR code.
  bool Save(std::string& error);

  const std::string& Path() const { return path_; }
  PadEncoding Encoding() const { return encoding_; }
  void SetEncoding(PadEncoding encoding) { encoding_ = encoding; }

 private:
  void Insert(const uint32_t* text, int count);

  std::u32string text_;
  std::size_t caret_ = 0;
  HanIme ime_;
  bool korean_ = true;
  bool modified_ = false;
  std::string path_;
  PadEncoding encoding_ = PadEncoding::Utf8;
};

// Text to and from UTF-8 and EUC-KR bytes. From bytes: false when they are not
// valid text in the encoding; to EUC-KR: false when a character has no code,
// with `bad` the first such character.
bool PadDecode(const std::string& bytes, PadEncoding encoding, std::u32string& text);
bool PadEncode(const std::u32string& text, PadEncoding encoding, std::string& bytes, char32_t& bad);
// Appends one code point to `out` as UTF-8 (nothing for a surrogate or a value
// past U+10FFFF).
void PadAppendUtf8(char32_t c, std::string& out);
