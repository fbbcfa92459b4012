#pragma once
// TouchButton: an on-screen button that holds the named control (`buttonName`, for
// example "Fire" or "Jump") from the moment a finger (or the mouse) presses it until
// the last pointer that pressed it is lifted, wherever that pointer has moved to.
// Several fingers on it hold it once. It tints like any control (Selectable); while
// `interactable` is off it takes no new presses.
//
// Disabling the component (or its object) releases the control at once; the release
// shows as GetButtonUp in the next frame.
#include <string>

#include "engine/ui/Selectable.h"

namespace fw {

class TouchButton : public ui::Selectable {
 public:
  std::string buttonName = "Fire";

  // A pointer is holding it.
  bool held() const { return held_; }

  void Awake() override;
  void OnPointerDown(ui::PointerEventData& event) override;
  void OnPointerUp(ui::PointerEventData& event) override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  void Hold(bool on);
  bool held_ = false;
};

}  // namespace fw
