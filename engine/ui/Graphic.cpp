/*
 * Combines a graphic's tints with its node's alpha into one 8-bit colour, and archives its colour
 * and raycast flag but not the state tint.
 */
#include "engine/ui/Graphic.h"

#include <glm/common.hpp>

#include "engine/core/Archive.h"
#include "engine/ui/UiNode.h"

namespace fw::ui {

Color32 Graphic::FinalColor(const UiNode& node) const {
  glm::vec4 c = color * stateTint_;
  c.a *= node.alpha;
  // Adding a half rounds to the nearest step: 0.5 becomes 128, and 1 becomes 255.5, which
  // truncates to 255.
  c = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return Color32(c);
}

void Graphic::Visit(Archive& a) {
  a("color", color);
  a("raycastTarget", raycastTarget);
}

}  // namespace fw::ui
