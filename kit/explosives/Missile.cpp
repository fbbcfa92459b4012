/*
 * Flies by moving its transform along its forward each frame, with a ray ahead of each step
 * instead of physics contacts. A hit or the end of its life leads to Explode, which frees the
 * smoke before the blast and the destruction of the object.
 */
#include "kit/explosives/Missile.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "kit/explosives/Explosion.h"

namespace fw {

FW_COMPONENT(Missile);

void Missile::Start() { startTime_ = Time::time(); }

void Missile::Update() {
  if (exploded_) return;
  const float dt = Time::deltaTime();
  const float age = Time::time() - startTime_;
  const glm::vec3 from = transform()->position();
  if (age >= lifetime) {
    Explode(from);
    return;
  }
  // With game time stopped there is no step to sweep or move.
  if (dt <= 0.0f) return;
  // With the default values, an age of 0.15 s gives a boost of 0.5 and a speed of 12 + 28 × 0.5 =
  // 26 m/s.
  const float boost = boostTime > 0.0f ? std::clamp(age / boostTime, 0.0f, 1.0f) : 1.0f;
  const float v = launchSpeed + (speed - launchSpeed) * boost;
  const glm::vec3 dir = transform()->forward();
  RaycastHit hit;
  if (Physics::Raycast(from, dir, &hit, v * dt, hitMask)) {
    // Backs off 5 cm so that the blast's shelter rays do not start on the surface that was hit.
    Explode(hit.point - dir * 0.05f);
    return;
  }
  transform()->set_position(from + dir * (v * dt));
}

void Missile::Explode(const glm::vec3& at) {
  exploded_ = true;
  impact_ = at;
  transform()->set_position(at);
  // The trail stays where it was laid and fades.
  for (Transform* child : std::vector<Transform*>(transform()->children())) {
    // The loop runs over a copy of the child list because detaching a child changes the original.
    if (auto* smoke = child->gameObject()->GetComponent<ParticleSystem>()) {
      smoke->Stop();
      child->SetParent(nullptr, true);
      Destroy(child->gameObject(), smokeLinger);
    }
  }
  Explosion::Source source;
  source.isPlayer = byPlayer;
  source.isMissile = true;
  source.ignore = gameObject();
  Explosion::Detonate(explosion, at, source);
  Destroy(gameObject());
}

void Missile::Visit(Archive& a) {
  a("speed", speed);
  a("launchSpeed", launchSpeed);
  a("boostTime", boostTime);
  a("lifetime", lifetime);
  a("hitMask", hitMask);
  a("smokeLinger", smokeLinger);
  a("byPlayer", byPlayer);
  a("explosion", explosion);
}

}  // namespace fw
