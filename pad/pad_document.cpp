/*
 * Keeps the edited text as code points with a caret, and composes Korean syllables beside it in an
 * input automaton. A key goes through the automaton or straight into the text; finished characters
 * enter at the caret through Insert, and the unfinished syllable stays outside the text until it
 * is committed. Edits that move or switch something therefore commit first. Files are decoded in
 * full before the document changes, and encoded in full before anything is written. EUC-KR passes
 * through UTF-8 both ways, so one strict decoder serves both encodings.
 */
#include "pad/pad_document.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/hanbitmap_core.h"

namespace {

// Strict UTF-8 as the core reads it, all or nothing: the core gives U+FFFD for
// anything malformed, so a U+FFFD is only kept when its own three bytes wrote it.
bool DecodeUtf8(const std::string& bytes, std::u32string& text) {
  constexpr char kReplacement[] = "\xEF\xBF\xBD";
  text.clear();
  for (std::size_t i = 0; i < bytes.size();) {
    uint32_t c = 0;
    const int length = han_core_utf8_next(bytes.data() + i, bytes.size() - i, &c);
    // A lone byte FF decodes to U+FFFD but differs from the three bytes EF BF BD, so the input is
    // refused. `text` then holds what was decoded before it.
    if (c == 0xFFFD && bytes.compare(i, static_cast<std::size_t>(length), kReplacement) != 0)
      return false;
    text += static_cast<char32_t>(c);
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// One conversion through the system's iconv, all or nothing.
bool Iconv(const char* to, const char* from, const std::string& in, std::string& out) {
  // iconv_open takes the target encoding first and the source second.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // The buffer does not grow during the call, so it starts with ample room: 10 bytes in give 56
  // out, while a two-byte EUC-KR syllable needs three in UTF-8.
  out.assign(in.size() * 4 + 16, '\0');
  char* source = const_cast<char*>(in.data());
  std::size_t sourceLeft = in.size();
  char* target = out.data();
  std::size_t targetLeft = out.size();
  // iconv advances both pointers and lowers both counts, so afterwards sourceLeft is the input not
  // converted and targetLeft the room not used.
  const std::size_t done = iconv(cd, &source, &sourceLeft, &target, &targetLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || sourceLeft != 0) return false;
  out.resize(out.size() - targetLeft);
  return true;
}

}  // namespace

void PadAppendUtf8(char32_t c, std::string& out) {
  // Four bytes are the longest UTF-8 form of a code point.
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(han_core_utf8_put(c, bytes)));
}

const char* PadEncodingName(PadEncoding encoding) {
  return encoding == PadEncoding::Utf8 ? "UTF-8" : "EUC-KR";
}

// On failure `text` may be left partly filled, so a caller should decode into a variable it can
// discard.
bool PadDecode(const std::string& bytes, PadEncoding encoding, std::u32string& text) {
  if (encoding == PadEncoding::Utf8) return DecodeUtf8(bytes, text);
  std::string utf8;
  return Iconv("UTF-8", "EUC-KR", bytes, utf8) && DecodeUtf8(utf8, text);
}

// When this returns false, `bytes` still holds the characters encoded before the bad one.
bool PadEncode(const std::u32string& text, PadEncoding encoding, std::string& bytes,
               char32_t& bad) {
  bytes.clear();
  for (char32_t c : text) {
    if (encoding == PadEncoding::Utf8) {
      PadAppendUtf8(c, bytes);
      continue;
    }
    // A character at a time, so the one without a code can be named.
    std::string one, coded;
    PadAppendUtf8(c, one);
    if (!Iconv("EUC-KR", "UTF-8", one, coded)) {
      bad = c;
      return false;
    }
    bytes += coded;
  }
  return true;
}

PadDocument::PadDocument() { han_ime_init(&ime_, &han_ime_2set); }

// Puts the characters at the caret and moves the caret behind them. A count of zero changes
// nothing, not even the modified flag, so callers can pass on an empty result.
void PadDocument::Insert(const uint32_t* text, int count) {
  if (count <= 0) return;
  // Through iterators: inserting from a pointer makes GCC 12's optimiser warn
  // of overlaps that cannot happen.
  text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(caret_), text, text + count);
  caret_ += static_cast<std::size_t>(count);
  modified_ = true;
}

void PadDocument::CommitPreedit() {
  uint32_t text[HAN_IME_PREEDIT_MAX];
  Insert(text, han_ime_flush(&ime_, text));
}

void PadDocument::Type(char key) {
  const unsigned char code = static_cast<unsigned char>(key);
  // Only printable ASCII passes; a line break comes in through Enter.
  if (code < 0x20 || code > 0x7E) return;
  // No commit is needed in English mode, since ToggleKorean commits the syllable before it
  // switches.
  if (!korean_) {
    const uint32_t c = code;
    Insert(&c, 1);
    return;
  }
  uint32_t text[HAN_IME_COMMIT_MAX];
  const int n = han_ime_key(&ime_, code, text);
  Insert(text, n);
  // Set even when n is 0: the key may have changed only the syllable being composed, and Save
  // writes that too.
  modified_ = true;
}

void PadDocument::Backspace() {
  // While the automaton has something to take back, the text and the caret stay as they are.
  if (han_ime_backspace(&ime_)) return;
  if (caret_ == 0) return;
  // The caret steps back first and then marks the character to remove: from 3 it goes to 2 and
  // index 2 is erased.
  text_.erase(--caret_, 1);
  modified_ = true;
}

void PadDocument::Enter() {
  // Committed first, so the syllable ends up before the line break.
  CommitPreedit();
  const uint32_t c = '\n';
  Insert(&c, 1);
}

void PadDocument::ToggleKorean() {
  CommitPreedit();
  korean_ = !korean_;
}

void PadDocument::MoveCaret(std::size_t caret) {
  // The commit can lengthen the text, so the limit below is checked against the new size.
  CommitPreedit();
  caret_ = caret > text_.size() ? text_.size() : caret;
}

std::u32string PadDocument::Preedit() const {
  uint32_t text[HAN_IME_PREEDIT_MAX];
  const int n = han_ime_preedit(&ime_, text);
  return std::u32string(reinterpret_cast<const char32_t*>(text), static_cast<std::size_t>(n));
}

std::u32string PadDocument::CommittedText() const {
  std::u32string text = text_;
  // The syllable goes into a copy, so composing can continue after a save.
  text.insert(caret_, Preedit());
  return text;
}

bool PadDocument::Open(const std::string& path, const PadEncoding* forced, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  std::u32string text;
  PadEncoding encoding = forced ? *forced : PadEncoding::Utf8;
  if (file) {
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad()) {
      error = "cannot read " + path;
      return false;
    }
    // A trial decode chooses the encoding; the decode below starts `text` afresh.
    if (!forced && !PadDecode(bytes, PadEncoding::Utf8, text)) encoding = PadEncoding::EucKr;
    if (!PadDecode(bytes, encoding, text)) {
      error = path + " is not " + PadEncodingName(encoding) + " text";
      return false;
    }
  } else if (errno != ENOENT) {
    error = "cannot open " + path;
    return false;
  }
  // Drops a syllable still being composed for the previous text. The typing mode, Korean or
  // English, is kept.
  han_ime_init(&ime_, &han_ime_2set);
  text_ = text;
  caret_ = 0;
  modified_ = false;
  path_ = path;
  encoding_ = encoding;
  return true;
}

bool PadDocument::Save(std::string& error) {
  if (path_.empty()) {
    error = "no file to save to";
    return false;
  }
  std::string bytes;
  char32_t bad = 0;
  // Encoding comes before any file is opened, so a character without a code leaves the disk
  // untouched.
  if (!PadEncode(CommittedText(), encoding_, bytes, bad)) {
    std::string character;
    PadAppendUtf8(bad, character);
    error = "\"" + character + "\" has no " + PadEncodingName(encoding_) + " code; not saved";
    return false;
  }
  // The temporary file lies beside the target, which keeps the rename within one directory.
  const std::string temporary = path_ + ".hanpad-new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes are pushed out here so that a failed write shows in the test below; the end
    // of the block closes the file before it is renamed.
    file.flush();
    if (!file) {
      std::remove(temporary.c_str());
      error = "cannot write " + path_;
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    std::remove(temporary.c_str());
    error = "cannot write " + path_;
    return false;
  }
  // Cleared only after the rename has succeeded, so a failed save still counts as modified.
  modified_ = false;
  return true;
}
