#pragma once
// EjectedShell: a spent case thrown out of a gun. It flies on its own (gravity, a
// spin), bounces off the first surface a short ray finds under its path with
// `bounciness`, plays `bounceSound` once, and lies still after that. It has no rigid
// body, so thousands of shells cost the physics world nothing; the pool takes it back
// after its PoolItem lifetime.
//
// Scene fields: gravity (m/s²), bounciness (0..1 of the speed kept), spin (°/s),
// bounceSound, groundMask (layers it lands on; default: world only).
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace fw {

class EjectedShell : public Behaviour {
 public:
  float gravity = 9.81f;
  float bounciness = 0.35f;
  float spin = 720.0f;
  AudioClipPtr bounceSound;
  LayerMask groundMask = LayerMask::Of(0);

  void Launch(const glm::vec3& velocity);
  bool resting() const { return resting_; }
  int bounces() const { return bounces_; }

  void Update() override;
  void Visit(Archive& a) override;

 private:
  glm::vec3 velocity_{0.0f};
  bool resting_ = true;
  int bounces_ = 0;
};

}  // namespace fw
