/*
 * Runs a thrown grenade from fuse to blast. Throw or Start lights the fuse by fixing an absolute
 * game time, Update waits for that time and detonates once, and collisions in between only make
 * sound and count bounces.
 */
#include "kit/explosives/Grenade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "kit/explosives/Explosion.h"

namespace fw {

FW_COMPONENT(Grenade);

void Grenade::Start() {
  // A grenade already thrown before its Start keeps the fuse that Throw lit.
  if (fuseOnStart && !lit_) {
    lit_ = true;
    explodeAt_ = Time::time() + fuseTime;
  }
}

void Grenade::Throw(const glm::vec3& velocity, Transform* thrower) {
  if (auto* body = GetComponent<Rigidbody>()) {
    // A grenade held as kinematic is made dynamic first, so that physics carries the velocity it
    // is given.
    body->set_isKinematic(false);
    body->set_velocity(velocity);
  }
  thrower_ = thrower;
  lit_ = true;
  explodeAt_ = Time::time() + fuseTime;
}

void Grenade::OnCollisionEnter(const Collision& collision) {
  // Ignored contacts do not restart the gap, and the far negative initial `lastBounce_` lets the
  // first bounce through.
  if (collision.relativeSpeed() < bounceSpeed || Time::time() - lastBounce_ < bounceGap) return;
  lastBounce_ = Time::time();
  ++bounces_;
  if (bounceSound) {
    if (auto* src = GetComponent<AudioSource>())
      src->PlayOneShot(bounceSound, 1.0f);
    else
      AudioSource::PlayClipAtPoint(bounceSound, transform()->position(), 1.0f);
  }
}

void Grenade::Update() {
  if (!lit_ || exploded_ || Time::time() < explodeAt_) return;
  exploded_ = true;
  Explosion::Source source;
  source.attacker = thrower_;
  source.isPlayer = byPlayer;
  source.ignore = gameObject();
  Explosion::Detonate(explosion, transform()->position(), source);
  Destroy(gameObject());
}

void Grenade::Visit(Archive& a) {
  a("fuseTime", fuseTime);
  a("fuseOnStart", fuseOnStart);
  a("bounceSound", bounceSound);
  a("bounceSpeed", bounceSpeed);
  a("bounceGap", bounceGap);
  a("byPlayer", byPlayer);
  a("explosion", explosion);
}

}  // namespace fw
