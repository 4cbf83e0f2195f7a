// handemo, the demonstration program: its entry. Starts the application object,
// makes the main window from its form resource and runs the message loop until
// the window closes.
#include <exception>

#include "app/Sample.h"
#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_sysutils.h"

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(HanWin);
    Application->Run();
  } catch (Exception& exception) {
    Application->ShowException(&exception);
  } catch (std::exception& failure) {
    // The language's own errors (out of memory, say) are shown the same way.
    Exception exception(failure.what());
    Application->ShowException(&exception);
  }
  return 0;
}
