#pragma once
// A player for kit tests: records the hits and bullet times the NPC side passes on.
// Registered (FW_COMPONENT) in BodyPartHitZoneTest.cpp.
#include <vector>

#include "tests/kit/NullKitPlayer.h"

namespace fw {

class RecordingKitPlayer : public NullKitPlayer {
 public:
  struct Hit {
    float damage;
    Transform* attacker;
    bool isMelee;
  };
  std::vector<Hit> hits;
  std::vector<float> bulletTimes;
  void ApplyDamage(float damage, Transform* attacker, bool isMelee) override { hits.push_back({damage, attacker, isMelee}); }
  void ActivateBulletTime(float duration) override { bulletTimes.push_back(duration); }
  int HealthKitCount() const override { return 0; }
};

}  // namespace fw
