// Event types of the form layer. A handler is any callable; the form resource
// binds the form class's own methods (see form_resource.h). Threads: handlers are
// called on the user-interface thread only (vcl_forms.h).
#pragma once

#include <functional>

class TObject;

// What closing a form does, chosen by its OnClose handler: nothing, hide it,
// free it, or minimise it. Closing the main form ends the application unless the
// action is caNone.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// An event that only tells who sent it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
// A typed character; the handler may change it, and setting it to 0 consumes it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// The form is closing; the handler may change the action.
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
