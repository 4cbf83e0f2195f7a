// A recursive-descent reader of the text form file (see dfm_parser_internal.h).
#include <strings.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "platform/forms/dfm_parser_internal.h"

namespace {

// Deeper nesting than any form needs; the bound keeps a hostile file from
// exhausting the stack.
constexpr int kMaxDepth = 64;

// Builds the object tree in one walk over the zero-terminated text with a single position, at_,
// which goes back only to marks saved a few steps earlier. ParseFile reads the one root object;
// ParseObject calls itself for nested objects and ParseValue for each property, where the value's
// first character picks the reader. A parse step that fails stores its message through Fail and
// returns false, and its callers hand that false straight up, so the first error ends the parse.
// line_ has to move together with at_, or messages would name the wrong line.
class Parser {
 public:
  Parser(const char* text, std::string& error) : at_(text), error_(error) {}

  bool ParseFile(DfmObject& root) {
    SkipBlanks();
    if (!ParseObject(root, 0)) return false;
    SkipBlanks();
    if (*at_ != '\0') return Fail("text after the last end");
    return true;
  }

 private:
  // The cast matters for bytes above 127, as in CP949 text: where char is signed they are
  // negative, which isalpha does not accept.
  static bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
  }
  static bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  }

  // The result is false in every case, so that a caller can report and give up in one return
  // statement.
  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  void SkipBlanks() {
    while (*at_ == ' ' || *at_ == '\t' || *at_ == '\r' || *at_ == '\n') {
      if (*at_ == '\n') ++line_;
      ++at_;
    }
  }

  // A name of letters, digits and underscores; with `dotted`, parts joined by dots.
  bool ReadName(std::string& name, bool dotted) {
    SkipBlanks();
    if (!IsNameStart(*at_)) return Fail("a name is expected");
    name.clear();
    for (;;) {
      while (IsNameChar(*at_)) name += *at_++;
      // A dot is taken only when another part follows it: Font.Name is read whole, while the dot
      // of "Font." stays behind for the next step to refuse.
      if (!dotted || *at_ != '.' || !IsNameStart(at_[1])) break;
      name += *at_++;
    }
    return true;
  }

  bool Expect(char c, const char* what) {
    SkipBlanks();
    if (*at_ != c) return Fail(std::string(what) + " is expected");
    ++at_;
    return true;
  }

  // True when the next word is `word` (whole word, case-insensitive); consumes it.
  bool TakeKeyword(const char* word) {
    SkipBlanks();
    const std::size_t length = std::char_traits<char>::length(word);
    // The character after the word is looked at only when the whole word matched, so the read
    // stays within the text. It keeps a property called EndColor from passing for end.
    if (strncasecmp(at_, word, length) != 0 || IsNameChar(at_[length])) return false;
    at_ += length;
    return true;
  }

  bool ParseObject(DfmObject& object, int depth) {
    // The root stands at depth 0, so 64 levels are accepted and the 65th is refused.
    if (depth >= kMaxDepth) return Fail("objects nested too deeply");
    SkipBlanks();
    object.line = line_;
    if (!TakeKeyword("object")) return Fail("object is expected");
    std::string first;
    if (!ReadName(first, false)) return false;
    SkipBlanks();
    if (*at_ == ':') {  // object Name: Class; an unnamed component is just object Class
      ++at_;
      object.name = first;
      if (!ReadName(object.className, false)) return false;
    } else {
      object.className = first;
    }
    for (;;) {
      SkipBlanks();
      if (*at_ == '\0') return Fail("end of the text inside object " + object.name);
      if (TakeKeyword("end")) return true;
      const char* mark = at_;
      const int markLine = line_;
      if (TakeKeyword("object")) {
        // The nested call expects to read the keyword itself and notes its line, so position and
        // line both go back to the mark.
        at_ = mark;
        line_ = markLine;
        object.children.emplace_back();
        // The reference to the new child stays valid during the call, because the nested call adds
        // only to the child's own list and never to this one.
        if (!ParseObject(object.children.back(), depth + 1)) return false;
        continue;
      }
      if (TakeKeyword("inherited") || TakeKeyword("inline"))
        return Fail("inherited and inline objects are not supported");
      DfmProperty property;
      property.line = line_;
      if (!ReadName(property.name, true)) return false;
      if (!Expect('=', "=")) return false;
      if (!ParseValue(property.value)) return false;
      object.properties.push_back(std::move(property));
    }
  }

  bool ParseValue(DfmValue& value) {
    SkipBlanks();
    const char c = *at_;
    if (c == '\'' || c == '#') {
      value.kind = DfmValue::kString;
      return ParseString(value.text);
    }
    if (c == '[') {
      value.kind = DfmValue::kSet;
      return ParseSet(value.set);
    }
    if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      value.kind = DfmValue::kInteger;
      return ParseInteger(value.integer);
    }
    if (IsNameStart(c)) {
      std::string name;
      if (!ReadName(name, true)) return false;
      // True and False are recognised in any case; other names are kept as spelled, dots included.
      if (strcasecmp(name.c_str(), "True") == 0 || strcasecmp(name.c_str(), "False") == 0) {
        value.kind = DfmValue::kBoolean;
        value.boolean = strcasecmp(name.c_str(), "True") == 0;
      } else {
        value.kind = DfmValue::kIdentifier;
        value.text = name;
      }
      return true;
    }
    if (c == '(' || c == '<' || c == '{')
      return Fail("lists, collections and binary data are not supported");
    return Fail("a value is expected");
  }

  // Reads an optional sign, an optional $ and the digits, with no blanks between them. -$10 gives
  // -16.
  bool ParseInteger(std::int32_t& result) {
    bool negative = false;
    if (*at_ == '-' || *at_ == '+') negative = *at_++ == '-';
    const bool hex = *at_ == '$';
    if (hex) ++at_;
    const int base = hex ? 16 : 10;
    std::int64_t magnitude = 0;
    int digits = 0;
    for (;; ++at_, ++digits) {
      const auto c = static_cast<unsigned char>(*at_);
      int digit;
      if (std::isdigit(c)) {
        digit = c - '0';
      } else if (hex && std::isxdigit(c)) {
        digit = std::tolower(c) - 'a' + 10;
      } else {
        break;
      }
      magnitude = magnitude * base + digit;
      // Tested after each digit, so that a long run of digits cannot overflow: the value before
      // the next step is at most 2^32, and 16 times that fits easily in 64 bits.
      if (magnitude > (std::int64_t{1} << 32)) return Fail("integer out of range");
    }
    if (digits == 0) return Fail("digits are expected");
    // Otherwise 1.5 would be read as 1 and the rest reported as a bad property name.
    if (*at_ == '.' || IsNameChar(*at_)) return Fail("only whole numbers are supported");
    // $FFFFFFFF is how the designer writes -1 and colours with the top bit set.
    if (hex && !negative && magnitude <= 0xFFFFFFFF) {
      result = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
      return true;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // The range is tested with the sign applied, so -2147483648 passes and 2147483648 does not.
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return Fail("integer out of range");
    result = static_cast<std::int32_t>(signedValue);
    return true;
  }

  // Quoted pieces and #n codes, side by side; a + between them may break the line.
  bool ParseString(std::string& text) {
    text.clear();
    for (;;) {
      if (*at_ == '\'') {
        ++at_;
        for (;;) {
          if (*at_ == '\0' || *at_ == '\n' || *at_ == '\r')
            return Fail("string not closed on its line");
          // Of two quotes side by side the first is skipped and the second kept, so 'It''s' gives
          // It's; a single quote ends the piece.
          if (*at_ == '\'') {
            if (at_[1] != '\'') break;
            ++at_;
          }
          text += *at_++;
        }
        ++at_;
      } else if (*at_ == '#') {
        ++at_;
        std::int32_t code = 0;
        // ParseInteger would take a sign, so it is ruled out first. If ParseInteger itself failed,
        // its more exact message is kept, which relies on error_ being empty when the parse
        // starts.
        if (*at_ == '-' || *at_ == '+' || !ParseInteger(code)) {
          return error_.empty() ? Fail("a character code is expected after #") : false;
        }
        if (code < 0 || code > 255) return Fail("character code outside 0..255");
        text += static_cast<char>(code);
      } else {
        break;
      }
      // A + joins the next piece, which may stand on the next line.
      const char* mark = at_;
      const int markLine = line_;
      SkipBlanks();
      if (*at_ == '+') {
        ++at_;
        SkipBlanks();
        if (*at_ != '\'' && *at_ != '#') return Fail("a string is expected after +");
      } else {
        // Without a + the blanks are given back, and the line count with them, so that no line is
        // counted twice. Pieces must then touch: 'a'#13 is one string, but in 'a' #13 the string
        // ends after the a.
        at_ = mark;
        line_ = markLine;
      }
    }
    return true;
  }

  bool ParseSet(std::vector<std::string>& members) {
    ++at_;  // [
    SkipBlanks();
    if (*at_ == ']') {
      ++at_;
      return true;
    }
    // Every round needs a name, so [a,] is an error. Repeated members are kept.
    for (;;) {
      std::string name;
      if (!ReadName(name, false)) return false;
      members.push_back(name);
      SkipBlanks();
      if (*at_ == ']') {
        ++at_;
        return true;
      }
      if (!Expect(',', ", or ]")) return false;
    }
  }

  const char* at_;
  int line_ = 1;
  std::string& error_;
};

}  // namespace

// The error is emptied first because ParseString tests for that, and root is replaced so that
// nothing of an earlier tree remains.
bool ParseDfm(const char* text, DfmObject& root, std::string& error) {
  error.clear();
  root = DfmObject();
  if (text == nullptr) {
    error = "line 1: no text";
    return false;
  }
  Parser parser(text, error);
  return parser.ParseFile(root);
}
