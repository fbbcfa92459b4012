#pragma once
// BodyPartHitZone: one body part of an NPC (head, chest, a limb) that weapons hit. It
// takes the hit as an IDamageable and passes it to the NPC's own damage component (the
// nearest IDamageable above it that is not a zone: zones of bones under other bones
// skip those), with the zone's rigid body and push:
//
//   hit by the player     damage × multiplier, isPlayer true, explosion as received,
//                         isHeadshot true exactly when the zone has a headshotSound
//   hit by anything else  damage as received, isPlayer false, explosion as received,
//                         isHeadshot false
//
//   {"type": "BodyPartHitZone", "fields": {"multiplier": 4, "bodyForce": 3,
//     "headshotSound": "synth/Headshot", "sloMoChance": 0.3, "sloMoTime": 0.9}}
//
// After a player hit that left the NPC dead (IAimTarget::IsDead above the zone), a zone
// with a headshot sound plays it once (volume 0.6, 2D, pitch 1, distances 1 to 500) at
// the zone when there is an attacker within 15 m and it was no explosion, and with
// `sloMoChance` starts the player's bullet time for `sloMoTime`.
//
// Bad input (scene files): a zone whose object has no Rigidbody, or that is not under an
// NPC with an NPCBrain, stops the load with the file and JSON path.
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "kit/IDamageable.h"

namespace fw {

class BodyPartHitZone : public Behaviour, public IDamageable {
 public:
  static constexpr float kHeadshotSoundReach = 15.0f;

  float multiplier = 1.0f;
  float bodyForce = 2.0f;
  AudioClipPtr headshotSound;
  float sloMoChance = 0.0f;
  float sloMoTime = 0.9f;

  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker, bool isPlayer,
                   bool isExplosion, bool isHeadshot, Rigidbody* hitBody, float bodyForce, bool isMissile) override;

  // The zone's own rigid body (on its object).
  Rigidbody* body() const;
  bool headshotPlayed() const { return headshotPlayed_; }

  void Visit(Archive& a) override;

 private:
  // The NPC's damage component: the first IDamageable above this object that is not
  // another zone.
  IDamageable* Npc() const;
  bool headshotPlayed_ = false;
};

}  // namespace fw
