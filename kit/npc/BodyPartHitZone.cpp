/*
 * Forwards a hit on one body part to the damage component found by Npc, scaling it for player hits
 * and adding its own body and push. Only after that call does it check for death, then decide on
 * the headshot sound and bullet time.
 */
#include "kit/npc/BodyPartHitZone.h"

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/system/Random.h"
#include "kit/IAimTarget.h"
#include "kit/IKitPlayer.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/PositionalSoundPlayer.h"

namespace fw {

FW_COMPONENT(BodyPartHitZone);

Rigidbody* BodyPartHitZone::body() const { return GetComponent<Rigidbody>(); }

// Walks up one parent at a time and returns the first match, so the nearest ancestor wins.
IDamageable* BodyPartHitZone::Npc() const {
  // Zones sit on bones under other zones' bones (the head under the chest): the hit
  // goes past them to the NPC, or it would be multiplied again and lose its headshot.
  for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
    for (IDamageable* d : g->GetComponents<IDamageable>())
      if (!dynamic_cast<BodyPartHitZone*>(d)) return d;
  return nullptr;
}

void BodyPartHitZone::ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker,
                                  bool isPlayer, bool isExplosion, bool /*isHeadshot*/, Rigidbody* /*hitBody*/,
                                  float /*bodyForce*/, bool isMissile) {
  IDamageable* npc = Npc();
  if (!npc) return;
  const bool headZone = headshotSound != nullptr;
  if (!isPlayer) {
    // The incoming body and force parameters are unnamed, so bodyForce here is the zone's field.
    npc->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, false, body(), bodyForce, isMissile);
    return;
  }
  // With a multiplier of 4, 10 damage arrives as 40. This must precede the IsDead test below, or
  // the killing shot itself would be missed.
  npc->ApplyDamage(damage * multiplier, attackDir, attackerPos, attacker, true, isExplosion, headZone, body(), bodyForce,
                   isMissile);
  if (!headZone || headshotPlayed_ || isExplosion) return;
  const IAimTarget* target = gameObject()->GetComponentInParent<IAimTarget>();
  if (!target || !target->IsDead()) return;
  if (!attacker || glm::distance(attacker->position(), transform()->position()) > kHeadshotSoundReach) return;
  // Set once and not cleared here, so further hits on the corpse repeat neither the sound nor the
  // bullet time roll.
  headshotPlayed_ = true;
  PositionalSoundPlayer::Settings s;
  s.volume = 0.6f;
  s.spatialBlend = 0.0f;
  PositionalSoundPlayer::Play(headshotSound, transform()->position(), s);
  if (sloMoChance >= Random::value())
    if (IKitPlayer* player = attacker->gameObject()->GetComponentInParent<IKitPlayer>())
      player->ActivateBulletTime(sloMoTime);
}

void BodyPartHitZone::Visit(Archive& a) {
  a("multiplier", multiplier);
  a("bodyForce", bodyForce);
  a("headshotSound", headshotSound);
  a("sloMoChance", sloMoChance);
  a("sloMoTime", sloMoTime);
  // The setup checks apply only when loading; other visits stop after the fields.
  if (!a.loading()) return;
  if (!body()) a.Fail("a body-part zone on an object with a Rigidbody");
  if (!gameObject()->GetComponentInParent<NPCBrain>())
    a.Fail("a body-part zone under an NPC root that has an NPCBrain");
}

}  // namespace fw
