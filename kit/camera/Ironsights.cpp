/*
 * Eases the camera's field of view and the weapon object between a hip state and a sighted state,
 * and scales the look sensitivity to match. Start looks up its partners and records the hip
 * position before anything has moved the weapon. Update then settles one flag, zoomedView, and
 * derives the sensitivity and both easing targets from it.
 */
#include "kit/camera/Ironsights.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "kit/IKitPlayer.h"
#include "kit/MouseLookState.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"

namespace fw {

// After the weapons (their reload state) and before the look (which reads the
// sensitivity).
FW_COMPONENT(Ironsights, ExecutionOrder::kDefault + 10);

void Ironsights::Start() {
  player_ = GetComponent<IKitPlayer>();
  if (!inventory) inventory = Ref<WeaponInventory>(GetComponentInChildren<WeaponInventory>(true));
  if (!viewCamera) viewCamera = Ref<Camera>(GetComponentInChildren<Camera>(true));
  // The look is searched for upward from the inventory's parent; the nearest one wins. If none is
  // found, Update leaves the sensitivity alone.
  for (Transform* t = inventory ? inventory->transform()->parent() : nullptr; t && !look_; t = t->parent())
    look_ = t->gameObject()->GetComponent<MouseLookState>();
  if (inventory) {
    hipPosition_ = inventory->transform()->localPosition;
    hipKnown_ = true;
  }
  currentFov = defaultFov;
}

float Ironsights::ZoomFactor() const {
  const WeaponBehavior* w = inventory ? inventory->Current() : nullptr;
  if (!zoomedView || !w || !w->data) return 1.0f;
  return w->data->zoomSensitivity;
}

void Ironsights::Update() {
  const WeaponBehavior* w = inventory ? inventory->Current() : nullptr;
  reloading = w && w->reloading;
  // A reload drops the zoom even while the player still reports zoomed. This must precede
  // ZoomFactor, which reads the flag.
  zoomedView = player_ && player_->IsZoomed() && w && w->canZoom && !w->zoomIsBlock && !reloading;
  if (look_) look_->sensitivityAmt = look_->sensitivity * ZoomFactor();

  const float dt = Time::deltaTime();
  // The exponential makes the easing independent of frame rate: at zoomSpeed 10, a 0.02 s frame
  // covers about 18% of the remaining gap.
  const float blend = 1.0f - std::exp(-zoomSpeed * dt);
  const float targetFov = zoomedView && w->data ? w->data->zoomFov : defaultFov;
  currentFov += (targetFov - currentFov) * blend;
  if (viewCamera) viewCamera->fieldOfView = currentFov;
  if (inventory && hipKnown_) {
    const glm::vec3 target = zoomedView ? sightOffset : hipPosition_;
    Transform* t = inventory->transform();
    t->localPosition += (target - t->localPosition) * blend;
  }
}

void Ironsights::Visit(Archive& a) {
  a("zoomMode", zoomMode);
  a("defaultFov", defaultFov);
  a("zoomSpeed", zoomSpeed);
  a("sightOffset", sightOffset);
  a("inventory", inventory);
  a("viewCamera", viewCamera);
}

}  // namespace fw
