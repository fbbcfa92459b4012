#pragma once
// NPCAttack: the NPC's weapon. While its brain attacks (NPCBrain::State::Attack) it
// waits `reactionTime` from the moment the target came under attack, then fires bursts
// of `burstCount` shots `fireInterval` apart with `burstPause` between bursts, or
// strikes in melee every `meleeInterval` when the target is within `meleeRange`.
//
// A shot is a ray from the muzzle (or the eyes) through `shotMask`. It is aimed at the
// target's eyes with the chance HitChance(distance, target speed) and otherwise
// deliberately beside the target. What the ray meets first takes the hit: the player
// through IKitPlayer::ApplyDamage(damage, this NPC's transform, false), anything else
// that takes damage through IDamageable (isPlayer, isExplosion and isHeadshot false),
// except an NPC of its own faction (no friendly fire). A melee strike on the player
// passes isMelee true. Each shot plays the gun sound, shows the muzzle flash for
// `flashTime` and is heard by the NPCs around (NPCBrain::HearNoise). With
// `showEffects` and the scene's WeaponEffects, each shot also draws a tracer from the
// muzzle to where the ray ends, an impact where it strikes anything but the player,
// and, for a soldier without a muzzle flash object of its own, the pooled flash.
//
//   {"type": "NPCAttack", "fields": {"damage": 6, "muzzleFlash": "Pelvis/.../Gun/Flash"}}
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace fw {

class AudioSource;
class GameObject;
class NPCBrain;

class NPCAttack : public Behaviour {
 public:
  float damage = 6.0f;
  float range = 40.0f;
  float reactionTime = 0.6f;
  float fireInterval = 0.12f;
  int burstCount = 4;
  float burstPause = 1.2f;
  // Chance to aim true: `accuracy` at point blank, less `accuracyFalloff` per metre and
  // `movingPenalty` per m/s of the target's speed, never below `minAccuracy`.
  float accuracy = 0.9f;
  float accuracyFalloff = 0.02f;
  float movingPenalty = 0.08f;
  float minAccuracy = 0.05f;
  float meleeDamage = 20.0f;
  float meleeRange = 1.6f;
  float meleeInterval = 1.0f;
  float flashTime = 0.05f;
  LayerMask shotMask = LayerMask::Of(0) | LayerMask::Of(8) | LayerMask::Of(13);
  Ref<GameObject> muzzle;       // where shots start (the eyes when unset)
  Ref<GameObject> muzzleFlash;  // shown for a moment at each shot
  Ref<AudioSource> gunSound;
  bool showEffects = true;

  float HitChance(float distance, float targetSpeed) const;
  // Hides the muzzle flash for good (death); the attack itself is disabled separately.
  void DisableMuzzleFlash();
  int shotsFired() const { return shots_; }
  // The muzzle flash is showing now.
  bool flashShown() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  void Shoot(GameObject& target, float targetEye, float targetSpeed);
  void Strike(GameObject& target);
  void ShowFlash(bool on);
  glm::vec3 shownScale_{1.0f};
  NPCBrain* brain_ = nullptr;
  bool flashDisabled_ = false;
  float attackSince_ = -1.0f;
  float nextShot_ = 0.0f;
  float flashUntil_ = 0.0f;
  int inBurst_ = 0;
  int shots_ = 0;
  const GameObject* lastTarget_ = nullptr;
  glm::vec3 lastTargetPos_{0.0f};
};

}  // namespace fw
