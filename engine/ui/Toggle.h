#pragma once
// Toggle: an on/off switch. A click flips isOn; `checkmark` (usually a child) is
// active exactly while the toggle is on. onValueChanged gets the new value whenever
// it changes (by a click or set_isOn), not when it is set to the value it has.
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fw {
class GameObject;
}

namespace fw::ui {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<GameObject> checkmark;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void set_isOn(bool on);
  // Changes the value and the checkmark without calling the listeners.
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(PointerEventData& event) override;
  void Visit(Archive& a) override;

 private:
  void ShowCheckmark();
  bool isOn_ = true;
};

}  // namespace fw::ui
