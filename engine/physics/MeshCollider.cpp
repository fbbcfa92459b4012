/*
 * Supplies a collider's triangles, taken from the renderer's primitive unless SetMesh gave a mesh,
 * and keeps a copy scaled to the object that DescribeLocal hands out by pointer.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace fw {

FW_COMPONENT(MeshCollider);

void MeshCollider::SetMesh(const MeshData& mesh) {
  sourceVertices_.clear();
  for (const MeshVertex& v : mesh.vertices) sourceVertices_.push_back(v.position);
  indices_ = mesh.indices;
  ownMesh_ = true;
  // Zero differs from any nonzero scale, so the next EnsureMesh scales the new positions even when
  // their count is unchanged.
  scaledFor_ = glm::vec3(0.0f);
}

void MeshCollider::EnsureMesh() const {
  if (!ownMesh_ && sourceVertices_.empty()) {
    const MeshRenderer* r = GetComponent<MeshRenderer>();
    const MeshData data = Primitives::Build(r ? r->primitive : PrimitiveMesh::Box);
    for (const MeshVertex& v : data.vertices) sourceVertices_.push_back(v.position);
    indices_ = data.indices;
  }
  const glm::vec3 scale = transform()->lossyScale();
  // The size test covers the first build. While scale and count stay the same the copy is left
  // alone, and so are pointers into it.
  if (scale != scaledFor_ || scaledVertices_.size() != sourceVertices_.size()) {
    scaledVertices_.resize(sourceVertices_.size());
    for (size_t i = 0; i < sourceVertices_.size(); ++i) scaledVertices_[i] = sourceVertices_[i] * scale;
    scaledFor_ = scale;
  }
}

void MeshCollider::DescribeLocal(ColliderShape& out) const {
  EnsureMesh();
  out.kind = ColliderShape::Kind::Mesh;
  out.vertices = &scaledVertices_;
  out.indices = &indices_;
}

void MeshCollider::Visit(Archive& a) { Collider::Visit(a); }

}  // namespace fw
