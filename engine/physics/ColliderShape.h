#pragma once
// ColliderShape: a collider as the physics world sees it, in world space, without any
// physics-library type. Navigation bakes its grid from these (PhysicsWorld::
// StaticShapes) and the debug view draws them.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace fw {

class Collider;

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  // World pose of the shape's centre (the collider's `center` already applied).
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Sizes in metres, with the object's scale applied.
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;          // Capsule: end to end, caps included (≥ 2 × radius)
  int axis = 1;                 // Capsule: 0 x, 1 y, 2 z (in the shape's frame)
  // Mesh: triangles in the shape's frame (scale applied), three indices each. Owned by
  // the collider; valid while it is enabled and unchanged.
  const std::vector<glm::vec3>* vertices = nullptr;
  const std::vector<std::uint32_t>* indices = nullptr;
  // World axis-aligned bounds.
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  int layer = 0;
  bool isTrigger = false;
  const Collider* collider = nullptr;
};

}  // namespace fw
