/*
 * Derives a smoothed horizontal speed from the change in position between LateUpdates and hands it
 * to the Animator found at enabling.
 */
#include "engine/anim/AnimatorMotionSpeed.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace fw {

FW_COMPONENT(AnimatorMotionSpeed);

void AnimatorMotionSpeed::Visit(Archive& a) { a("parameter", parameter); }

void AnimatorMotionSpeed::OnEnable() {
  animator_ = GetComponent<Animator>();
  last_ = transform()->position();
  speed_ = 0;
}

void AnimatorMotionSpeed::LateUpdate() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  const glm::vec3 now = transform()->position();
  const glm::vec3 moved(now.x - last_.x, 0.0f, now.z - last_.z);
  last_ = now;
  const float measured = glm::length(moved) / dt;
  // Covers dt / 0.1 of the gap, capped at 1 so a long frame cannot overshoot: from 0 towards 4
  // with dt 0.025, speed_ becomes 1.
  speed_ += (measured - speed_) * std::min(1.0f, dt / 0.1f);
  if (Animator* a = animator_.Get()) a->SetFloat(parameter, speed_);
}

}  // namespace fw
