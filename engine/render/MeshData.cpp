/*
 * Measures, merges and tints vertex arrays in memory, before a device sees them.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace fw {

MeshBounds MeshData::ComputeBounds() const {
  MeshBounds b;
  if (vertices.empty()) return b;
  b.min = b.max = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  b.center = (b.min + b.max) * 0.5f;
  // The sphere is centred on the box, so it encloses every vertex but need not be the smallest
  // possible. Squared lengths are compared so that one square root is enough.
  float r2 = 0.0f;
  for (const MeshVertex& v : vertices) {
    const glm::vec3 d = v.position - b.center;
    r2 = std::max(r2, glm::dot(d, d));
  }
  b.radius = std::sqrt(r2);
  return b;
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
  // Taken before any vertex is added: with 24 vertices already here, index 2 of `other` becomes
  // 26.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their faces under uneven scale, where the
  // plain matrix would tilt them.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  vertices.reserve(vertices.size() + other.vertices.size());
  for (MeshVertex v : other.vertices) {
    v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    const float len = glm::length(n);
    v.normal = len > 0.0f ? n / len : v.normal;
    vertices.push_back(v);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    // Mirroring reverses the winding, so the last two corners swap: 0, 1, 2 is stored as 0, 2, 1.
    if (mirrored) {
      indices.push_back(base + other.indices[i + 2]);
      indices.push_back(base + other.indices[i + 1]);
    } else {
      indices.push_back(base + other.indices[i + 1]);
      indices.push_back(base + other.indices[i + 2]);
    }
  }
}

void MeshData::SetColor(glm::u8vec4 color) {
  for (MeshVertex& v : vertices) v.color = color;
}

}  // namespace fw
