// Typing Korean with the keys of a US keyboard, in C++: the core's input
// automaton behind an object that holds its whole state (no heap, nothing
// shared), in the 2-set, 3-set final or 3-set 390 layout.
//
//   #include <hanbitmap/typing.hpp>
//
//   hanbitmap::Typing typing;                   // 2-set
//   std::string text = typing.type("dkssudgktpdy");   // "안녕하세요"
//
//   hanbitmap::Typing live(hanbitmap::Keyboard::three_set_final);
//   text += live.key('k');                      // "" committed
//   show(live.preedit());                       // "ㄱ", at the caret
//
// Text is UTF-8. C++17; the header brings in no macro and no name of the
// classic API or of the core's C header. Threads: an object belongs to one
// thread at a time.
#pragma once

#include <string>
#include <string_view>

namespace hanbitmap {

// The layouts: 2-set (the standard one), 3-set final and 3-set 390.
enum class Keyboard { two_set, three_set_final, three_set_390 };

class Typing {
 public:
  explicit Typing(Keyboard keyboard = Keyboard::two_set);

  // Types one key: the ASCII character the key gives on a US keyboard, Shift
  // included. A jamo joins the syllable being composed or begins the next; a
  // key the layout does not map ends the syllable and types itself; any other
  // value (a control key) only ends the syllable. Returns the text committed.
  std::string key(char key);
  // Takes back the last jamo of the syllable being composed. Returns false when
  // nothing was composed (the caller then deletes the character before the caret).
  bool backspace();
  // The syllable being composed, to show at the caret ("" when none).
  std::string preedit() const;
  // Commits the syllable being composed. Returns it.
  std::string flush();

  // A whole typing session: `keys` typed from the state as it is, '\b' the
  // backspace key (with nothing composed it takes back the last character of
  // the text typed here), the last syllable committed. Returns the text.
  std::string type(std::string_view keys);

 private:
  alignas(void*) unsigned char state_[32];  // the core's state
};

}  // namespace hanbitmap
