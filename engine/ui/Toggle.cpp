/*
 * Holds a flag and mirrors it in the checkmark's active state. Clicks go through set_isOn, which
 * updates the checkmark before it calls the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace fw::ui {

FW_COMPONENT(Toggle);

void Toggle::set_isOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  // A checkmark that is the toggle's own object is skipped: switching off would deactivate the
  // toggle itself.
  if (GameObject* mark = checkmark.Get(); mark && mark != gameObject()) mark->SetActive(isOn_);
}

void Toggle::Awake() { ShowCheckmark(); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) set_isOn(!isOn_);
}

void Toggle::Visit(Archive& a) {
  Selectable::Visit(a);
  a("isOn", isOn_);
  a("checkmark", checkmark);
}

}  // namespace fw::ui
