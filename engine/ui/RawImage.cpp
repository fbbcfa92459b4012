/*
 * Draws a texture, or a part of it, as a plain quad or as a triangle fan in the shape of an
 * ellipse. Populate picks the first available texture source, turns uvRect into corner
 * coordinates, and builds the fan itself when round is set.
 */
#include "engine/ui/RawImage.h"

#include <array>
#include <cmath>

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
  // From position and size to two corners: (0.25, 0.5, 0.5, 0.5) runs from (0.25, 0.5) to (0.75,
  // 1).
  const UvRect uv{{uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}};
  if (!round) {
    mesh.AddQuad(node.rect, c, tex, uv);
    return;
  }
  const ScreenRect& r = node.rect;
  // corner divides by the width and height, so an empty rectangle must not reach it.
  if (r.width <= 0 || r.height <= 0) return;
  const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  const glm::vec2 radius(r.width * 0.5f, r.height * 0.5f);
  const glm::vec2 uvSize = uv.max - uv.min;
  auto corner = [&](int i) {
    // The modulo brings the last corner back to angle 0, so it matches the first exactly and the
    // fan closes without a seam.
    const float a = 6.28318530718f * static_cast<float>(i % kRoundSegments) / kRoundSegments;
    UiVertex v;
    v.position = centre + radius * glm::vec2(std::cos(a), std::sin(a));
    // Texture coordinates follow the place in the rectangle, so the picture sits just as in the
    // quad and is cut, not bent, by the round edge.
    v.uv = uv.min + (v.position - glm::vec2(r.x, r.y)) / glm::vec2(r.width, r.height) * uvSize;
    v.color = c;
    return v;
  };
  UiVertex middle;
  middle.position = centre;
  middle.uv = uv.min + uvSize * 0.5f;
  middle.color = c;
  std::array<UiVertex, kRoundSegments * 3> fan;
  for (int i = 0; i < kRoundSegments; ++i) {
    fan[3 * i] = middle;
    fan[3 * i + 1] = corner(i);
    fan[3 * i + 2] = corner(i + 1);
  }
  mesh.AddTriangles(fan, tex);
}

void RawImage::Visit(Archive& a) {
  Graphic::Visit(a);
  a("texture", texture);
  a("uvRect", uvRect);
  a("round", round);
}

}  // namespace fw::ui
