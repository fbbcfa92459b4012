/*
 * Moves a shell by hand along a ballistic path, casting a ray over each frame's step. Launch
 * starts the motion and Update carries it on until the shell rests; before the first Launch it is
 * already resting.
 */
#include "kit/effects/EjectedShell.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace fw {

FW_COMPONENT(EjectedShell);

void EjectedShell::Launch(const glm::vec3& velocity) {
  velocity_ = velocity;
  resting_ = false;
  bounces_ = 0;
}

void EjectedShell::Update() {
  if (resting_) return;
  const float dt = Time::deltaTime();
  if (dt <= 0.0f) return;
  velocity_.y -= gravity * dt;
  const glm::vec3 from = transform()->position();
  const glm::vec3 step = velocity_ * dt;
  const float len = glm::length(step);
  RaycastHit hit;
  // The length test keeps the division by len away from zero.
  if (len > 1e-5f && Physics::Raycast(from, step / len, &hit, len, groundMask)) {
    transform()->set_position(hit.point + hit.normal * 0.01f);
    velocity_ = glm::reflect(velocity_, hit.normal) * bounciness;
    if (bounces_++ == 0 && bounceSound) AudioSource::PlayClipAtPoint(bounceSound, hit.point, 0.4f);
    // A shell rests when slow or on its third bounce: hitting at 0.8 m/s with bounciness 0.35
    // leaves 0.28, under the 0.3 limit.
    if (glm::length(velocity_) < 0.3f || bounces_ >= 3) resting_ = true;
    return;
  }
  transform()->set_position(from + step);
  transform()->set_rotation(transform()->rotation() *
                            Transform::FromEuler(glm::vec3(spin * dt, spin * 0.5f * dt, 0.0f)));
}

void EjectedShell::Visit(Archive& a) {
  a("gravity", gravity);
  a("bounciness", bounciness);
  a("spin", spin);
  a("bounceSound", bounceSound);
  a("groundMask", groundMask);
}

}  // namespace fw
