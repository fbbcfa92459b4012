#pragma once
// EngineService: a per-engine subsystem that takes part in the frame loop (physics,
// audio, input, rendering, and the packages' timers). One instance of each type per
// engine, made on first use by Engine::Service<T>() and destroyed with the engine.
namespace fw {

class EngineService {
 public:
  virtual ~EngineService() = default;
  // Frame phases, in frame order (see Engine.cpp).
  virtual void BeginFrame() {}      // input
  virtual void FixedStep() {}       // once per physics step, before FixedUpdate
  virtual void AfterFixedStep() {}  // after FixedUpdate (trigger events)
  virtual void Update() {}          // with routines, scheduled calls, delayed calls, timers
  virtual void Render() {}          // after end-of-frame routines
  virtual void EndFrame() {}        // after destroys and scene loads
  // Order among services within a phase: lower first.
  virtual int Order() const { return 0; }
};

}  // namespace fw
