#pragma once
// CountdownTimer: one-shot countdowns in game time, with a per-frame update callback
// and a completion callback.
//
//   auto timer = fw::CountdownTimer::Register(120.0f,
//       [] { /* time is up */ },
//       [](float elapsed) { /* every frame: seconds since registration */ });
//   fw::CountdownTimer::Cancel(timer);        // or timer->Cancel()
//   float left = timer->GetTimeRemaining();   // still readable after the cancel
//
// Behaviour, per frame, in the engine's Update-services phase (after Update, routines
// and scheduled calls; before LateUpdate):
//   - elapsed = game time since registration (Time::time, so it stands still while the
//     time scale is 0), never more than the duration;
//   - the update callback runs with that elapsed value (also while the time scale is 0,
//     then with the same value as the frame before);
//   - in the frame the elapsed time reaches the duration, the update callback gets
//     exactly the duration, then the completion callback runs once and the timer is
//     done. A duration of 0 (or negative, or NaN) completes in the first such phase.
// A timer registered from a callback of this phase gets its first update next frame.
// After Cancel neither callback runs again, and the elapsed and remaining times keep
// the values they had at the moment of the cancel. Cancelling a done timer does
// nothing.
// Owner: a timer registered with an owner object is cancelled silently when that
// object is destroyed or pending destruction (seen at its next update).
// Lifetime: the handle may be kept as long as wanted; the timer's callbacks (and what
// they capture) are released once it is done. Timers belong to the current engine
// (Engine::Current(), which must exist at registration); when that engine is
// destroyed its running timers are cancelled. Main thread only.
// Costs: one allocation per registration; each frame costs O(running timers).
#include <functional>
#include <memory>

namespace fw {

class Object;
struct ObjectHandle;
class CountdownTimerService;

class CountdownTimer {
 public:
  using CompleteFn = std::function<void()>;
  using UpdateFn = std::function<void(float elapsedSeconds)>;

  static std::shared_ptr<CountdownTimer> Register(float duration, CompleteFn onComplete,
                                                  UpdateFn onUpdate = nullptr);
  static std::shared_ptr<CountdownTimer> Register(const Object* owner, float duration,
                                                  CompleteFn onComplete, UpdateFn onUpdate = nullptr);
  // Null-safe form of timer->Cancel().
  static void Cancel(const std::shared_ptr<CountdownTimer>& timer);
  // Timers of the current engine that are neither completed nor cancelled.
  static int RunningCount();

  void Cancel();
  float duration() const { return duration_; }
  // Seconds of game time since registration, at most the duration.
  float GetTimeElapsed() const;
  // duration − elapsed.
  float GetTimeRemaining() const;
  bool isCompleted() const { return state_ == State::Completed; }
  bool isCancelled() const { return state_ == State::Cancelled; }
  bool isDone() const { return state_ != State::Running; }

  // Made by Register only.
  struct Key {
   private:
    friend class CountdownTimerService;
    Key() = default;
  };
  CountdownTimer(Key, const double* clock, float duration, const Object* owner, CompleteFn onComplete,
                 UpdateFn onUpdate);

 private:
  friend class CountdownTimerService;
  enum class State { Running, Completed, Cancelled };

  // Elapsed game time right now, clamped to [0, duration].
  float LiveElapsed() const;
  bool OwnerGone() const;
  // Stops the timer at `elapsed` in `state`; callbacks are released by the service.
  void Finish(State state, float elapsed);

  const double* clock_;  // the engine's game time; null once the engine is gone
  double start_;
  float duration_;
  float frozenElapsed_ = 0;
  State state_ = State::Running;
  bool bound_;
  std::shared_ptr<ObjectHandle> owner_;
  CompleteFn onComplete_;
  UpdateFn onUpdate_;
};

}  // namespace fw
