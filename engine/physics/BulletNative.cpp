/*
 * Builds the Bullet shape for a ColliderShape, or returns null for a mesh without usable
 * triangles. Position and rotation are not applied here. For a mesh, the shape refers to the
 * triangle array kept in ColliderNative, and that array to the caller's vectors, so both must
 * outlive the shape.
 */
#include "engine/physics/BulletNative.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace fw {

std::unique_ptr<btCollisionShape> BuildBulletShape(const ColliderShape& s, ColliderNative& n) {
  // This frees the array of an earlier mesh, so a shape built on it must no longer be in use.
  n.mesh.reset();
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule: {
      // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives 1. A height
      // below the diameter gives 0, a sphere.
      const float cylinder = std::max(s.height - 2.0f * s.radius, 0.0f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.vertices || !s.indices || s.indices->size() < 3 || s.vertices->empty()) return nullptr;
      btIndexedMesh part;
      // Leftover indices are dropped: 8 indices make 2 triangles.
      part.m_numTriangles = static_cast<int>(s.indices->size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.indices->data());
      part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
      part.m_numVertices = static_cast<int>(s.vertices->size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.vertices->data());
      part.m_vertexStride = sizeof(glm::vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      auto array = std::make_unique<btTriangleIndexVertexArray>();
      array->addIndexedMesh(part, PHY_INTEGER);
      // The constructor builds its tree from the triangles, so the array must be filled first.
      auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
      n.mesh = std::move(array);
      return shape;
    }
  }
  return nullptr;
}

}  // namespace fw
