/*
 * Accumulates look input into a yaw and a pitch and builds two rotations from them. viewRotation
 * carries the recoil alone, while the transform gets the kicks as well. The input is found once in
 * Start, on this object or the nearest parent that has one; without it Update does nothing.
 */
#include "kit/camera/KitMouseLook.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kit/KitInput.h"

namespace fw {

// After the weapons' kicks and the ironsights' sensitivity, before the camera control.
FW_COMPONENT(KitMouseLook, ExecutionOrder::kCamera - 10);

void KitMouseLook::Start() {
  for (Transform* t = transform(); t && !input_; t = t->parent()) input_ = t->gameObject()->GetComponent<KitInput>();
  const glm::vec3 e = transform()->eulerAngles();
  rotationX = e.y;
}

void KitMouseLook::Update() {
  if (Time::timeScale() <= 0 || !input_) return;
  if (!dzAiming) {
    rotationX += input_->lookX * sensitivityAmt;
    rotationY += (invertVerticalLook ? -1.0f : 1.0f) * input_->lookY * sensitivityAmt;
  }
  // The limits shift by the recoil so that the sum stays in range: with maximumY 85 and recoilY 5,
  // rotationY stops at 80. kickY is added later and is not clamped.
  rotationY = std::clamp(rotationY, minimumY - recoilY, maximumY - recoilY);
  // Positive pitch looks up: a negative rotation about x.
  viewRotation = Transform::FromEuler({-(rotationY + recoilY), rotationX + recoilX, 0.0f});
  transform()->set_rotation(Transform::FromEuler({-(rotationY + recoilY + kickY), rotationX + recoilX + kickX, 0.0f}));
}

void KitMouseLook::Visit(Archive& a) {
  a("sensitivity", sensitivity);
  a("minimumY", minimumY);
  a("maximumY", maximumY);
  a("invertVerticalLook", invertVerticalLook);
}

}  // namespace fw
