/*
 * Converts one pointer's position into a deflection held in two TouchControls axes. A press fixes
 * the centre and steers at once, and later drags steer against that same centre. Steer scales and
 * clamps the offset, then Write publishes it and moves the knob. Axis values stay until changed,
 * so release and disable both have to write zero.
 */
#include "packages/touch_controls/TouchStick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

FW_COMPONENT(TouchStick);

void TouchStick::Awake() {
  TouchControls& controls = TouchControls::Instance();
  controls.Declare(horizontalAxis);
  controls.Declare(verticalAxis);
}

void TouchStick::OnPointerDown(ui::PointerEventData& event) {
  if (steering_) return;
  steering_ = true;
  pointer_ = event.pointerId;
  centre_ = event.position;
  // Without a RectTransform the press point stays the centre, even when centerOnPress is off.
  if (!centerOnPress) {
    if (const auto* rt = GetComponent<ui::RectTransform>()) {
      const ScreenRect r = rt->GetScreenRect();
      centre_ = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
  }
  Steer(event.position);
}

void TouchStick::OnDrag(ui::PointerEventData& event) {
  if (steering_ && event.pointerId == pointer_) Steer(event.position);
}

void TouchStick::OnPointerUp(ui::PointerEventData& event) {
  if (!steering_ || event.pointerId != pointer_) return;
  steering_ = false;
  Write({0.0f, 0.0f});
}

void TouchStick::OnDisable() {
  steering_ = false;
  Write({0.0f, 0.0f});
}

void TouchStick::Steer(glm::vec2 screenPosition) {
  const auto* rt = GetComponent<ui::RectTransform>();
  const float pixelsPerUnit = rt ? rt->ParentUnitsToPixels().x : 1.0f;
  // The floor of one pixel keeps the division finite when the radius or the scale is 0.
  const float reach = std::max(radius * pixelsPerUnit, 1.0f);
  glm::vec2 v = (screenPosition - centre_) / reach;
  const float length = glm::length(v);
  // Only longer vectors are shortened, so a press on the exact centre never divides by 0. With a
  // reach of 160 pixels, an offset of (240, -320) becomes (1.5, -2), length 2.5, then (0.6, -0.8),
  // and is written as (0.6, 0.8).
  if (length > 1.0f) v /= length;
  Write({v.x, -v.y});
}

void TouchStick::Write(glm::vec2 value) {
  value_ = value;
  TouchControls& controls = TouchControls::Instance();
  controls.SetAxis(this, horizontalAxis, value.x);
  controls.SetAxis(this, verticalAxis, value.y);
  if (knob) knob->anchoredPosition = glm::vec2(value.x, -value.y) * radius;
}

void TouchStick::Visit(Archive& a) {
  a("horizontalAxis", horizontalAxis);
  a("verticalAxis", verticalAxis);
  a("radius", radius);
  a("centerOnPress", centerOnPress);
  a("raycastTarget", raycastTarget);
  a("knob", knob);
}

}  // namespace fw
