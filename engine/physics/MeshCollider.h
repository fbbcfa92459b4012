#pragma once
// MeshCollider: a static triangle mesh, by default the built-in shape of the object's
// MeshRenderer (its `primitive`); code may give any mesh with SetMesh. Triangles are
// one-sided for rays (a ray from behind a face passes through). Meant for static
// scenery: on a dynamic rigid body it is left out of the body with an error entry.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace fw {

struct MeshData;

class MeshCollider : public Collider {
 public:
  // Uses `mesh` (its positions and triangles) instead of the renderer's primitive; call
  // before the collider is enabled, or disable and enable it again.
  void SetMesh(const MeshData& mesh);

  void DescribeLocal(ColliderShape& out) const override;
  void Visit(Archive& a) override;

 private:
  void EnsureMesh() const;
  // Positions in the object's frame without scale, and the triangles.
  mutable std::vector<glm::vec3> sourceVertices_;
  mutable std::vector<std::uint32_t> indices_;
  // Positions with the object's scale, as the world uses them.
  mutable std::vector<glm::vec3> scaledVertices_;
  mutable glm::vec3 scaledFor_{0.0f};
  bool ownMesh_ = false;
};

}  // namespace fw
