// The timers: the list of them, their counts, and their ticks, which the
// window backends' message loops ask for (RunTimers, MillisecondsToNextTick).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/forms/forms_internal.h"
#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_timer.h"
#include "platform/user.h"

namespace {

unsigned EffectiveInterval(const TTimer* timer) {
  return std::max(timer->Interval, USER_TIMER_MINIMUM);
}

// The form that owns the component, directly, or null.
TForm* OwningForm(const TComponent* component) { return dynamic_cast<TForm*>(component->Owner); }

bool ShouldRun(const TTimer* timer) {
  if (!timer->Enabled || timer->Interval == 0 || !timer->OnTimer) return false;
  const TForm* form = OwningForm(timer);
  return form == nullptr || form->Showing();
}

}  // namespace

void FormsInternal::SyncTimers(std::uint64_t now) {
  for (TTimer* timer : Timers()) {
    const bool run = ShouldRun(timer);
    if (!run) {
      StopTimer(timer);
    } else if (!TimerRunning(timer) || TimerCountedInterval(timer) != timer->Interval) {
      StartTimer(timer, now);
    }
  }
}

std::vector<TTimer*>& FormsInternal::Timers() {
  static auto* timers = new std::vector<TTimer*>;
  return *timers;
}

void FormsInternal::StartTimer(TTimer* timer, std::uint64_t now) {
  timer->running_ = true;
  timer->countedInterval_ = timer->Interval;
  timer->due_ = now + EffectiveInterval(timer);
}

void FormsInternal::StopTimer(TTimer* timer) { timer->running_ = false; }

bool FormsInternal::TimerRunning(const TTimer* timer) { return timer->running_; }

unsigned FormsInternal::TimerCountedInterval(const TTimer* timer) {
  return timer->countedInterval_;
}

void FormsInternal::StopTimersOf(TForm* form) {
  for (TTimer* timer : Timers()) {
    if (OwningForm(timer) != form) continue;
    timer->Enabled = false;
    timer->running_ = false;
  }
}

int FormsInternal::RunTimers(std::uint64_t now, bool all) {
  // A tick never interrupts a handler, not even one waiting in a nested loop.
  if (HandlerDepth() > 0) return 0;
  SyncTimers(now);
  // Handlers may make or delete timers: walk a copy and skip the ones gone.
  const std::vector<TTimer*> timers = Timers();
  int ticks = 0;
  for (TTimer* timer : timers) {
    if (Application->Terminated()) break;
    const auto& alive = Timers();
    if (std::find(alive.begin(), alive.end(), timer) == alive.end()) continue;
    // Settings may have changed in the handler of the timer before.
    if (!ShouldRun(timer) || !timer->running_) continue;
    if (!all && timer->due_ > now) continue;
    timer->due_ = now + EffectiveInterval(timer);
    ++ticks;
    Guarded([timer] { timer->OnTimer(timer); });
    AfterEvent();
  }
  return ticks;
}

int FormsInternal::MillisecondsToNextTick(std::uint64_t now) {
  SyncTimers(now);
  std::int64_t next = -1;
  for (const TTimer* timer : Timers()) {
    if (!timer->running_) continue;
    const std::int64_t wait =
        timer->due_ > now ? static_cast<std::int64_t>(timer->due_ - now) : std::int64_t{0};
    if (next < 0 || wait < next) next = wait;
  }
  return static_cast<int>(std::min<std::int64_t>(next, 1 << 30));
}

// ---------------------------------------------------------------------------
// TTimer
// ---------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { FormsInternal::Timers().push_back(this); }

TTimer::~TTimer() {
  auto& timers = FormsInternal::Timers();
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}
