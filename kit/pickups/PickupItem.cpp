/*
 * Runs a pickup from its use or timer to its destruction, leaving the actual effect to the
 * subclass's Take. PickUpItem and ActivateObject end in the same path, while DestroyWeapon starts
 * a coroutine. Both ways out hand back pooled attachments before destroying the object. The
 * trigger callbacks separately track whether the player is inside.
 */
#include "kit/pickups/PickupItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "kit/effects/ObjectPool.h"
#include "kit/effects/PoolItem.h"

namespace fw {

Event<PickupItem*> PickupItem::OnPlayerEnter;
Event<PickupItem*> PickupItem::OnPlayerExit;
Event<PickupItem*> PickupItem::OnTimedRemoval;

void PickupItem::RegisterMethods(MethodTable& m) {
  m.Add("PickUpItem", &PickupItem::PickUpItem);
  m.Add("ActivateObject", &PickupItem::ActivateObject);
  m.Add("DestroyWeapon", &PickupItem::DestroyWeapon);
}

void PickupItem::PickUpItem(GameObject* player) {
  // Noted before the early returns, so even a refused use keeps ActivateObject from trying again
  // in the same frame.
  lastUseFrame_ = Time::frameCount();
  if (!player || taken_ || gameObject()->IsPendingDestroy()) return;
  if (!Take(*player)) return;
  if (pickupSound) AudioSource::PlayClipAtPoint(pickupSound, transform()->position(), 1.0f);
  if (!removeOnUse) return;
  // Set before the object is destroyed, so another message arriving in between cannot grant the
  // item twice.
  taken_ = true;
  HandBackAttachments();
  Destroy(gameObject());
}

void PickupItem::ActivateObject() {
  // lastUseFrame_ starts at the largest 64-bit value, so no real frame matches it before the first
  // use.
  if (lastUseFrame_ == Time::frameCount()) return;
  PickUpItem(GameObject::FindWithTag("Player"));
}

void PickupItem::DestroyWeapon(float waitTime) {
  if (removing_ || gameObject()->IsPendingDestroy()) return;
  // A result of 0 leaves removing_ false, so a later message can try again.
  removing_ = StartCoroutine(TimedRemoval(waitTime)) != 0;
}

Routine PickupItem::TimedRemoval(float waitTime) {
  // With a start of 10 and a wait of 5, the loop ends in the first frame later than 15. Even a
  // wait of 0 yields at least once.
  const float start = Time::time();
  while (Time::time() <= start + waitTime) co_await NextFrame();
  HandBackAttachments();
  OnTimedRemoval.Invoke(this);
  Destroy(gameObject());
}

int PickupItem::HandBackAttachments() {
  ObjectPool* pool = ObjectPool::Instance.Get();
  return pool ? pool->ReturnAttachments(transform()) : 0;
}

void PickupItem::OnTriggerEnter(Collider* other) {
  // The flag lets several player colliders entering together raise a single event.
  if (!other || !other->gameObject()->CompareTag("Player") || playerInside_) return;
  playerInside_ = true;
  OnPlayerEnter.Invoke(this);
}

void PickupItem::OnTriggerExit(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player") || !playerInside_) return;
  playerInside_ = false;
  OnPlayerExit.Invoke(this);
}

// Resets the flag without raising OnPlayerExit, so a later entry raises OnPlayerEnter again.
void PickupItem::OnDisable() { playerInside_ = false; }

void PickupItem::Visit(Archive& a) {
  a("removeOnUse", removeOnUse);
  a("pickupSound", pickupSound);
}

}  // namespace fw
