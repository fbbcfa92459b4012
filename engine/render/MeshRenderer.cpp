/*
 * Describes an object's mesh as a MeshDraw whenever the render service asks, and joins or leaves
 * that service as the component is enabled or disabled. FillDraw copies the current fields, so a
 * changed field shows in the next fill; only the texture handle is cached between fills. Archives
 * carry the primitive as a name, translated through kNames in both directions.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderService.h"

namespace fw {

FW_COMPONENT(MeshRenderer);

namespace {
// Indexed by the numeric value of PrimitiveMesh, so the order must follow the enum.
constexpr const char* kNames[kPrimitiveMeshCount] = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
}

bool MeshRenderer::PrimitiveFromName(std::string_view name, PrimitiveMesh& out) {
  for (int i = 0; i < kPrimitiveMeshCount; ++i) {
    if (name == kNames[i]) {
      out = static_cast<PrimitiveMesh>(i);
      return true;
    }
  }
  return false;
}

const char* MeshRenderer::PrimitiveName(PrimitiveMesh kind) {
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kPrimitiveMeshCount ? kNames[i] : "box";
}

void MeshRenderer::FillDraw(RenderService& service, MeshDraw& draw) {
  RenderDevice& device = service.Device();
  draw.mesh = mesh ? mesh : device.BuiltinMesh(primitive);
  draw.model = transform()->localToWorldMatrix();
  draw.color = color;
  if (texture.empty()) {
    draw.texture = {};
  } else {
    // Looked up again when the path changes or the service moves to another device generation,
    // since a cached handle belongs to the device it came from.
    if (textureGeneration_ != service.DeviceGeneration() || texturePath_ != texture) {
      textureHandle_ = service.Texture(texture);
      texturePath_ = texture;
      textureGeneration_ = service.DeviceGeneration();
    }
    draw.texture = textureHandle_;
  }
  draw.uvTransform = {textureScale.x, textureScale.y, textureOffset.x, textureOffset.y};
  draw.unlit = unlit;
  draw.transparent = transparent;
  draw.doubleSided = doubleSided;
  draw.layer = static_cast<std::uint32_t>(gameObject()->layer());
}

void MeshRenderer::OnEnable() { RenderService::Get().Add(this); }
void MeshRenderer::OnDisable() { RenderService::Get().Remove(this); }

void MeshRenderer::Visit(Archive& a) {
  std::string name = PrimitiveName(primitive);
  a("primitive", name);
  // On an unknown name PrimitiveFromName leaves its output alone, so the shape keeps its earlier
  // value while the archive gets the error.
  if (a.loading() && !PrimitiveFromName(name, primitive)) {
    a.Sub(a.node()["primitive"], "primitive")
        .Fail("one of \"box\", \"sphere\", \"capsule\", \"cylinder\", \"plane\", \"quad\"");
  }
  a("color", color);
  a("texture", texture);
  a("textureScale", textureScale);
  a("textureOffset", textureOffset);
  a("unlit", unlit);
  a("transparent", transparent);
  a("doubleSided", doubleSided);
}

}  // namespace fw
