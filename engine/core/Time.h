#pragma once
// Time of the running engine. All values are in seconds.
//
//   time              game time since start; stands still while timeScale is 0
//   deltaTime         game time of this frame (unscaledDeltaTime × timeScale); 0 at scale 0
//                     (inside FixedUpdate it is fixedDeltaTime)
//   unscaledTime / unscaledDeltaTime   the same without the time scale
//   smoothDeltaTime   deltaTime smoothed over recent frames
//   fixedDeltaTime    length of one physics step in game time (settable; bullet time
//                     scales it); steps run from an accumulator of game time
//   fixedUnscaledDeltaTime  the real time one physics step stands for:
//                     fixedDeltaTime / timeScale (fixedDeltaTime at scale 0, when no
//                     steps run); inside FixedUpdate unscaledDeltaTime is this value
//   realtimeSinceStartup  unscaled time since start (with a fixed frame length in
//                     headless runs, so simulated runs are repeatable)
//   frameCount        frames started so far
#include <cstdint>

namespace fw {

class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float seconds);
  static float fixedUnscaledDeltaTime();
  static float timeScale();
  // Negative values are treated as 0.
  static void set_timeScale(float scale);
  static float realtimeSinceStartup();
  static std::uint64_t frameCount();
  // The longest frame the fixed-step accumulator accepts (default 1/3 s).
  static float maximumDeltaTime();
  // True while FixedUpdate and the physics step run.
  static bool inFixedTimeStep();

  // Double-precision clocks, for schedulers.
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
};

}  // namespace fw
