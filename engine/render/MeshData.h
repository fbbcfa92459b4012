#pragma once
// Vertex arrays for a mesh, before upload (RenderDevice::CreateMesh).
//
// Conventions: positions in the mesh's own space (+x right, +y up, +z forward); normals
// unit length and pointing out of the front side; triangles wound clockwise when seen
// from their front side (equivalently, cross(b − a, c − a) points along the normal);
// texture v = 0 at the top of the picture.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::u8vec4 color{255, 255, 255, 255};  // multiplied with the draw's base colour
};

// Axis-aligned box and enclosing sphere of a mesh, in mesh space.
struct MeshBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  std::size_t TriangleCount() const { return indices.size() / 3; }
  MeshBounds ComputeBounds() const;

  // Adds `other` with its positions and normals moved by `transform` (use it to build
  // a small model out of primitives). A transform that mirrors keeps faces correct.
  void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
  // Sets every vertex colour (tints a part before Append).
  void SetColor(glm::u8vec4 color);
};

}  // namespace fw
