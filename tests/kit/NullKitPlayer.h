#pragma once
// NullKitPlayer: a player that ignores every call the kit makes and reports nothing on:
// the base of the recording players in kit tests and benchmarks, which override only
// the calls they look at.
#include "engine/core/Component.h"
#include "kit/IKitPlayer.h"

namespace fw {

class NullKitPlayer : public Behaviour, public IKitPlayer {
 public:
  void ApplyDamage(float, Transform*, bool) override {}
  void HealPlayer(float, bool) override {}
  void HealPlayer() override {}
  void FireGrenade() override {}
  void UpdateHitTime() override {}
  void ActivateBulletTime(float) override {}
  bool IsZoomed() const override { return false; }
  bool IsAutoFireOn() const override { return false; }
  bool IsRestarting() const override { return false; }
  int HealthKitCount() const override { return 0; }
};

}  // namespace fw
