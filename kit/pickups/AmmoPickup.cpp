/*
 * Offers rounds to the weapon inventory found on the player or its children. The inventory's
 * answer becomes the result of Take, so a missing inventory also counts as a refusal.
 */
#include "kit/pickups/AmmoPickup.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "kit/pickups/IWeaponReceiver.h"

namespace fw {

FW_COMPONENT(AmmoPickup);

bool AmmoPickup::Take(GameObject& player) {
  auto* inventory = player.GetComponentInChildren<IWeaponReceiver>();
  return inventory && inventory->GiveAmmo(weaponNumber, ammoToAdd);
}

void AmmoPickup::Visit(Archive& a) {
  PickupItem::Visit(a);
  a("weaponNumber", weaponNumber);
  a("ammoToAdd", ammoToAdd);
  a("ammoPicture", ammoPicture);
}

}  // namespace fw
