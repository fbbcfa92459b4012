#pragma once
// Vertex arrays of the built-in meshes (sizes in RenderHandles.h, PrimitiveMesh).
// Each call builds new arrays; devices build them once at start-up.
#include "engine/render/MeshData.h"
#include "engine/render/RenderHandles.h"

namespace fw {

class Primitives {
 public:
  static MeshData Build(PrimitiveMesh kind);

  static MeshData Box();
  // `segments` around the y axis, `rings` from pole to pole.
  static MeshData Sphere(int segments = 16, int rings = 10);
  static MeshData Capsule(int segments = 16, int capRings = 4);
  static MeshData Cylinder(int segments = 16);
  static MeshData Plane();
  static MeshData Quad();
};

}  // namespace fw
