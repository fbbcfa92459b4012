/*
 * Heals through the IKitPlayer on the using object itself, not on its children; without one, Take
 * refuses and the item stays.
 */
#include "kit/pickups/HealthPickup.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "kit/IKitPlayer.h"

namespace fw {

FW_COMPONENT(HealthPickup);

bool HealthPickup::Take(GameObject& player) {
  auto* kitPlayer = player.GetComponent<IKitPlayer>();
  if (!kitPlayer) return false;
  kitPlayer->HealPlayer(healthToAdd, false);
  return true;
}

void HealthPickup::Visit(Archive& a) {
  PickupItem::Visit(a);
  a("healthToAdd", healthToAdd);
  a("healthPicture", healthPicture);
}

}  // namespace fw
