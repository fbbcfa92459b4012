#pragma once
// NavShape: one static collider as the grid bake sees it, in world space. The scene's
// bake fills these from the physics world's static colliders; tests and tools may make
// them by hand.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace fw {

struct NavShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  glm::vec3 position{0.0f};  // centre
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;          // Capsule, end to end (caps included)
  int axis = 1;                 // Capsule axis in the shape's frame: 0 x, 1 y, 2 z
  // Mesh: triangles in the shape's frame, three indices each; read during the bake only.
  const std::vector<glm::vec3>* vertices = nullptr;
  const std::vector<std::uint32_t>* indices = nullptr;
  // Ground: agents may stand on its top. Other shapes only take room away.
  bool ground = true;

  static NavShape Box(const glm::vec3& centre, const glm::vec3& halfExtents, bool ground = true,
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    NavShape s;
    s.kind = Kind::Box;
    s.position = centre;
    s.halfExtents = halfExtents;
    s.rotation = rotation;
    s.ground = ground;
    return s;
  }
};

}  // namespace fw
