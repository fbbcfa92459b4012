/*
 * Asks the inventory found on the player or its children to accept the weapon, and passes a
 * refusal on to the base class.
 */
#include "kit/pickups/WeaponPickup.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "kit/pickups/IWeaponReceiver.h"

namespace fw {

FW_COMPONENT(WeaponPickup);

bool WeaponPickup::Take(GameObject& player) {
  auto* inventory = player.GetComponentInChildren<IWeaponReceiver>();
  if (!inventory || !inventory->GiveWeapon(weaponNumber)) return false;
  // Reached only after a grant and not reset here, so it stays set on an item that remains after
  // use.
  weaponTaken = true;
  return true;
}

void WeaponPickup::Visit(Archive& a) {
  PickupItem::Visit(a);
  a("weaponNumber", weaponNumber);
  a("weaponPicture", weaponPicture);
  a("dropDuplicate", dropDuplicate);
}

}  // namespace fw
