#pragma once
// Grenade: a thrown hand grenade. Its object carries a dynamic Rigidbody and a solid
// collider; Throw gives it its velocity and lights the fuse (a grenade placed in a
// scene lights it at Start when `fuseOnStart`). It bounces with `bounceSound` (at most
// one per `bounceGap` seconds, only for impacts faster than `bounceSpeed`), and when
// `fuseTime` seconds of game time have passed it explodes through Explosion::Detonate
// and its object is destroyed.
//
// Scene fields: fuseTime, fuseOnStart, bounceSound, bounceSpeed, bounceGap, explosion,
// byPlayer (the player's throw: NPCs hit count it as the player's).
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "kit/explosives/ExplosionSettings.h"

namespace fw {

class Grenade : public Behaviour {
 public:
  float fuseTime = 3.0f;
  bool fuseOnStart = false;
  AudioClipPtr bounceSound;
  float bounceSpeed = 1.0f;
  float bounceGap = 0.12f;
  bool byPlayer = true;
  ExplosionSettings explosion;

  // Sets the velocity (world, m/s) and lights the fuse; `thrower` is passed on as the
  // blast's attacker.
  void Throw(const glm::vec3& velocity, Transform* thrower = nullptr);
  bool lit() const { return lit_; }
  int bounces() const { return bounces_; }
  // Game time at which it goes off (meaningful once lit).
  float explodeAt() const { return explodeAt_; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Visit(Archive& a) override;

 private:
  bool lit_ = false;
  bool exploded_ = false;
  float explodeAt_ = 0.0f;
  float lastBounce_ = -1e9f;
  int bounces_ = 0;
  Transform* thrower_ = nullptr;
};

}  // namespace fw
