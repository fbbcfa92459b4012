#pragma once
// MeshRenderer: draws a built-in shape (or a mesh made by code) at its object's
// Transform (position, rotation and scale), in the object's layer.
//
// Scene fields:
//   primitive    "box", "sphere", "capsule", "cylinder", "plane" or "quad" (sizes in
//                RenderHandles.h: a unit box, a sphere of diameter 1, ...)
//   color        base colour, 0..1 RGBA (alpha counts only when transparent)
//   texture      picture asset path, "" for none; a missing picture logs an error
//                naming the path and draws magenta
//   textureScale, textureOffset   uv × scale + offset (tiling)
//   unlit        base colour only, no lights (fog still applies)
//   transparent  alpha-blended, drawn after the opaque meshes, back to front
//   doubleSided  back faces drawn too
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderHandles.h"

namespace fw {

struct MeshDraw;
class RenderService;

class MeshRenderer : public Behaviour {
 public:
  PrimitiveMesh primitive = PrimitiveMesh::Box;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;
  glm::vec2 textureScale{1.0f, 1.0f};
  glm::vec2 textureOffset{0.0f, 0.0f};
  bool unlit = false;
  bool transparent = false;
  bool doubleSided = false;

  // A mesh made by code on the render service's current device, drawn instead of the
  // primitive; none (the default) draws the primitive. Not saved.
  MeshHandle mesh;

  // "box" ... "quad"; false for any other name.
  static bool PrimitiveFromName(std::string_view name, PrimitiveMesh& out);
  static const char* PrimitiveName(PrimitiveMesh kind);

  // Fills the draw for this frame (called by the render service).
  void FillDraw(RenderService& service, MeshDraw& draw);

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  // The texture handle for `texture` on the service's device, cached per device.
  TextureHandle textureHandle_;
  std::string texturePath_;
  std::uint32_t textureGeneration_ = 0;
};

}  // namespace fw
