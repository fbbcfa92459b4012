/*
 * Removes a coin by one of two routes: the player's touch, which also reports it to
 * CustomCharacterController, or a coroutine that waits. Each route has its own flag against
 * running twice and does not begin once destruction is pending.
 */
#include "game/mission/CoinPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/mission/CustomCharacterController.h"
#include "kit/effects/ObjectPool.h"

FW_COMPONENT(CoinPickup);

void CoinPickup::RegisterMethods(fw::MethodTable& m) { m.Add("DestroyWeapon", &CoinPickup::DestroyWeapon); }

void CoinPickup::OnTriggerEnter(fw::Collider* other) {
  if (collected_ || !other || !other->gameObject()->CompareTag("Player") || gameObject()->IsPendingDestroy()) return;
  collected_ = true;
  if (CustomCharacterController::instance) CustomCharacterController::instance->CoinPickup();
  Destroy(gameObject());
}

void CoinPickup::DestroyWeapon(float waitTime) {
  if (removing_ || gameObject()->IsPendingDestroy()) return;
  // If StartCoroutine returns 0 the flag stays false, so a later call can try again.
  removing_ = StartCoroutine(TimedRemoval(waitTime)) != 0;
}

fw::Routine CoinPickup::TimedRemoval(float waitTime) {
  startTime = fw::Time::time();
  while (fw::Time::time() <= startTime + waitTime) co_await fw::NextFrame();
  // Must precede Destroy, or the pooled attachments would go with the coin.
  if (fw::ObjectPool* pool = fw::ObjectPool::Instance.Get()) pool->ReturnAttachments(transform());
  Destroy(gameObject());
}
