#pragma once
// ExplosiveObject: a barrel or a gas can that blows up when shot or caught in a blast.
// Damage counts down `hitPoints`; at 0 it explodes `fuse` seconds later (game time),
// or `chainDelay` seconds later when a blast did it (a row of barrels ripples), through Explosion::Detonate with `explosion`, and its object is destroyed.
// A shot with a `bodyForce` pushes its rigid body, as any shot body is pushed.
//
// Scene fields: hitPoints, fuse, chainDelay (seconds), explosion (ExplosionSettings).
#include "engine/core/Component.h"
#include "kit/IDamageable.h"
#include "kit/explosives/ExplosionSettings.h"

namespace fw {

class ExplosiveObject : public Behaviour, public IDamageable {
 public:
  float hitPoints = 40.0f;
  float fuse = 0.0f;
  float chainDelay = 0.15f;
  ExplosionSettings explosion;

  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker, bool isPlayer,
                   bool isExplosion, bool isHeadshot, Rigidbody* hitBody, float bodyForce, bool isMissile) override;
  // Blows up now, whatever its hit points.
  void Explode();
  bool exploded() const { return exploded_; }
  bool armed() const { return armed_; }

  void Update() override;
  void Visit(Archive& a) override;

 private:
  bool armed_ = false;
  bool exploded_ = false;
  float explodeAt_ = 0.0f;
  Transform* lastAttacker_ = nullptr;
};

}  // namespace fw
