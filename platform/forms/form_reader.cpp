// Reading a form resource into a form: properties, components, events.
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "platform/forms/dfm_parser_internal.h"
#include "platform/forms/form_resource.h"
#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_timer.h"

namespace {

// Applies the text of a form resource to a form that already exists. ParseDfm first builds the
// whole tree; Reader then sets the form's own properties in file order and after them creates the
// components one by one. Enumerated names are looked up in the fixed tables below, methods and
// fields in the TFormClassInfo of the form's class. The first mismatch throws EReadError and ends
// the reading, with everything set before it left in place. line_ and where_ are updated ahead of
// each step, because the error message is made from them.
template <class Value>
struct Named {
  const char* name;
  Value value;
};

constexpr Named<TFormBorderStyle> kBorderStyles[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin},
};
constexpr Named<TBorderIcon> kBorderIcons[] = {
    {"biSystemMenu", biSystemMenu},
    {"biMinimize", biMinimize},
    {"biMaximize", biMaximize},
    {"biHelp", biHelp},
};
constexpr Named<TFontStyle> kFontStyles[] = {
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};
constexpr Named<TColor> kColors[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},     {"clNavy", clNavy},
    {"clGray", clGray},   {"clSilver", clSilver}, {"clRed", clRed},         {"clLime", clLime},
    {"clBlue", clBlue},   {"clWhite", clWhite},   {"clBtnFace", clBtnFace},
};
constexpr Named<TFontCharset> kCharsets[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},       {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},   {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {"HANGEUL_CHARSET", HANGEUL_CHARSET}, {"JOHAB_CHARSET", JOHAB_CHARSET},
    {"GB2312_CHARSET", GB2312_CHARSET},   {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
};

// Compares with case, so bssingle does not find bsSingle. The result points into the table, or is
// null for an unknown name.
template <class Value, std::size_t N>
const Value* Find(const Named<Value> (&table)[N], const std::string& name) {
  for (const auto& entry : table)
    if (name == entry.name) return &entry.value;
  return nullptr;
}

// Serves one reading of one resource: the position kept for messages is never reset.
class Reader {
 public:
  Reader(TForm* form, const TFormClassInfo& info) : form_(form), info_(info) {}

  void Read(const char* resource) {
    DfmObject root;
    std::string error;
    // The parser's message already begins with its line, so it goes to Throw directly; Fail would
    // put a second line number before it.
    if (!ParseDfm(resource, root, error)) Throw(error);
    line_ = root.line;
    // where_ is still empty here, so this message names only the line.
    if (root.className != info_.className)
      Fail("the resource describes a " + root.className + ", not a " + info_.className);
    form_->Name = root.name;
    // File order decides where properties overlap. Width = 400 followed by ClientWidth = 392
    // leaves both at 392; the other way round Width ends at 400.
    for (const DfmProperty& property : root.properties) {
      line_ = property.line;
      where_ = root.name + "." + property.name;
      SetFormProperty(property);
    }
    // Components come after all the form's properties, even though the tree keeps no record of how
    // the two were interleaved in the file.
    for (const DfmObject& child : root.children) ReadComponent(child);
  }

 private:
  [[noreturn]] void Throw(const std::string& lineAndWhat) {
    throw EReadError("Error reading the form resource of " + std::string(info_.className) + ", " +
                     lineAndWhat);
  }
  [[noreturn]] void Fail(const std::string& what) {
    Throw("line " + std::to_string(line_) + ": " + (where_.empty() ? "" : where_ + ": ") + what);
  }

  // ---- values -------------------------------------------------------------

  std::int32_t Integer(const DfmProperty& property) {
    if (property.value.kind != DfmValue::kInteger) Fail("an integer is expected");
    return property.value.integer;
  }
  // Both bounds are allowed values.
  std::int32_t Integer(const DfmProperty& property, std::int32_t low, std::int32_t high) {
    const std::int32_t value = Integer(property);
    if (value < low || value > high)
      Fail("the value " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
           std::to_string(high));
    return value;
  }
  bool Boolean(const DfmProperty& property) {
    if (property.value.kind != DfmValue::kBoolean) Fail("True or False is expected");
    return property.value.boolean;
  }
  std::string String(const DfmProperty& property) {
    if (property.value.kind != DfmValue::kString) Fail("a string is expected");
    return property.value.text;
  }
  template <class Value, std::size_t N>
  Value Identifier(const DfmProperty& property, const Named<Value> (&table)[N]) {
    if (property.value.kind != DfmValue::kIdentifier) Fail("a name is expected");
    const Value* value = Find(table, property.value.text);
    if (value == nullptr) Fail(property.value.text + " is not a known value");
    return *value;
  }
  // An integer, or one of the named values.
  template <class Value, std::size_t N>
  Value IntegerOrIdentifier(const DfmProperty& property, const Named<Value> (&table)[N],
                            std::int32_t low, std::int32_t high) {
    // A named value is taken from the table without the range test; low and high bind only
    // numbers. For a colour, $80000005 is refused, since the parser delivers it as a negative
    // number.
    if (property.value.kind == DfmValue::kIdentifier) return Identifier(property, table);
    return static_cast<Value>(Integer(property, low, high));
  }
  template <class E, std::size_t N>
  TEnumSet<E> Set(const DfmProperty& property, const Named<E> (&table)[N]) {
    if (property.value.kind != DfmValue::kSet) Fail("a set is expected");
    // Starts from an empty set, so [] clears whatever the property held before, and a member named
    // twice counts once.
    TEnumSet<E> set;
    for (const std::string& member : property.value.set) {
      const E* value = Find(table, member);
      if (value == nullptr) Fail(member + " is not a member of this set");
      set << *value;
    }
    return set;
  }

  // The published method the property names, as a handler of the event's type.
  template <class Event>
  void Bind(const DfmProperty& property, Event& event) {
    // Looks the name up among the methods the form's class publishes and makes a handler tied to
    // this form. The event is changed only once a handler of the right type is found.
    if (property.value.kind != DfmValue::kIdentifier) Fail("a method name is expected");
    const std::string& name = property.value.text;
    for (const TPublishedMethod& method : info_.methods) {
      if (name != method.name) continue;
      TEventClosure closure = method.bind(form_);
      // The closure holds one of several handler types, and get_if gives null unless it is exactly
      // this event's. A method bound with the parameters of OnShow can therefore not be set as
      // OnKeyPress.
      Event* handler = std::get_if<Event>(&closure);
      if (handler == nullptr) Fail(name + " does not take the parameters of this event");
      event = std::move(*handler);
      return;
    }
    Fail(std::string(info_.className) + " has no published method " + name);
  }

  // ---- the form -----------------------------------------------------------

  void SetFormProperty(const DfmProperty& p) {
    const std::string& n = p.name;
    // Sizes go up to 65536; Left and Top take the full 32-bit range, negative values included.
    const std::int32_t kSize = 1 << 16;
    if (n == "Left") {
      form_->Left = Integer(p);
    } else if (n == "Top") {
      form_->Top = Integer(p);
    } else if (n == "Width") {
      form_->Width = Integer(p, 0, kSize);
    } else if (n == "Height") {
      form_->Height = Integer(p, 0, kSize);
    } else if (n == "ClientWidth") {
      // The outer size follows the client size, as it does in ReportClientSize: this platform
      // counts no frame.
      form_->ClientWidth = form_->Width = Integer(p, 0, kSize);
    } else if (n == "ClientHeight") {
      form_->ClientHeight = form_->Height = Integer(p, 0, kSize);
    } else if (n == "Caption") {
      form_->Caption = String(p);
    } else if (n == "BorderIcons") {
      form_->BorderIcons = Set(p, kBorderIcons);
    } else if (n == "BorderStyle") {
      form_->BorderStyle = Identifier(p, kBorderStyles);
    } else if (n == "Color") {
      form_->Color = IntegerOrIdentifier(p, kColors, 0, 0xFFFFFF);
    } else if (n == "Font.Charset") {
      form_->Font->Charset = IntegerOrIdentifier(p, kCharsets, 0, 255);
    } else if (n == "Font.Color") {
      form_->Font->Color = IntegerOrIdentifier(p, kColors, 0, 0xFFFFFF);
    } else if (n == "Font.Height") {
      // The one size that may be negative, down to -65536.
      form_->Font->Height = Integer(p, -kSize, kSize);
    } else if (n == "Font.Name") {
      form_->Font->Name = String(p);
    } else if (n == "Font.Style") {
      form_->Font->Style = Set(p, kFontStyles);
    } else if (n == "KeyPreview") {
      form_->KeyPreview = Boolean(p);
    } else if (n == "PixelsPerInch") {
      form_->PixelsPerInch = Integer(p, 1, kSize);
    } else if (n == "TextHeight") {
      form_->TextHeight = Integer(p, 0, kSize);
    } else if (n == "OnShow") {
      Bind(p, form_->OnShow);
    } else if (n == "OnResize") {
      Bind(p, form_->OnResize);
    } else if (n == "OnKeyPress") {
      Bind(p, form_->OnKeyPress);
    } else if (n == "OnClose") {
      Bind(p, form_->OnClose);
    } else {
      Fail("TForm has no such property");
    }
  }

  // ---- components ---------------------------------------------------------

  void ReadComponent(const DfmObject& object) {
    line_ = object.line;
    where_ = object.name.empty() ? object.className : object.name;
    if (!object.children.empty()) Fail("a " + object.className + " cannot hold components");
    // Tested before the new component exists, so that it cannot meet its own name. Unnamed
    // components skip the test and may occur repeatedly.
    if (!object.name.empty() && form_->FindComponent(object.name) != nullptr)
      Fail("the form has a component of this name already");
    TComponent* component = nullptr;
    TImage* image = nullptr;
    TTimer* timer = nullptr;
    if (object.className == "TImage") {
      component = image = new TImage(form_);
    } else if (object.className == "TTimer") {
      component = timer = new TTimer(form_);
    } else {
      Fail("there is no component class " + object.className);
    }
    // From here on the form owns the component and frees it should reading fail.
    component->Name = object.name;
    // A named component must have a published field in the form's class, which is set to point at
    // it. An unnamed one needs no field and is reachable only through the form's component list.
    if (!object.name.empty()) {
      const TPublishedComponent* field = nullptr;
      for (const TPublishedComponent& entry : info_.components)
        if (object.name == entry.name) field = &entry;
      if (field == nullptr)
        Fail(std::string(info_.className) + " has no published field " + object.name);
      // A false result means that the field is of another component class than the resource names.
      if (!field->assign(form_, component))
        Fail("the field " + object.name + " of " + info_.className + " does not hold a " +
             object.className);
    }
    for (const DfmProperty& property : object.properties) {
      line_ = property.line;
      where_ = (object.name.empty() ? object.className : object.name) + "." + property.name;
      // Exactly one of the two pointers is set here, as Fail has thrown for any other class.
      if (image != nullptr) SetControlProperty(image, property, "TImage");
      if (timer != nullptr) SetTimerProperty(timer, property);
    }
  }

  // Handles only the position and size; className serves the message alone.
  void SetControlProperty(TControl* control, const DfmProperty& p, const char* className) {
    const std::string& n = p.name;
    if (n == "Left") {
      control->Left = Integer(p);
    } else if (n == "Top") {
      control->Top = Integer(p);
    } else if (n == "Width") {
      control->Width = Integer(p, 0, 1 << 16);
    } else if (n == "Height") {
      control->Height = Integer(p, 0, 1 << 16);
    } else {
      Fail(std::string(className) + " has no such property");
    }
  }

  void SetTimerProperty(TTimer* timer, const DfmProperty& p) {
    const std::string& n = p.name;
    if (n == "Enabled") {
      timer->Enabled = Boolean(p);
    } else if (n == "Interval") {
      // The parser delivers signed 32-bit numbers, so the largest interval is 2147483647. A
      // negative one is refused before the cast could turn it into a huge value.
      timer->Interval = static_cast<unsigned>(Integer(p, 0, INT32_MAX));
    } else if (n == "OnTimer") {
      Bind(p, timer->OnTimer);
    } else if (n == "Left" || n == "Top") {
      // Called for its check alone: a value that is no integer is still an error.
      Integer(p);  // where the designer shows the component's icon: nothing at run time
    } else {
      Fail("TTimer has no such property");
    }
  }

  TForm* form_;
  // Held by reference, so the class description has to outlive the reader.
  const TFormClassInfo& info_;
  // The line and the component or property being read, for Fail.
  int line_ = 0;
  std::string where_;
};

}  // namespace

// The reader lasts for this one call. A null resource ends in EReadError too, through the parser's
// "no text" message.
void ReadFormResource(TForm* form, const char* resource, const TFormClassInfo& info) {
  Reader(form, info).Read(resource);
}
