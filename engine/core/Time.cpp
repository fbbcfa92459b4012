/*
 * Reads the current engine's time state, which holds all the clocks, so the values follow
 * whichever engine is current. The delta getters switch to the physics step's lengths while a
 * fixed step runs, letting the same code work in both kinds of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace fw {
namespace {
Engine::TimeState& T() { return Engine::Current().time(); }
}  // namespace

// The clock is kept as a double and narrowed only here, so float rounding never builds up in it.
float Time::time() { return static_cast<float>(T().time); }
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().inFixedStep ? fixedUnscaledDeltaTime() : T().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::fixedUnscaledDeltaTime() {
  const auto& t = T();
  // A 0.02 s step at scale 0.5 stands for 0.04 s of real time; the test avoids dividing by zero.
  return t.timeScale > 0 ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}
// The floor keeps the step length above zero.
void Time::set_fixedDeltaTime(float seconds) { T().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::timeScale() { return T().timeScale; }
void Time::set_timeScale(float scale) { T().timeScale = std::max(scale, 0.0f); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
std::uint64_t Time::frameCount() { return T().frameCount; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
double Time::timeAsDouble() { return T().time; }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }

namespace detail {
double GameTimeNow() { return T().time; }
double RealTimeNow() { return T().realtime; }
std::uint64_t FrameNow() { return T().frameCount; }
}  // namespace detail

}  // namespace fw
