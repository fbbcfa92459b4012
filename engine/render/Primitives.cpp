/*
 * Builds the vertex and index arrays of the built-in shapes. Each shape starts from an empty
 * MeshData, adds vertices with outward normals and joins them through AddFace, AddGrid or AddCap.
 * Those all end in AddTriangle, which takes the winding from the normals, so a wrong normal also
 * turns its triangles round. Round shapes repeat their first column of vertices at the end, so
 * that u can run from 0 to 1 without a jump at the seam.
 */
#include "engine/render/Primitives.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace fw {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds triangle (a, b, c), turning it round when needed so that it is clockwise seen
// from the side its vertex normals point to. Degenerate triangles are dropped.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3& pa = m.vertices[a].position;
  const glm::vec3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
  // The cross product is twice the triangle's area long, so this tests the squared size. It
  // removes the triangles that collapse at the poles of a sphere or capsule.
  if (glm::dot(n, n) < 1e-12f) return;
  const glm::vec3 normal = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  // Swapping two corners reverses the cross product, which must point the same way as the summed
  // normals.
  if (glm::dot(n, normal) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.vertices.push_back(MeshVertex{p, n, uv, glm::u8vec4(255)});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A flat rectangle seen from the front: `center`, and half extents along the viewer's
// right and up directions.
void AddFace(MeshData& m, glm::vec3 center, glm::vec3 right, glm::vec3 up) {
  // Up × right points to the viewer: up +y and right +x give −z. The two must be non-zero and not
  // parallel, or there is no normal to scale.
  const glm::vec3 n = glm::normalize(glm::cross(up, right));
  // Each face has four corners of its own, so its normal stays flat at the edges. v runs
  // downwards: 0 at the top, 1 at the bottom.
  const std::uint32_t bl = AddVertex(m, center - right - up, n, {0, 1});
  const std::uint32_t tl = AddVertex(m, center - right + up, n, {0, 0});
  const std::uint32_t tr = AddVertex(m, center + right + up, n, {1, 0});
  const std::uint32_t br = AddVertex(m, center + right - up, n, {1, 1});
  AddTriangle(m, bl, tl, tr);
  AddTriangle(m, bl, tr, br);
}

// Connects a grid of (rows + 1) × (cols + 1) vertices starting at `first`.
void AddGrid(MeshData& m, std::uint32_t first, int rows, int cols) {
  const int stride = cols + 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Vertices lie row by row: with 16 columns the stride is 17, so row 1, column 2 is first +
      // 19.
      const std::uint32_t i0 = first + r * stride + c;
      const std::uint32_t i1 = i0 + 1;
      const std::uint32_t i2 = i0 + stride;
      const std::uint32_t i3 = i2 + 1;
      AddTriangle(m, i0, i2, i1);
      AddTriangle(m, i1, i2, i3);
    }
  }
}

// A disc cap at height y facing `ny` (+1 or −1).
void AddCap(MeshData& m, float y, float ny, float radius, int segments) {
  const glm::vec3 n(0, ny, 0);
  // The cap needs its own vertices, because those of the side have normals pointing outwards and
  // not along y.
  const std::uint32_t center = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
  // The last step repeats the first point, so the loop below can use first + s + 1 without
  // wrapping round.
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * s / segments;
    const float x = std::sin(a), z = std::cos(a);
    AddVertex(m, {x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f - 0.5f * z});
  }
  for (int s = 0; s < segments; ++s) AddTriangle(m, center, first + s, first + s + 1);
}

}  // namespace

MeshData Primitives::Build(PrimitiveMesh kind) {
  switch (kind) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return Sphere();
    case PrimitiveMesh::Capsule: return Capsule();
    case PrimitiveMesh::Cylinder: return Cylinder();
    case PrimitiveMesh::Plane: return Plane();
    case PrimitiveMesh::Quad: return Quad();
  }
  // Reached only by a value that is none of the named kinds.
  return Box();
}

MeshData Primitives::Box() {
  MeshData m;
  const float h = 0.5f;
  // For every face, right and up are chosen so that up × right points out of the box.
  AddFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0});   // back face, seen from −z
  AddFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0});   // front face, seen from +z
  AddFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0});    // +x
  AddFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0});  // −x
  AddFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h});    // top
  AddFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h});  // bottom
  return m;
}

MeshData Primitives::Sphere(int segments, int rings) {
  MeshData m;
  const float radius = 0.5f;
  // Both counts must be above zero, as they are divisors. The defaults give 11 × 17 = 187
  // vertices, and 288 triangles once the 32 flat ones at the poles are dropped.
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float phi = v * kPi;  // 0 at the top pole
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float theta = u * 2.0f * kPi;
      const glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      AddVertex(m, n * radius, n, {u, v});
    }
  }
  AddGrid(m, 0, rings, segments);
  return m;
}

MeshData Primitives::Capsule(int segments, int capRings) {
  MeshData m;
  const float radius = 0.5f, half = 0.5f;  // cylinder part from y = −0.5 to 0.5
  // The extra row is the straight wall: with capRings 4, rows 4 and 5 both have phi at 90° but lie
  // at y = 0.5 and −0.5, and AddGrid joins them.
  const int rows = capRings * 2 + 1;
  for (int r = 0; r <= rows; ++r) {
    // Rows 0..capRings: top hemisphere; capRings+1..rows: bottom hemisphere.
    const bool top = r <= capRings;
    const float phi = top ? (kPi * 0.5f) * r / capRings
                          : kPi * 0.5f + (kPi * 0.5f) * (r - capRings - 1) / capRings;
    const float yOffset = top ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float theta = u * 2.0f * kPi;
      const glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      const glm::vec3 p = n * radius + glm::vec3(0, yOffset, 0);
      // v follows the height and not the row, so the texture is not squeezed on the wall: y = 1
      // gives 0, y = 0.5 gives 0.25 and y = −1 gives 1.
      AddVertex(m, p, n, {u, (1.0f - p.y) * 0.5f});
    }
  }
  AddGrid(m, 0, rows, segments);
  return m;
}

MeshData Primitives::Cylinder(int segments) {
  MeshData m;
  const float radius = 0.5f, half = 1.0f;
  for (int r = 0; r <= 1; ++r) {
    const float y = r == 0 ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float theta = u * 2.0f * kPi;
      const glm::vec3 n(std::sin(theta), 0, std::cos(theta));
      AddVertex(m, glm::vec3(n.x * radius, y, n.z * radius), n, {u, static_cast<float>(r)});
    }
  }
  // The grid starts at index 0, so the side's two rings must be the first vertices added; AddCap
  // finds its own start.
  AddGrid(m, 0, 1, segments);
  AddCap(m, half, 1.0f, radius, segments);
  AddCap(m, -half, -1.0f, radius, segments);
  return m;
}

MeshData Primitives::Plane() {
  MeshData m;
  // These are half extents, giving 10 × 10. Right +x and up +z make the face look towards +y, with
  // the texture spread once over the whole plane.
  AddFace(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5});
  return m;
}

MeshData Primitives::Quad() {
  MeshData m;
  AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
  return m;
}

}  // namespace fw
