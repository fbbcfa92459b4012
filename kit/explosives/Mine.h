#pragma once
// Mine: a pressure mine. Something solid on `triggerMask` (the player, an NPC's body)
// entering its trigger, or a hit taken as a damageable, sets it off: it beeps
// (`armSound`) and explodes `delay` seconds later (game time), then its object goes.
// It arms `armTime` seconds after the scene starts, so a mine placed under a spawn
// point does not go off at once.
//
// Scene fields: delay, armTime, triggerMask, armSound, explosion.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "kit/IDamageable.h"
#include "kit/explosives/ExplosionSettings.h"

namespace fw {

class Mine : public Behaviour, public IDamageable {
 public:
  float delay = 0.35f;
  float armTime = 1.0f;
  LayerMask triggerMask = LayerMask((1u << 8) | (1u << 9) | (1u << 13));
  AudioClipPtr armSound;
  ExplosionSettings explosion;

  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker, bool isPlayer,
                   bool isExplosion, bool isHeadshot, Rigidbody* hitBody, float bodyForce, bool isMissile) override;
  // Starts the countdown (once).
  void SetOff();
  bool triggered() const { return triggered_; }
  bool exploded() const { return exploded_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void Visit(Archive& a) override;

 private:
  float startTime_ = 0.0f;
  float explodeAt_ = 0.0f;
  bool triggered_ = false;
  bool exploded_ = false;
};

}  // namespace fw
