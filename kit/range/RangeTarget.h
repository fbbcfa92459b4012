#pragma once
// RangeTarget: a pop-up target of the kit test range. A hit that does damage while it
// stands counts (`hits`) and knocks it down: it turns `fallAngle` degrees about its
// local x axis (its hinge at the object's origin) over `fallTime` seconds, lies for
// `resetTime` seconds and stands up again. Hits while it is down do not count.
// Everything in game time.
//
// Scene fields: fallAngle, fallTime, resetTime.
#include "engine/core/Component.h"
#include "kit/IDamageable.h"

namespace fw {

class RangeTarget : public Behaviour, public IDamageable {
 public:
  float fallAngle = -85.0f;
  float fallTime = 0.2f;
  float resetTime = 3.0f;

  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker, bool isPlayer,
                   bool isExplosion, bool isHeadshot, Rigidbody* hitBody, float bodyForce, bool isMissile) override;
  int hits() const { return hits_; }
  bool down() const { return downSince_ >= 0.0f; }

  void Awake() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  int hits_ = 0;
  float downSince_ = -1.0f;
  glm::vec3 standEuler_{0.0f};
};

}  // namespace fw
