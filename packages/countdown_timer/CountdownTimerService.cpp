#include "packages/countdown_timer/CountdownTimerService.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace fw {
namespace {
// Float durations and frame lengths do not add up exactly; this close to the duration
// the countdown counts as complete, so 100 frames of 0.02 s finish a 2-second timer.
constexpr double kCompleteTolerance = 1e-6;
}  // namespace

CountdownTimerService::~CountdownTimerService() {
  for (auto& t : timers_) {
    if (!t->isDone()) t->Finish(CountdownTimer::State::Cancelled, t->LiveElapsed());
    t->clock_ = nullptr;
    t->onComplete_ = nullptr;
    t->onUpdate_ = nullptr;
  }
}

std::shared_ptr<CountdownTimer> CountdownTimerService::Start(Engine& engine, float duration, const Object* owner,
                                                             CountdownTimer::CompleteFn onComplete,
                                                             CountdownTimer::UpdateFn onUpdate) {
  auto t = std::make_shared<CountdownTimer>(CountdownTimer::Key{}, &engine.time().time, duration, owner,
                                            std::move(onComplete), std::move(onUpdate));
  timers_.push_back(t);
  return t;
}

int CountdownTimerService::RunningCount() const {
  return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->isDone(); }));
}

void CountdownTimerService::Update() {
  const size_t n = timers_.size();  // timers registered by a callback start next frame
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<CountdownTimer> t = timers_[i];  // keeps it alive through its callbacks
    if (t->isDone()) continue;
    if (t->OwnerGone()) {
      t->Finish(CountdownTimer::State::Cancelled, t->LiveElapsed());
      continue;
    }
    const double raw = *t->clock_ - t->start_;
    const bool complete = raw >= static_cast<double>(t->duration_) - kCompleteTolerance;
    const float elapsed = complete ? t->duration_ : t->LiveElapsed();
    if (t->onUpdate_) t->onUpdate_(elapsed);
    if (t->isDone()) continue;  // cancelled by its own update callback
    if (complete) {
      t->Finish(CountdownTimer::State::Completed, t->duration_);
      if (t->onComplete_) t->onComplete_();
    }
  }
  // Done timers let go of their callbacks; callers' handles stay valid.
  std::erase_if(timers_, [](const std::shared_ptr<CountdownTimer>& t) {
    if (!t->isDone()) return false;
    t->onComplete_ = nullptr;
    t->onUpdate_ = nullptr;
    return true;
  });
}

}  // namespace fw
