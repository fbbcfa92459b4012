#pragma once
// AdCallbackQueue: the ad-network stand-ins' answers (load results, show events),
// delivered on the main thread in the engine's Update-services phase, never inside
// the call that caused them.
//
//   fw::AdCallbackQueue::Post([weak] { ... }, 1.0);  // about one second of unscaled time later
//
// One queue per engine (a service). An answer is due once the engine's unscaled time
// has reached its due time; due answers run in the order they were posted. Answers
// posted while the queue runs wait for the next frame's dispatch. Without a running
// engine Post does nothing and returns false. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"

namespace fw {

class AdCallbackQueue : public EngineService {
 public:
  // Queues `answer` for the current engine, due `delaySeconds` of unscaled time from now.
  static bool Post(std::function<void()> answer, double delaySeconds = 0.0);
  // The same, run only while `alive` has not expired (the ad object still exists).
  static bool Post(std::weak_ptr<const void> alive, std::function<void()> answer, double delaySeconds = 0.0);
  // The answer to one ad load, by the fill in force (AdFill): `filled` after the fill
  // delay, or `failed` with "No fill" at the next dispatch. A non-empty `refusal`
  // (not initialised, bad id) fails the load with that text at the next dispatch
  // whatever the fill. Nothing runs once `alive` has expired.
  static bool PostLoadAnswer(std::weak_ptr<const void> alive, const std::string& refusal,
                             std::function<void()> filled, std::function<void(const std::string&)> failed);
  // Answers not yet run in the current engine (0 without one).
  static int Pending();

  void Update() override;
  int Order() const override { return ServiceOrder::kAdCallbacks; }

 private:
  struct Entry {
    double due;
    std::uint64_t order;
    std::function<void()> answer;
  };
  std::vector<Entry> entries_;
  std::uint64_t next_ = 0;
  bool running_ = false;
};

}  // namespace fw
