// TForm: a top-level window whose events the message loop delivers.
#include <algorithm>
#include <memory>

#include "platform/forms/forms_internal.h"
#include "platform/forms/vcl_forms.h"

// A form stays in the shared list of forms from construction to destruction, and showing and
// closing are left to FormsInternal, whose work the open flag reflects.
TForm::TForm(TComponent* AOwner)
    : TControl(AOwner), Font(&font_), window_(std::make_unique<TFormWindowState>()) {
  FormsInternal::Forms().push_back(this);
}

TForm::~TForm() {
  if (window_->open) FormsInternal::Backend()->CloseWindow(this);
  window_->open = false;
  auto& forms = FormsInternal::Forms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  // A form waiting to be freed leaves that list too, or AfterEvent would delete it a second time.
  auto& doomed = FormsInternal::FormsToFree();
  doomed.erase(std::remove(doomed.begin(), doomed.end(), this), doomed.end());
  if (Application->MainForm == this) Application->MainForm = nullptr;
}

void TForm::Show() { FormsInternal::ShowForm(this); }

void TForm::Close() { FormsInternal::CloseForm(this); }

bool TForm::Showing() const { return window_->open; }
