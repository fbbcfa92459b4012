#pragma once
// PhysicsSettings: what a scene sets of the physics world: its gravity and the world
// floor (a dynamic body whose centre falls below it is reported once and put to sleep).
// One per scene, usually on a "Physics" object; when it is enabled it writes both to
// the world, and when it goes (its scene unloaded, or disabled) it puts back what the
// world had before, so the next scene starts from the engine's values.
// Scene fields: gravity (m/s², each axis within ±1000), worldFloor (metres, within ±1e6).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace fw {

class PhysicsSettings : public Behaviour {
 public:
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float worldFloor = -1000.0f;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  bool applied_ = false;
  glm::vec3 previousGravity_{0.0f};
  float previousFloor_ = 0.0f;
};

}  // namespace fw
