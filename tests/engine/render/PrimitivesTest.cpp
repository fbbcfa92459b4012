/*
 * Builds the primitive meshes and checks their extents and the direction their triangles face. The
 * renderer's convention is tested through the cross product of two triangle edges, which has to
 * point the same way as the vertex normals. The second test applies the same rule to a box
 * appended through a mirroring matrix.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Primitives.h"

namespace fw {
namespace {

TEST(Primitives, SizesAndWinding) {
  struct Case {
    PrimitiveMesh kind;
    const char* name;
    glm::vec3 min, max;
  };
  // Capsule and cylinder are 2 units high and 1 wide; plane and quad are flat, in y and in z.
  const Case cases[] = {
      {PrimitiveMesh::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Capsule, "capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveMesh::Cylinder, "cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveMesh::Plane, "plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
      {PrimitiveMesh::Quad, "quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData m = Primitives::Build(c.kind);
    // An empty mesh would pass the triangle loop without a single check, so it is ruled out first.
    ASSERT_GT(m.TriangleCount(), 0u);
    const MeshBounds b = m.ComputeBounds();
    for (int i = 0; i < 3; ++i) {
      // The tolerance leaves room for round shapes, whose flat facets can fall slightly short of
      // the true radius.
      EXPECT_NEAR(b.min[i], c.min[i], 0.02f);
      EXPECT_NEAR(b.max[i], c.max[i], 0.02f);
    }
    // Clockwise seen from the front: the face normal follows the vertex normals.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const MeshVertex& a = m.vertices[m.indices[t]];
      const MeshVertex& v1 = m.vertices[m.indices[t + 1]];
      const MeshVertex& v2 = m.vertices[m.indices[t + 2]];
      const glm::vec3 face = glm::cross(v1.position - a.position, v2.position - a.position);
      // Only the sign matters, so the normals are summed without being averaged. A triangle with
      // no area gives 0 and fails too.
      ASSERT_GT(glm::dot(face, a.normal + v1.normal + v2.normal), 0.0f) << "triangle " << t / 3;
    }
  }
  const MeshData quad = Primitives::Quad();
  EXPECT_FLOAT_EQ(quad.vertices[0].normal.z, -1.0f) << "the quad faces a camera looking along +z";
}

TEST(MeshData, AppendMirroredKeepsFacesOutward) {
  MeshData model;
  // A scale of -1 on x reverses the winding of each triangle, so Append has to swap the index
  // order to keep the faces outward.
  model.Append(Primitives::Box(), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
  for (std::size_t t = 0; t < model.indices.size(); t += 3) {
    const MeshVertex& a = model.vertices[model.indices[t]];
    const glm::vec3 face = glm::cross(model.vertices[model.indices[t + 1]].position - a.position,
                                      model.vertices[model.indices[t + 2]].position - a.position);
    EXPECT_GT(glm::dot(face, a.normal), 0.0f);
    // The box is centred on the origin, so an outward normal and its vertex position have a
    // positive dot product.
    EXPECT_GT(glm::dot(a.normal, a.position), 0.0f) << "normals point away from the centre";
  }
}

}  // namespace
}  // namespace fw
