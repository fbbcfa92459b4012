#pragma once
// A player for kit tests: records the hits and bullet times the NPC side passes on.
// Registered (FW_COMPONENT) in BodyPartHitZoneTest.cpp.
#include <vector>

#include "engine/core/Component.h"
#include "kit/IKitPlayer.h"

namespace fw {

class RecordingKitPlayer : public Behaviour, public IKitPlayer {
 public:
  struct Hit {
    float damage;
    Transform* attacker;
    bool isMelee;
  };
  std::vector<Hit> hits;
  std::vector<float> bulletTimes;
  void ApplyDamage(float damage, Transform* attacker, bool isMelee) override { hits.push_back({damage, attacker, isMelee}); }
  void HealPlayer(float, bool) override {}
  void HealPlayer() override {}
  void FireGrenade() override {}
  void UpdateHitTime() override {}
  void ActivateBulletTime(float duration) override { bulletTimes.push_back(duration); }
  bool IsZoomed() const override { return false; }
  bool IsAutoFireOn() const override { return false; }
  bool IsRestarting() const override { return false; }
  int HealthKitCount() const override { return 0; }
};

}  // namespace fw
