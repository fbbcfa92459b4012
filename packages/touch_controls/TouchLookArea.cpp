/*
 * Turns the drags of one claimed pointer into per-frame look amounts in TouchControls. A press
 * claims the pointer, its drags are rescaled and added to the two axes, and lifting it or
 * disabling the component ends the claim. Nothing is written at the end, because an added amount
 * counts in a single evaluation.
 */
#include "packages/touch_controls/TouchLookArea.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

FW_COMPONENT(TouchLookArea);

void TouchLookArea::Awake() {
  TouchControls& controls = TouchControls::Instance();
  controls.Declare(horizontalAxis);
  controls.Declare(verticalAxis);
}

void TouchLookArea::OnPointerDown(ui::PointerEventData& event) {
  if (tracking_) return;
  tracking_ = true;
  pointer_ = event.pointerId;
}

void TouchLookArea::OnDrag(ui::PointerEventData& event) {
  if (!tracking_ || event.pointerId != pointer_) return;
  const auto* rt = GetComponent<ui::RectTransform>();
  const glm::vec2 pixelsPerUnit = rt ? rt->ParentUnitsToPixels() : glm::vec2(1.0f);
  // A scale of 0 or less would give infinite or reversed look input, so that movement is dropped.
  if (pixelsPerUnit.x <= 0.0f || pixelsPerUnit.y <= 0.0f) return;
  TouchControls& controls = TouchControls::Instance();
  // With 2 pixels per unit and the default dragScale, 30 pixels to the right add 30 / 2 * 0.1 =
  // 1.5.
  controls.AddAxisDelta(horizontalAxis, event.delta.x / pixelsPerUnit.x * dragScale);
  controls.AddAxisDelta(verticalAxis, -event.delta.y / pixelsPerUnit.y * dragScale);
}

void TouchLookArea::OnPointerUp(ui::PointerEventData& event) {
  if (tracking_ && event.pointerId == pointer_) tracking_ = false;
}

void TouchLookArea::OnDisable() { tracking_ = false; }

void TouchLookArea::Visit(Archive& a) {
  a("horizontalAxis", horizontalAxis);
  a("verticalAxis", verticalAxis);
  a("dragScale", dragScale);
  a("raycastTarget", raycastTarget);
}

}  // namespace fw
