#pragma once
// KitInputReader: fills the kit input record from the touch-controls names each frame,
// for scenes without the game's own input component (the kit test range). The names
// are the program's ("Fire", "Joystick Move X", "Select Weapon 3", ...); any controls
// layout that binds them drives the kit. Move stick and look stick get a radial dead
// zone (`deadzone`); sprint is the move stick (or forward key) pushed past 0.85 forward
// or the "Sprint" control held.
#include "engine/core/Component.h"
#include "kit/KitInput.h"

namespace fw {

class KitInputReader : public Behaviour, public KitInput {
 public:
  float deadzone = 0.2f;
  float stickLookSpeed = 3.0f;  // degrees per frame at full look stick, before sensitivity

  void Update() override;
  void Visit(Archive& a) override;
};

}  // namespace fw
