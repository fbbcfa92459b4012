#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   fw::Routine Blink() {
//     co_await fw::Wait(2.0f);          // 2 s of game time (stands still at time scale 0)
//     co_await fw::WaitRealtime(1.0f);  // 1 s of unscaled time
//     co_await fw::NextFrame();         // the routine phase of the next frame
//     co_await fw::EndOfFrame();        // the end of this frame, after LateUpdate
//     co_await fw::WaitUntil([&] { return ready; });  // checked once per frame
//     co_await OtherRoutine();          // runs a nested routine to its end
//   }
//   StartCoroutine(Blink());
//
// g++ 12: a lambda that owns what it captures (a shared_ptr, say), written inside the
// co_await expression of WaitUntil, is destroyed twice. Name the predicate first:
//   auto done = [req] { return req->IsDone(); };  co_await fw::WaitUntil(done);
//
// A started routine runs at once up to its first co_await. It ends when its body
// returns, when stopped, or when its owner's object is deactivated or destroyed
// (its frame is then destroyed without resuming, so locals are cleaned up). A routine
// that stops itself (StopAllCoroutines, StopCoroutine of its own id, deactivating or
// destroying its own object) runs on to its next co_await; its frame is freed there.
//
// Two rules the compiler does not check:
// - Parameters are copied into the frame, but a reference parameter copies only the
//   reference: take parameters by value (std::string, not const std::string&), or the
//   routine reads a caller's temporary after it is gone.
// - The routine belongs to the component it is started on, not to the object whose
//   member function it is: b->StartCoroutine(a->Fade()) runs with a's `this` but is
//   stopped with b (its deactivation or destruction), so it may outlive a. Start a
//   routine on the component whose members it uses.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace fw {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double until = 0.0;  // time at which a GameTime / RealTime wait ends
  std::uint64_t frame = 0;  // NextFrame: resume in a frame after this one
  std::function<bool()> predicate;
  std::coroutine_handle<> child;  // Child: a nested routine that must end first
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<> parent;  // resumed when this nested routine ends
    std::uint64_t resumedPass = 0;   // the engine's pass that last resumed it
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await of a routine inside a routine: the outer one waits for the inner one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  // Starts the inner routine at once; it returns to whoever resumed the outer one.
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) {
    handle_.promise().parent = outer;
    outer.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0.0, 0, {}, handle_};
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
double GameTimeNow();
double RealTimeNow();
std::uint64_t FrameNow();
template <class F>
struct WaitAwaiter {
  F fill;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { fill(h.promise().wait); }
  void await_resume() const noexcept {}
};
template <class F>
WaitAwaiter(F) -> WaitAwaiter<F>;
}  // namespace detail

inline auto Wait(float seconds) {
  double until = detail::GameTimeNow() + seconds;
  return detail::WaitAwaiter{[until](RoutineWait& w) { w = {RoutineWait::Kind::GameTime, until, 0, {}, {}}; }};
}
inline auto WaitRealtime(float seconds) {
  double until = detail::RealTimeNow() + seconds;
  return detail::WaitAwaiter{[until](RoutineWait& w) { w = {RoutineWait::Kind::RealTime, until, 0, {}, {}}; }};
}
inline auto NextFrame() {
  std::uint64_t f = detail::FrameNow();
  return detail::WaitAwaiter{[f](RoutineWait& w) { w = {RoutineWait::Kind::NextFrame, 0.0, f, {}, {}}; }};
}
inline auto EndOfFrame() {
  return detail::WaitAwaiter{[](RoutineWait& w) { w = {RoutineWait::Kind::EndOfFrame, 0.0, 0, {}, {}}; }};
}
inline auto WaitUntil(std::function<bool()> predicate) {
  return detail::WaitAwaiter{[p = std::move(predicate)](RoutineWait& w) mutable {
    w = {RoutineWait::Kind::Until, 0.0, 0, std::move(p), {}};
  }};
}

// Names a started routine, for StopCoroutine. 0 is no routine.
using RoutineId = std::uint64_t;

}  // namespace fw
