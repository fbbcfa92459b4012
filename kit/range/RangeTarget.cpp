/*
 * Keeps the whole fall-and-rise cycle in one timestamp, downSince_: a damaging hit sets it, Update
 * poses the target from the time passed since, and a negative value means standing.
 */
#include "kit/range/RangeTarget.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace fw {

FW_COMPONENT(RangeTarget);

void RangeTarget::Awake() { standEuler_ = transform()->localEulerAngles(); }

void RangeTarget::ApplyDamage(float damage, glm::vec3, glm::vec3, Transform*, bool, bool, bool, Rigidbody*, float,
                              bool) {
  // Written as a negated comparison so that a NaN damage is refused too.
  if (!(damage > 0.0f) || down()) return;
  ++hits_;
  downSince_ = Time::time();
}

void RangeTarget::Update() {
  if (!down()) return;
  const float t = Time::time() - downSince_;
  // With the defaults, 0.1 s after the hit k is 0.5 and the turn is -42.5 degrees. A fallTime of 0
  // drops the target at once and avoids the division.
  float k = fallTime > 0.0f ? std::clamp(t / fallTime, 0.0f, 1.0f) : 1.0f;
  if (t >= fallTime + resetTime) {
    // The last pose uses k = 0, which restores the exact standing angles before Update goes idle.
    k = 0.0f;
    downSince_ = -1.0f;
  }
  transform()->set_localEulerAngles(standEuler_ + glm::vec3(fallAngle * k, 0.0f, 0.0f));
}

void RangeTarget::Visit(Archive& a) {
  a("fallAngle", fallAngle);
  a("fallTime", fallTime);
  a("resetTime", resetTime);
}

}  // namespace fw
