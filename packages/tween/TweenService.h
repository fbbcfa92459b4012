#pragma once
// TweenService: the per-engine list of delayed calls behind Tween (see Tween.h).
// Runs in the engine's Update-services phase; use the Tween facade instead of this
// class, except to inspect an engine that is not the current one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"

namespace fw {

class TweenService : public EngineService {
 public:
  // `due` is in game time (Time::timeAsDouble()); `owner` may be null.
  std::uint64_t Add(double due, const Object* owner, std::function<void()> action);
  bool Cancel(std::uint64_t id);
  // Cancels every pending call bound to `owner`; returns how many.
  int CancelAll(const Object* owner);
  bool IsPending(std::uint64_t id) const;
  int PendingCount() const;

  void Update() override;
  int Order() const override { return ServiceOrder::kTween; }

 private:
  struct Call {
    std::uint64_t id;
    double due;
    bool bound;                           // dropped once the owner is gone
    std::shared_ptr<ObjectHandle> owner;  // null when unbound
    std::function<void()> action;
    bool done = false;
  };
  static bool OwnerGone(const Call& c);

  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
};

}  // namespace fw
