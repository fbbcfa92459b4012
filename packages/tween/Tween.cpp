/*
 * Forwards Tween calls to the current engine's TweenService, turning relative delays into absolute
 * due times.
 */
#include "packages/tween/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "packages/tween/TweenService.h"

namespace fw {
namespace {
TweenService& Service() { return Engine::Current().Service<TweenService>(); }

// NaN needs its own test because NaN < 0 is false. At game time 12.5 a delay of -1 or NaN gives
// 12.5, and a delay of 2 gives 14.5. The sum is made in double so that short delays survive a
// large clock value.
double DueIn(float seconds) {
  double delay = std::isnan(seconds) || seconds < 0 ? 0.0 : static_cast<double>(seconds);
  return Time::timeAsDouble() + delay;
}
}  // namespace

DelayedCallId Tween::DelayedCall(float seconds, std::function<void()> action) {
  return Service().Add(DueIn(seconds), nullptr, std::move(action));
}

DelayedCallId Tween::DelayedCall(const Object* owner, float seconds, std::function<void()> action) {
  return Service().Add(DueIn(seconds), owner, std::move(action));
}

bool Tween::Cancel(DelayedCallId id) { return Service().Cancel(id); }

int Tween::CancelAll(const Object* owner) { return Service().CancelAll(owner); }

bool Tween::IsPending(DelayedCallId id) { return Service().IsPending(id); }

int Tween::PendingCount() { return Service().PendingCount(); }

}  // namespace fw
