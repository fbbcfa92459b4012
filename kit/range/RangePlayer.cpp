/*
 * Drives a simple player: each frame the input may fire a use ray and decides the zoom flag, while
 * damage and healing calls change health on their own. Start caches the components the other
 * methods rely on; Update needs the input, and Use needs the camera's transform.
 */
#include "kit/range/RangePlayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "kit/KitInput.h"
#include "kit/camera/Ironsights.h"

namespace fw {

// After the input reader (default order), before the ironsights and weapons read the
// zoom.
FW_COMPONENT(RangePlayer, ExecutionOrder::kDefault - 5);

void RangePlayer::Start() {
  input_ = GetComponent<KitInput>();
  ironsights_ = GetComponent<Ironsights>();
  if (auto* camera = gameObject()->GetComponentInChildren<Camera>()) view_ = camera->transform();
}

void RangePlayer::Use() {
  if (!view_) return;
  RaycastHit hit;
  // Collide lets the ray hit trigger colliders, which is what pickups carry.
  if (!Physics::Raycast(view_->position(), view_->forward(), &hit, useReach, useMask, QueryTriggerInteraction::Collide))
    return;
  GameObject* g = hit.collider->gameObject();
  // The tag is tested on the hit collider's own object, although the messages then travel up
  // through its parents.
  if (!g->CompareTag("Usable")) return;
  // This message must go first: a pickup notes the frame and then ignores ActivateObject. In the
  // other order, an item that stays after use would be applied twice.
  g->SendMessageUpwards("PickUpItem", gameObject());
  g->SendMessageUpwards("ActivateObject");
}

void RangePlayer::ApplyDamage(float damage, Transform*, bool) {
  health = std::max(0.0f, health - damage);
  Log::Info("Range player: took " + std::to_string(static_cast<int>(damage)) + ", health " +
            std::to_string(static_cast<int>(health)));
  // The refill follows the log line, so a hit of 50 at health 20 is logged as health 0 before
  // health returns to the maximum.
  if (health <= 0.0f) health = maxHealth;  // the range never ends: up again at once
}

void RangePlayer::HealPlayer(float healAmt, bool) { health = std::clamp(health + healAmt, 0.0f, maxHealth); }

void RangePlayer::HealPlayer() {
  if (healthKits <= 0) return;
  --healthKits;
  health = maxHealth;
  Log::Info("Range player: health kit used, " + std::to_string(healthKits) + " left");
}

void RangePlayer::Update() {
  if (!input_) return;
  if (input_->usePress) Use();
  // Read every frame, so a mode changed during play takes effect at once; without ironsights the
  // mode is "hold".
  const std::string mode = ironsights_ ? ironsights_->zoomMode : "hold";
  if (mode == "hold") {
    zoomed = input_->zoomHold;
  } else if (mode == "toggle") {
    if (input_->zoomPress) zoomed = !zoomed;
  } else {  // "both"
    const float now = Time::time();
    // With a zoomTapTime of 0.3, a press at 5.0 turns the zoom on; letting go at 5.2 keeps it,
    // letting go at 5.5 ends it. A press that turns the zoom off leaves zoomedByPress_ false, so
    // its release changes nothing.
    if (input_->zoomPress) {
      zoomed = !zoomed;
      zoomedByPress_ = zoomed;
      pressedAt_ = now;
    } else if (!input_->zoomHold && zoomedByPress_) {
      // Let go: a long hold was a hold (zoom ends), a tap leaves the zoom on.
      if (now - pressedAt_ > zoomTapTime) zoomed = false;
      zoomedByPress_ = false;
    }
  }
}

void RangePlayer::Visit(Archive& a) {
  a("health", health);
  a("maxHealth", maxHealth);
  a("healthKits", healthKits);
  a("zoomTapTime", zoomTapTime);
  a("useReach", useReach);
  a("useMask", useMask);
}

}  // namespace fw
