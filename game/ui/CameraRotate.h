#pragma once
// CameraRotate: the menu scene's swinging camera. Each frame the camera orbits
// `mainMenuCharacter` about the world up axis at 5 degrees per second of game time,
// turning back when the y component of its rotation quaternion reaches 0.4 (then it
// swings the negative way) or falls to −0.1 (then the positive way again).
// Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CameraRotate : public fw::Behaviour {
 public:
  // Scene data: the object the camera swings around.
  fw::Ref<fw::Transform> mainMenuCharacter;

  void Update() override;
  void Visit(fw::Archive& a) override { a("mainMenuCharacter", mainMenuCharacter); }

  // Current swing direction: 20 or −20 (degrees per second × 4).
  float direction() const { return direction_; }

 private:
  float direction_ = 20.0f;
};
