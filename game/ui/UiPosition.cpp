/*
 * Works in screen pixels through the pivot: Of finds the pivot's point in the resolved rectangle,
 * and MoveTo adds the gap between that point and the target to anchoredPosition.
 */
#include "game/ui/UiPosition.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

glm::vec3 UiPosition::Of(const fw::GameObject* element) {
  if (!element) return glm::vec3(0.0f);
  const auto* rt = element->GetComponent<fw::ui::RectTransform>();
  if (!rt) return element->transform()->position();
  const fw::ScreenRect r = fw::ui::UiLayout::Resolve(element).rect;
  return glm::vec3(r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height, 0.0f);
}

void UiPosition::MoveTo(fw::GameObject* element, const glm::vec3& position) {
  if (!element) return;
  auto* rt = element->GetComponent<fw::ui::RectTransform>();
  if (!rt) {
    element->transform()->set_position(position);
    return;
  }
  const fw::ui::UiPlacement p = fw::ui::UiLayout::Resolve(element);
  const glm::vec3 now = Of(element);
  const glm::vec2 delta(position.x - now.x, position.y - now.y);
  const glm::vec2 units = p.parentUnitsToPixels;
  // Pixels become parent units: 30 pixels at 2 per unit adds 15. An axis with zero scale is left
  // alone, as dividing by it has no meaning.
  if (units.x != 0.0f) rt->anchoredPosition.x += delta.x / units.x;
  if (units.y != 0.0f) rt->anchoredPosition.y += delta.y / units.y;
}
