// Forms built from their form resource. A form class publishes what its resource
// may name: its component fields and its event handlers, each by name. Reading
// the resource then sets the form's properties, creates the components (owned by
// the form), stores each in the field of its name and binds the events to the
// methods of the names the resource gives:
//
//   const TFormClassInfo TMyForm::ClassInfo = {
//       "TMyForm",
//       {PublishComponent<&TMyForm::Picture>("Picture")},
//       {PublishMethod<&TMyForm::FormShow>("FormShow")},
//   };
//   TMyForm::TMyForm(TComponent* Owner) : TForm(Owner) {
//     ReadFormResource(this, MyFormResource, ClassInfo);
//   }
//
// The component classes a resource may create are TImage and TTimer.
#pragma once

#include <type_traits>
#include <variant>
#include <vector>

#include "platform/forms/vcl_events.h"

class TComponent;
class TForm;

// A handler bound to one form instance, in the type of the event it serves.
using TEventClosure = std::variant<TNotifyEvent, TKeyPressEvent, TCloseEvent>;

// A component field of a form class: its name, and how to store a component
// into it (false when the component is not of the field's class).
struct TPublishedComponent {
  const char* name;
  bool (*assign)(TForm* form, TComponent* component);
};

// An event handler of a form class: its name, and how to bind it to an instance.
struct TPublishedMethod {
  const char* name;
  TEventClosure (*bind)(TForm* form);
};

// What a form class publishes. `className` must be the class of the resource's
// root object.
struct TFormClassInfo {
  const char* className;
  std::vector<TPublishedComponent> components;
  std::vector<TPublishedMethod> methods;
};

// Reads the text form file `resource` (CP949, zero-terminated) into `form`:
// properties of the root object go to the form, each nested object becomes a
// component of its class owned by the form and is stored in the published field
// of its name (an object without one is still created), and every On... property
// binds the published method of that name. Throws EReadError, naming the line,
// for a syntax error, an unknown class, field, property or method, a value of the
// wrong kind, or a handler whose parameters do not fit the event; the components
// made until then stay owned by the form, which frees them.
void ReadFormResource(TForm* form, const char* resource, const TFormClassInfo& info);

// ---------------------------------------------------------------------------
// Building the published entries from member pointers
// ---------------------------------------------------------------------------
namespace form_resource_detail {

template <class T>
struct MemberOf;
template <class Class, class Member>
struct MemberOf<Member Class::*> {
  using Owner = Class;
  using Type = Member;
};

template <auto Field>
bool AssignField(TForm* form, TComponent* component) {
  using Traits = MemberOf<decltype(Field)>;
  using Component = std::remove_pointer_t<typename Traits::Type>;
  auto* typed = dynamic_cast<Component*>(component);
  if (typed == nullptr) return false;
  static_cast<typename Traits::Owner*>(form)->*Field = typed;
  return true;
}

template <class Form>
TEventClosure Closure(Form* form, void (Form::*method)(TObject*)) {
  return TNotifyEvent([form, method](TObject* Sender) { (form->*method)(Sender); });
}
template <class Form>
TEventClosure Closure(Form* form, void (Form::*method)(TObject*, char&)) {
  return TKeyPressEvent(
      [form, method](TObject* Sender, char& Key) { (form->*method)(Sender, Key); });
}
template <class Form>
TEventClosure Closure(Form* form, void (Form::*method)(TObject*, TCloseAction&)) {
  return TCloseEvent(
      [form, method](TObject* Sender, TCloseAction& Action) { (form->*method)(Sender, Action); });
}

template <auto Method>
TEventClosure BindMethod(TForm* form) {
  using Form = typename MemberOf<decltype(Method)>::Owner;
  return Closure(static_cast<Form*>(form), Method);
}

}  // namespace form_resource_detail

// The published entry of the component field `Field` (a pointer member of the form
// class to a component class), under the name `name`.
template <auto Field>
TPublishedComponent PublishComponent(const char* name) {
  return {name, &form_resource_detail::AssignField<Field>};
}

// The published entry of the handler `Method` (a member function of the form class
// taking (TObject*), (TObject*, char&) or (TObject*, TCloseAction&)), under `name`.
template <auto Method>
TPublishedMethod PublishMethod(const char* name) {
  return {name, &form_resource_detail::BindMethod<Method>};
}
