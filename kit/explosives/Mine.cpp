/*
 * Waits for a trigger entry or a damaging hit, then explodes after a delay. Both paths meet in
 * SetOff, which fixes the time once, and Update does the rest.
 */
#include "kit/explosives/Mine.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "kit/explosives/Explosion.h"

namespace fw {

FW_COMPONENT(Mine);

void Mine::Start() { startTime_ = Time::time(); }

void Mine::ApplyDamage(float damage, glm::vec3, glm::vec3, Transform*, bool, bool, bool, Rigidbody*, float, bool) {
  // There are no hit points here, and `armTime` does not hold this path back.
  if (damage > 0.0f) SetOff();
}

void Mine::OnTriggerEnter(Collider* other) {
  // Only the moment of entry is tested, so something that entered before arming must leave and
  // enter again.
  if (!other || other->isTrigger || Time::time() - startTime_ < armTime) return;
  if (triggerMask.Contains(other->gameObject()->layer())) SetOff();
}

void Mine::SetOff() {
  // Further hits or entries cannot postpone the blast.
  if (triggered_) return;
  triggered_ = true;
  explodeAt_ = Time::time() + delay;
  if (armSound) AudioSource::PlayClipAtPoint(armSound, transform()->position(), 0.8f);
}

void Mine::Update() {
  if (!triggered_ || exploded_ || Time::time() < explodeAt_) return;
  exploded_ = true;
  Explosion::Source source;
  source.ignore = gameObject();
  // Shelter rays start at this raised centre rather than at the mine's own origin.
  Explosion::Detonate(explosion, transform()->position() + glm::vec3(0.0f, 0.2f, 0.0f), source);
  Destroy(gameObject());
}

void Mine::Visit(Archive& a) {
  a("delay", delay);
  a("armTime", armTime);
  a("triggerMask", triggerMask);
  a("armSound", armSound);
  a("explosion", explosion);
}

}  // namespace fw
