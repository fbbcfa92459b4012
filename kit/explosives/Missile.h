#pragma once
// Missile: the rocket launcher's round. From Start it flies along its forward at
// `speed` (after `boostTime` seconds it has reached full speed from `launchSpeed`),
// trailing smoke from its child particle systems, for at most `lifetime` seconds.
// Each frame it sweeps a ray over the distance it moves through `hitMask`; the first
// hit (or the end of its life) explodes it there with `explosion`, counted as the
// player's (`byPlayer`) and as a missile. The smoke trail is left behind to fade
// (`smokeLinger` seconds) instead of vanishing with the missile.
//
// Scene fields: speed, launchSpeed, boostTime, lifetime, hitMask, smokeLinger,
// byPlayer, explosion.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "kit/explosives/ExplosionSettings.h"

namespace fw {

class Missile : public Behaviour {
 public:
  float speed = 40.0f;
  float launchSpeed = 12.0f;
  float boostTime = 0.3f;
  float lifetime = 6.0f;
  LayerMask hitMask = LayerMask(~((1u << 2) | (1u << 8) | (1u << 10) | (1u << 11) | (1u << 12)));
  float smokeLinger = 2.0f;
  bool byPlayer = true;
  ExplosionSettings explosion;

  bool exploded() const { return exploded_; }
  // Where it blew up (meaningful once exploded).
  glm::vec3 impactPoint() const { return impact_; }

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  void Explode(const glm::vec3& at);

  float startTime_ = 0.0f;
  bool exploded_ = false;
  glm::vec3 impact_{0.0f};
};

}  // namespace fw
