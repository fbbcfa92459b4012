#pragma once
// RaycastHit: what a ray or sphere cast hit.
#include <glm/vec3.hpp>

namespace fw {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  glm::vec3 point{0.0f};   // world point of the hit (for a sphere cast: the touching point)
  glm::vec3 normal{0.0f};  // surface normal at the hit, unit length, facing the caster
  float distance = 0.0f;   // along the cast from its origin, metres
  Collider* collider = nullptr;
  // The rigid body the collider belongs to; null for a static collider.
  Rigidbody* rigidbody = nullptr;
  // The rigid body's transform when there is one, else the collider's.
  Transform* transform = nullptr;
};

}  // namespace fw
