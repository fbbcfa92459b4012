#pragma once
// CountdownTimerService: the per-engine list of running countdowns behind
// CountdownTimer (see CountdownTimer.h). Runs in the engine's Update-services phase.
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "packages/countdown_timer/CountdownTimer.h"

namespace fw {

class Engine;

class CountdownTimerService : public EngineService {
 public:
  // Cancels the timers still running: their engine is going away.
  ~CountdownTimerService() override;

  // Starts a timer on `engine`'s game time; `engine` must own this service.
  std::shared_ptr<CountdownTimer> Start(Engine& engine, float duration, const Object* owner,
                                        CountdownTimer::CompleteFn onComplete,
                                        CountdownTimer::UpdateFn onUpdate);
  int RunningCount() const;

  void Update() override;
  int Order() const override { return ServiceOrder::kCountdownTimers; }

 private:
  std::vector<std::shared_ptr<CountdownTimer>> timers_;
};

}  // namespace fw
