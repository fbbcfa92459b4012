/*
 * Counts damage down to a delayed explosion. ApplyDamage only arms the object and sets a time;
 * Update sets off the blast once that time has come, so a chain of barrels never nests one
 * Detonate call inside another.
 */
#include "kit/explosives/ExplosiveObject.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "kit/explosives/Explosion.h"

namespace fw {

FW_COMPONENT(ExplosiveObject);

void ExplosiveObject::ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 /*attackerPos*/, Transform* attacker,
                                  bool /*isPlayer*/, bool isExplosion, bool /*isHeadshot*/, Rigidbody* /*hitBody*/,
                                  float bodyForce, bool /*isMissile*/) {
  if (exploded_ || !(damage > 0.0f)) return;
  // Blasts are left out because Detonate gives rigid bodies their impulse itself.
  if (!isExplosion && bodyForce > 0.0f)
    if (auto* body = GetComponent<Rigidbody>(); body && !body->isKinematic())
      body->AddForce(attackDir * bodyForce, ForceMode::Impulse);
  hitPoints -= damage;
  // The hit that empties the hit points fixes both attacker and time; later hits while armed
  // change neither.
  if (hitPoints > 0.0f || armed_) return;
  armed_ = true;
  lastAttacker_ = attacker;
  explodeAt_ = Time::time() + (isExplosion ? chainDelay : fuse);
}

void ExplosiveObject::Update() {
  if (armed_ && !exploded_ && Time::time() >= explodeAt_) Explode();
}

void ExplosiveObject::Explode() {
  if (exploded_) return;
  // Set before the blast so that damage arriving during it is ignored.
  exploded_ = true;
  armed_ = false;
  Explosion::Source source;
  source.attacker = lastAttacker_;
  source.isPlayer = false;  // barrels hurt everyone as the world's own damage
  source.ignore = gameObject();
  Explosion::Detonate(explosion, transform()->position(), source);
  Destroy(gameObject());
}

void ExplosiveObject::Visit(Archive& a) {
  a("hitPoints", hitPoints);
  a("fuse", fuse);
  a("chainDelay", chainDelay);
  a("explosion", explosion);
}

}  // namespace fw
