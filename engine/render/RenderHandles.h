#pragma once
// Handles to objects a RenderDevice owns: meshes, textures and render targets.
//
// A handle is a small id; 0 means "none". Handles are only meaningful for the device
// that made them and stay valid until destroyed there. Copying a handle does not
// copy or keep the object.
#include <cstdint>

namespace fw {

struct MeshHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const MeshHandle&) const = default;
};

struct TextureHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TextureHandle&) const = default;
};

struct RenderTargetHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RenderTargetHandle&) const = default;
};

// The built-in meshes every device provides (RenderDevice::BuiltinMesh). Sizes in
// world units, centred on the origin unless said otherwise:
//   Box      1 × 1 × 1.
//   Sphere   diameter 1.
//   Capsule  radius 0.5, height 2 along y (ends at y = ±1).
//   Cylinder radius 0.5, height 2 along y, with caps.
//   Plane    10 × 10 in the xz plane, facing +y.
//   Quad     1 × 1 in the xy plane, facing −z (towards a camera looking along +z).
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveMeshCount = 6;

}  // namespace fw
