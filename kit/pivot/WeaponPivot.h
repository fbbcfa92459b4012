#pragma once
// WeaponPivot: the joint between the camera and the weapon object. Sway: the weapon
// lags the look, turned against the look axes by `swayAmount` degrees per degree of
// look (at most `maxSway`), and eases back at `swaySpeed`. Dead-zone aiming: the
// "Toggle Deadzone Aiming" press switches the mouse look's dzAiming; while on, the
// look axes swing the weapon inside a cone of `deadzoneAngle` degrees instead of the
// view (the camera turns only once the weapon reaches the cone's edge: the look is
// given the overflow through its recoil fields, which it absorbs into the view).
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace fw {

struct KitInput;
struct MouseLookState;

class WeaponPivot : public Behaviour {
 public:
  float swayAmount = 0.25f;
  float maxSway = 4.0f;       // degrees
  float swaySpeed = 8.0f;     // 1/seconds
  float deadzoneAngle = 6.0f; // degrees
  glm::vec2 sway{0.0f};       // yaw, pitch offsets now, degrees
  glm::vec2 deadzoneAim{0.0f};

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  KitInput* input_ = nullptr;
  MouseLookState* look_ = nullptr;
};

}  // namespace fw
