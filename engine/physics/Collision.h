#pragma once
// Collision: what OnCollisionEnter / OnCollisionExit tell the receiving component. The
// values are the receiver's view of the contact: `collider` is the other collider,
// `normal` points from the other collider towards the receiver, `relativeVelocity` is
// the other's velocity minus the receiver's at the contact, taken before the step that
// found the contact (so an impact reports the speed it struck with).
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace fw {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its rigid body; null when it is static
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
  float relativeSpeed() const { return glm::length(relativeVelocity); }
  GameObject* gameObject() const;
};

}  // namespace fw
