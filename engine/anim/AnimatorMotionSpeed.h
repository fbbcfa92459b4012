#pragma once
// AnimatorMotionSpeed: feeds how fast its object moves over the floor (metres per
// second of game time, eased over about a tenth of a second) into a float parameter
// of the Animator on the same object, each LateUpdate, so a walk cycle starts and
// stops with whatever moves the object (an agent, a controller, a routine).
//
//   {"type": "AnimatorMotionSpeed", "fields": {"parameter": "Speed"}}
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace fw {

class Animator;

class AnimatorMotionSpeed : public Behaviour {
 public:
  std::string parameter = "Speed";

  void Visit(Archive& a) override;
  void OnEnable() override;
  void LateUpdate() override;
  float speed() const { return speed_; }

 private:
  Ref<Animator> animator_;
  glm::vec3 last_{0.0f};
  float speed_ = 0;
};

}  // namespace fw
