#pragma once
// RawImage: a texture shown as it is, or a part of it (`uvRect`: x, y, width,
// height in texture coordinates, (0, 0) the top-left of the picture). The texture is,
// in order of preference: a render target's colour texture set by code (a minimap
// camera's picture, shown in the same frame it is drawn), a texture handle set by
// code, or the picture at the asset path `texture`. With none it draws the colour.
// With `round` only the ellipse inscribed in the rectangle is drawn (a round map), as
// a fan of kRoundSegments triangles whose corners take the picture at their place.
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/ICameraPicture.h"
#include "engine/render/RenderHandles.h"
#include "engine/ui/Graphic.h"

namespace fw::ui {

class RawImage : public Graphic, public ICameraPicture {
 public:
  std::string texture;                     // asset path
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
  bool round = false;
  static constexpr int kRoundSegments = 64;
  TextureHandle textureHandle;             // set by code; not saved
  RenderTargetHandle renderTarget;         // set by code; not saved

  // A camera's picture becomes renderTarget.
  void ShowCameraPicture(RenderTargetHandle picture) override { renderTarget = picture; }
  void Populate(UiMesh& mesh, const UiNode& node, UiResources& resources) override;
  void Visit(Archive& a) override;
};

}  // namespace fw::ui
