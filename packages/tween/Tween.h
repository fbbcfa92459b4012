#pragma once
// Tween: delayed calls in game time.
//
//   fw::Tween::DelayedCall(2.0f, [] { ... });          // once, 2 s of game time later
//   auto id = fw::Tween::DelayedCall(this, 1.0f, ...); // dropped if `this` is destroyed
//   fw::Tween::Cancel(id);
//
// Timing: a call is due `seconds` of game time after it was made (Time::time), so it
// stands still while the time scale is 0. Due calls run once each, in the engine's
// Update-services phase (after Update, routines and scheduled calls; before
// LateUpdate), in the order they were made. A call made from inside a delayed call
// waits at least until the next frame. Negative or NaN delays count as 0.
// Owner: a call bound to an object is silently dropped when that object is destroyed
// or pending destruction; a null owner means unbound.
// State belongs to the current engine (Engine::Current(), which must exist) and ends
// with it; pending calls of a destroyed engine never run. Main thread only.
// Costs: making a call is amortised O(1); cancelling one and each frame cost
// O(pending calls).
#include <cstdint>
#include <functional>

namespace fw {

class Object;

// Identifies one delayed call; 0 is never a valid id.
using DelayedCallId = std::uint64_t;

class Tween {
 public:
  static DelayedCallId DelayedCall(float seconds, std::function<void()> action);
  static DelayedCallId DelayedCall(const Object* owner, float seconds, std::function<void()> action);
  // True when the call was still pending; it will not run.
  static bool Cancel(DelayedCallId id);
  // Cancels every pending call bound to `owner`; returns how many.
  static int CancelAll(const Object* owner);
  static bool IsPending(DelayedCallId id);
  static int PendingCount();
};

}  // namespace fw
