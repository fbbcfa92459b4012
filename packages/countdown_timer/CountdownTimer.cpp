/*
 * Creates timers through the current engine's CountdownTimerService and derives their elapsed time
 * from a pointer to the engine's clock instead of adding up frames. While a timer runs, elapsed is
 * clock minus start; Finish freezes the value, and the getters read the frozen one from then on.
 * The service runs the callbacks and releases them.
 */
#include "packages/countdown_timer/CountdownTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "packages/countdown_timer/CountdownTimerService.h"

namespace fw {

std::shared_ptr<CountdownTimer> CountdownTimer::Register(float duration, CompleteFn onComplete, UpdateFn onUpdate) {
  return Register(nullptr, duration, std::move(onComplete), std::move(onUpdate));
}

std::shared_ptr<CountdownTimer> CountdownTimer::Register(const Object* owner, float duration, CompleteFn onComplete,
                                                         UpdateFn onUpdate) {
  Engine& engine = Engine::Current();
  return engine.Service<CountdownTimerService>().Start(engine, duration, owner, std::move(onComplete),
                                                       std::move(onUpdate));
}

void CountdownTimer::Cancel(const std::shared_ptr<CountdownTimer>& timer) {
  if (timer) timer->Cancel();
}

int CountdownTimer::RunningCount() { return Engine::Current().Service<CountdownTimerService>().RunningCount(); }

CountdownTimer::CountdownTimer(Key, const double* clock, float duration, const Object* owner, CompleteFn onComplete,
                               UpdateFn onUpdate)
    : clock_(clock),
      start_(clock ? *clock : 0.0),
      duration_(std::isnan(duration) || duration < 0 ? 0.0f : duration),
      bound_(owner != nullptr),
      owner_(owner ? owner->Handle() : nullptr),
      onComplete_(std::move(onComplete)),
      onUpdate_(std::move(onUpdate)) {}

// The callbacks are left in place, since this call may come from inside one of them; the service
// drops them at the end of its Update.
void CountdownTimer::Cancel() {
  if (state_ != State::Running) return;
  Finish(State::Cancelled, LiveElapsed());
}

float CountdownTimer::GetTimeElapsed() const { return state_ == State::Running ? LiveElapsed() : frozenElapsed_; }

float CountdownTimer::GetTimeRemaining() const { return duration_ - GetTimeElapsed(); }

float CountdownTimer::LiveElapsed() const {
  if (!clock_) return frozenElapsed_;
  double e = *clock_ - start_;
  // A 2-second timer read 2.3 seconds after its start gives 2, so the remaining time does not go
  // negative.
  return static_cast<float>(std::clamp(e, 0.0, static_cast<double>(duration_)));
}

bool CountdownTimer::OwnerGone() const {
  if (!bound_) return false;
  // A bound timer without a handle counts as orphaned; `bound_` tells it from one registered
  // without an owner.
  return !owner_ || !owner_->ptr || owner_->ptr->IsPendingDestroy();
}

void CountdownTimer::Finish(State state, float elapsed) {
  frozenElapsed_ = elapsed;
  state_ = state;
}

}  // namespace fw
