/*
 * Draws a sprite, a texture set by code or a plain colour into the element's rectangle, whole or
 * partly filled. Populate settles colour, texture and rectangle in that order, then picks the mesh
 * call for the fill method. The fill amount is kept within 0 to 1 on every path in: setter, getter
 * and loading.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiResources.h"

namespace fw::ui {

FW_COMPONENT(Image);

namespace {

// Shrinks one side and centres the result: a square picture in a 200 by 100 rectangle becomes 100
// by 100, moved 50 to the right. An empty rectangle or a picture without a size gives the
// rectangle back unchanged, which also avoids dividing by zero.
ScreenRect FitAspect(const ScreenRect& r, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  ScreenRect out = r;
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

}  // namespace

float Image::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::set_fillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::Populate(UiMesh& mesh, const UiNode& node, UiResources& resources) {
  const Color32 c = FinalColor(node);
  // A colour that rounds to zero alpha stops here, before the sprite is looked up.
  if (c.a == 0) return;
  const TextureHandle tex = texture ? texture : resources.Texture(sprite);
  ScreenRect rect = node.rect;
  if (preserveAspect && tex) rect = FitAspect(rect, resources.TextureSize(tex));
  const float amount = fillAmount();
  switch (fillMethod) {
    case FillMethod::None:
      mesh.AddQuad(rect, c, tex);
      break;
    case FillMethod::Horizontal:
      mesh.AddHorizontalFill(rect, amount, fillOrigin == 1, c, tex);
      break;
    case FillMethod::Vertical:
      mesh.AddVerticalFill(rect, amount, fillOrigin == 1, c, tex);
      break;
    case FillMethod::Radial360: {
      // The order matches the saved fillOrigin numbers, so reordering it would turn existing
      // fills. Values out of range are clamped: 7 starts at the left.
      static constexpr RadialOrigin kOrigins[] = {RadialOrigin::Bottom, RadialOrigin::Right, RadialOrigin::Top,
                                                  RadialOrigin::Left};
      const RadialOrigin origin = kOrigins[std::clamp(fillOrigin, 0, 3)];
      mesh.AddRadialFill(rect, amount, origin, !fillClockwise, c, tex);
      break;
    }
  }
}

void Image::Visit(Archive& a) {
  Graphic::Visit(a);
  a("sprite", sprite);
  a("fillMethod", fillMethod);
  a("fillOrigin", fillOrigin);
  a("fillAmount", fillAmount_);
  a("fillClockwise", fillClockwise);
  a("preserveAspect", preserveAspect);
  // The archive writes the field directly, past the setter's clamp.
  if (a.loading()) fillAmount_ = std::clamp(fillAmount_, 0.0f, 1.0f);
}

}  // namespace fw::ui
