/*
 * Turns the presses tracked by Selectable into one hold on a named control, written with this
 * object's address as the owner. The base handlers run first because IsPressed is read after them.
 */
#include "packages/touch_controls/TouchButton.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

FW_COMPONENT(TouchButton);

void TouchButton::Awake() { TouchControls::Instance().Declare(buttonName); }

void TouchButton::OnPointerDown(ui::PointerEventData& event) {
  Selectable::OnPointerDown(event);
  Hold(IsPressed());
}

void TouchButton::OnPointerUp(ui::PointerEventData& event) {
  Selectable::OnPointerUp(event);
  Hold(IsPressed());
}

void TouchButton::OnDisable() {
  Selectable::OnDisable();
  Hold(false);
}

void TouchButton::Hold(bool on) {
  // Further presses, and a disable while nothing is held, write nothing.
  if (on == held_) return;
  held_ = on;
  TouchControls::Instance().SetButton(this, buttonName, on);
}

void TouchButton::Visit(Archive& a) {
  Selectable::Visit(a);
  a("buttonName", buttonName);
}

}  // namespace fw
