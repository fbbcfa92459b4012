#pragma once
// LockedShake: the answer to a tap on something locked. Its element shakes sideways for
// `seconds` of unscaled time (`amplitude` layout units each way, dying out) and ends
// exactly where it started. On a button it shakes by itself when a tap lands while the
// button is not interactable (a locked level); Shake() starts it from code (the hint of
// a locked episode). A shake already running starts over from the same place.
// Main thread only.
#include <glm/vec2.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/ui/IPointerClickHandler.h"

class LockedShake : public fw::Behaviour, public fw::ui::IPointerClickHandler {
 public:
  float seconds = 0.35f;
  float amplitude = 10.0f;

  void Shake();
  bool IsShaking() const { return elapsed_ >= 0.0f; }

  void OnPointerClick(fw::ui::PointerEventData& event) override;
  void Update() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;

 private:
  void Stop();
  float elapsed_ = -1.0f;  // below 0: still
  glm::vec2 base_{0.0f};
};
