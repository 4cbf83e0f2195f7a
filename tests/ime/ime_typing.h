// Typing key strings into the core's input automaton, and the key strings that
// type a text: what the automaton's tests share.
#pragma once

#include <string>

#include "core/hanbitmap_ime.h"

namespace ime_test {

// What `keys` leave typed with `layout`, the way an editor types them: a key
// commits its text, '\b' is the backspace key (the last jamo of the syllable
// being composed, or with nothing composed the last character), and the
// syllable being composed is committed at the end.
std::u32string TypeKeys(const HanImeLayout& layout, const std::string& keys);

// The keys that type `text` (Hangul syllables and what else the layout has a
// key for) with `layout`, syllable by syllable as a typist would; empty when a
// character has no key.
std::string KeysFor(const HanImeLayout& layout, const std::u32string& text);

// The code points of UTF-8 text.
std::u32string FromUtf8(const std::string& text);

}  // namespace ime_test
