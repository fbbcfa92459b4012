#pragma once
// Graphic: the base of the UI components that draw (Image, RawImage, Text). Each one
// adds its geometry for its element's rectangle to the frame's UiMesh, tinted by
// `color` (0..1 RGBA), by its control's state (a pressed or disabled button) and by
// the canvas groups above. A fully transparent graphic draws nothing but still takes
// pointer input when `raycastTarget` is on.
#include <glm/vec4.hpp>

#include "engine/render/Image.h"
#include "engine/ui/UiBehaviour.h"

namespace fw {
class UiMesh;
}

namespace fw::ui {

class UiResources;

class Graphic : public UiBehaviour {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  bool IsRaycastTarget() const override { return raycastTarget; }

  // Adds the geometry for `node` (whose rectangle, clip and alpha the UI pass has
  // set). Called once per frame while shown.
  virtual void Populate(UiMesh& mesh, const UiNode& node, UiResources& resources) = 0;

  // The tint a control puts on its target graphic (Selectable); white when none.
  const glm::vec4& stateTint() const { return stateTint_; }
  void SetStateTint(const glm::vec4& tint) { stateTint_ = tint; }

  // color × state tint × the node's alpha, as 8-bit RGBA.
  Color32 FinalColor(const UiNode& node) const;

  void Visit(Archive& a) override;

 private:
  glm::vec4 stateTint_{1.0f};
};

}  // namespace fw::ui
