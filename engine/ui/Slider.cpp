/*
 * Maps a pointer position or a value set by code to a number in the range, and shows it by moving
 * the anchors of the fill and the handle. Pointer input becomes a fraction in SetFromPointer and
 * then takes the same route as code through set_value, which cleans, redraws and notifies. The UI
 * pass refreshes the anchors as well, which picks up direct changes to the public range and
 * direction fields.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace fw::ui {

FW_COMPONENT(Slider);

float Slider::Clean(float v) const {
  // Sorting the ends lets a slider run backwards with minValue above maxValue.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range, hence the second clamp: in 0.2 to 2.8 the value 2.8 rounds to 3
  // and comes back to 2.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::set_value(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  // Compares the cleaned value: with wholeNumbers, setting 5.2 on a slider at 5 calls nobody.
  // Listeners run after the visuals are up to date.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Works for a reversed range too: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float t) { set_value(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  // In screen terms (y down): where the value sits along the slider, 0..1.
  float at = t;
  if (direction == Direction::RightToLeft || direction == Direction::BottomToTop) at = 1.0f - t;
  const int axis = horizontal ? 0 : 1;
  // The fill covers the side the value grows from. BottomToTop at 0.25 gives at = 0.75, so the bar
  // spans 0.75 to 1, the lowest quarter.
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin[1 - axis] = 0.0f;
    fill->anchorMax[1 - axis] = 1.0f;
    if (direction == Direction::LeftToRight || direction == Direction::TopToBottom) {
      fill->anchorMin[axis] = 0.0f;
      fill->anchorMax[axis] = at;
    } else {
      fill->anchorMin[axis] = at;
      fill->anchorMax[axis] = 1.0f;
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin[1 - axis] = 0.0f;
    handle->anchorMax[1 - axis] = 1.0f;
    handle->anchorMin[axis] = handle->anchorMax[axis] = at;
  }
}

void Slider::SetFromPointer(glm::vec2 screen) {
  if (!IsInteractable()) return;
  // The fraction is measured from the end where the value is lowest: RightToLeft over x 100 to 300
  // with the pointer at 150 gives 150 / 200 = 0.75. Pointers beyond the ends are clamped in
  // set_normalizedValue.
  const ScreenRect r = UiLayout::Resolve(gameObject()).rect;
  float t = 0.0f;
  switch (direction) {
    case Direction::LeftToRight: t = r.width > 0 ? (screen.x - r.x) / r.width : 0.0f; break;
    case Direction::RightToLeft: t = r.width > 0 ? (r.Right() - screen.x) / r.width : 0.0f; break;
    case Direction::TopToBottom: t = r.height > 0 ? (screen.y - r.y) / r.height : 0.0f; break;
    case Direction::BottomToTop: t = r.height > 0 ? (r.Bottom() - screen.y) / r.height : 0.0f; break;
  }
  set_normalizedValue(t);
}

void Slider::Awake() {
  // Visit fills value_ directly, so it may lie outside the range; it is cleaned here without
  // notifying.
  value_ = Clean(value_);
  UpdateVisuals();
}

void Slider::OnUiLayout(const UiNode& node) {
  Selectable::OnUiLayout(node);
  // Runs before the children are placed, so the new anchors count in this same pass.
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  SetFromPointer(event.position);
}

void Slider::OnDrag(PointerEventData& event) { SetFromPointer(event.position); }

void Slider::Visit(Archive& a) {
  Selectable::Visit(a);
  a("minValue", minValue);
  a("maxValue", maxValue);
  a("wholeNumbers", wholeNumbers);
  a("value", value_);
  a("direction", direction);
  a("fillRect", fillRect);
  a("handleRect", handleRect);
}

}  // namespace fw::ui
