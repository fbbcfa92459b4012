#pragma once
// EngineService: a per-engine subsystem that takes part in the frame loop (physics,
// audio, input, rendering, and the packages' timers). One instance of each type per
// engine, made on first use by Engine::Service<T>() and destroyed with the engine, in
// reverse creation order. Asking for a service that does not exist yet while the
// services are being torn down is a fatal error.
namespace fw {

// Where each service runs within a phase: lower first. Every service states its place
// here, so the order within a phase never depends on which service was used first.
// Services with the same number run in the order of their type names.
struct ServiceOrder {
  static constexpr int kInput = -1000;          // BeginFrame: devices' events
  static constexpr int kUi = -900;              // BeginFrame: pointer over the UI
  static constexpr int kTouchControls = 100;    // BeginFrame: controls from input and UI
  static constexpr int kPhysics = 200;          // FixedStep, AfterFixedStep
  static constexpr int kAnimation = 250;        // Update
  static constexpr int kNavigation = 260;       // Update
  // Delayed calls before countdown timers: a call due in the same frame as a timer's
  // end runs first (a mission's delayed win before its time-out's completion).
  static constexpr int kTween = 300;            // Update: delayed calls
  static constexpr int kCountdownTimers = 310;  // Update: countdowns
  static constexpr int kAdCallbacks = 400;      // Update: ad networks' callbacks
  static constexpr int kAdState = 410;          // ad networks' per-engine state
  static constexpr int kPrefabs = 500;          // no phase: loaded prefabs
  static constexpr int kRender = 1000;          // Update, Render
  static constexpr int kAudio = 1100;           // EndFrame
};

class EngineService {
 public:
  virtual ~EngineService() = default;
  // Frame phases, in frame order (see Engine.h).
  virtual void BeginFrame() {}      // input
  virtual void FixedStep() {}       // once per fixed step, after FixedUpdate (physics)
  virtual void AfterFixedStep() {}  // after the step (buffered trigger and collision events)
  virtual void Update() {}          // with routines, scheduled calls, delayed calls, timers
  virtual void Render() {}          // after end-of-frame routines
  virtual void EndFrame() {}        // after destroys and scene loads
  // Once after the first frame of a newly loaded scene (after EndFrame): the old
  // scene is gone and the new one has started, so a cache can let go of what no live
  // object uses any more. Not a frame phase: never in a steady frame.
  virtual void SceneSettled() {}
  // Place among services within every phase (a ServiceOrder constant).
  virtual int Order() const = 0;
};

}  // namespace fw
