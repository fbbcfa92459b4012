/*
 * Turns look input into the weapon's local rotation, the sum of a smoothed sway and a dead-zone
 * offset. Update does nothing without the input, while a missing look state only rules out
 * dead-zone aiming and sets the sensitivity to 1.
 */
#include "kit/pivot/WeaponPivot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kit/KitInput.h"
#include "kit/MouseLookState.h"

namespace fw {

// Before the look reads dzAiming and the recoil fields.
FW_COMPONENT(WeaponPivot, ExecutionOrder::kDefault + 20);

void WeaponPivot::Start() {
  // Climbs from this object towards the root, keeping the nearest match of each kind and stopping
  // early once both are found.
  for (Transform* t = transform(); t && (!input_ || !look_); t = t->parent()) {
    if (!input_) input_ = t->gameObject()->GetComponent<KitInput>();
    if (!look_) look_ = t->gameObject()->GetComponent<MouseLookState>();
  }
}

void WeaponPivot::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0 || !input_) return;
  if (look_ && input_->deadzonePress) {
    look_->dzAiming = !look_->dzAiming;
    // Cleared on both switches, so turning the mode off leaves no offset on the weapon.
    deadzoneAim = glm::vec2(0.0f);
  }
  const float sens = look_ ? look_->sensitivityAmt : 1.0f;
  const glm::vec2 turn(input_->lookX * sens, input_->lookY * sens);
  if (look_ && look_->dzAiming) {
    deadzoneAim += turn;
    const float len = glm::length(deadzoneAim);
    // With a 6 degree cone and an offset of (8, 0), the overflow is (2, 0): the weapon stays at
    // (6, 0) and recoilX gains 2.
    if (len > deadzoneAngle) {
      // Past the cone: the overflow turns the view.
      const glm::vec2 overflow = deadzoneAim - deadzoneAim / len * deadzoneAngle;
      deadzoneAim -= overflow;
      look_->recoilX += overflow.x;
      look_->recoilY += overflow.y;
    }
  }
  const glm::vec2 target = glm::clamp(-turn * swayAmount, glm::vec2(-maxSway), glm::vec2(maxSway));
  // Exponential easing closes the same share of the gap per unit of time whatever the frame rate.
  // At swaySpeed 8 and dt 0.1 that share is 1 - exp(-0.8), about 0.55.
  sway += (target - sway) * (1.0f - std::exp(-swaySpeed * dt));
  const glm::vec2 total = sway + deadzoneAim;
  transform()->set_localEulerAngles({-total.y, total.x, 0.0f});
}

void WeaponPivot::Visit(Archive& a) {
  a("swayAmount", swayAmount);
  a("maxSway", maxSway);
  a("swaySpeed", swaySpeed);
  a("deadzoneAngle", deadzoneAngle);
}

}  // namespace fw
