#include "engine/ui/RawImage.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiResources.h"

namespace fw::ui {

FW_COMPONENT(RawImage);

void RawImage::Populate(UiMesh& mesh, const UiNode& node, UiResources& resources) {
  const Color32 c = FinalColor(node);
  if (c.a == 0) return;
  TextureHandle tex = resources.RenderTargetTexture(renderTarget);
  if (!tex) tex = textureHandle;
  if (!tex) tex = resources.Texture(texture);
  const UvRect uv{{uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}};
  mesh.AddQuad(node.rect, c, tex, uv);
}

void RawImage::Visit(Archive& a) {
  Graphic::Visit(a);
  a("texture", texture);
  a("uvRect", uvRect);
}

}  // namespace fw::ui
