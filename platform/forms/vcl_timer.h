// Our stand-in for the VCL's timer component. Threads: one thread only, the
// user-interface thread, like the forms (vcl_forms.h).
#pragma once

#include <cstdint>

#include "platform/forms/vcl_events.h"
#include "platform/vcl_controls.h"

// Calls OnTimer every Interval milliseconds while Enabled. The ticks come from
// the message loop on the user-interface thread, after the pending input, never
// while another handler runs, and do not pile up: a tick that comes late is
// followed by the next one a whole interval later. As on Windows, an interval
// below 10 ms counts as 10 ms. A timer ticks only while Enabled, Interval is not 0
// and OnTimer is set, and, when a form owns it, while that form is shown; closing
// the form stops it (Enabled becomes false). Changing Enabled or Interval starts
// the count afresh.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled = true;
  unsigned Interval = 1000;  // milliseconds
  TNotifyEvent OnTimer;

 private:
  friend struct FormsInternal;
  bool running_ = false;          // counting towards a tick
  unsigned countedInterval_ = 0;  // the Interval the count started with
  std::uint64_t due_ = 0;         // when the next tick is due, in the loop's milliseconds
};

// The shortest interval the message loop keeps, in milliseconds.
constexpr unsigned USER_TIMER_MINIMUM = 10;
