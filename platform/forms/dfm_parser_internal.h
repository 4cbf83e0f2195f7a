// The text form file: the tree of objects and property values that describes a
// form and its components, as the form designer writes it:
//
//   object HanWin: THanWin          an object: its name, a colon, its class
//     Left = 56                     integer (decimal, or hexadecimal after $)
//     Caption = 'It''s'#13#10'ok'   string: quoted pieces ('' is a quote) and
//                                   #n byte codes, joined; + continues a line
//     BorderStyle = bsSingle        identifier (enumerations, colours, methods)
//     BorderIcons = [biSystemMenu]  set of identifiers, possibly empty
//     KeyPreview = True             boolean
//     Font.Name = 'Arial'           a dotted name sets a property of a property
//     object Child: TImage          nested objects, each closed by end
//     end
//   end
//
// Strings are byte strings: the file's bytes between the quotes are kept as they
// are (CP949 in our resources), and #n stands for the byte n (0..255). This reader
// only builds the tree; what the names mean is the form reader's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One property value of a form file.
struct DfmValue {
  enum Kind { kInteger, kString, kIdentifier, kSet, kBoolean };
  Kind kind = kInteger;
  std::int32_t integer = 0;      // kInteger
  bool boolean = false;          // kBoolean
  std::string text;              // kString: the bytes; kIdentifier: the name
  std::vector<std::string> set;  // kSet: the members in file order
};

// `Name = value`, with the line it stands on (counted from 1) for messages.
struct DfmProperty {
  std::string name;  // possibly dotted: "Font.Height"
  DfmValue value;
  int line = 0;
};

// `object Name: Class` with its properties in file order and its nested objects.
struct DfmObject {
  std::string name;
  std::string className;
  std::vector<DfmProperty> properties;
  std::vector<DfmObject> children;
  int line = 0;
};

// Parses the form file `text` (zero-terminated) into `root`: exactly one object,
// with only blanks and line breaks around it. Returns true, or false with `error`
// set to a message that names the line ("line 3: ..."); `root` is then undefined.
// Integers must fit in 32 bits; collections, binary data, lists and
// floating-point values are not supported and are reported as errors.
bool ParseDfm(const char* text, DfmObject& root, std::string& error);
