#pragma once
// IWeaponReceiver: what the kit's weapon and ammunition pickups ask of the player's
// weapon inventory. The inventory implements it; a pickup finds it with
// GetComponentInChildren<IWeaponReceiver>() on the object that sent "PickUpItem"
// (the player; the inventory sits on its weapon object below the camera).
// Main thread only.

namespace fw {

class IWeaponReceiver {
 public:
  virtual ~IWeaponReceiver() = default;

  // True when the inventory holds the weapon at `weaponNumber` and the player owns it.
  virtual bool HasWeapon(int weaponNumber) const = 0;
  // Gives the weapon at `weaponNumber` (owned, selectable, switched to). A weapon
  // already owned gets one magazine of reserve instead. False when the inventory has
  // no such weapon or cannot take it (full); the pickup then stays.
  virtual bool GiveWeapon(int weaponNumber) = 0;
  // Adds `rounds` to the reserve of the weapon at `weaponNumber`, capped at its
  // maximum. False when there is no such weapon or its reserve is full.
  virtual bool GiveAmmo(int weaponNumber, int rounds) = 0;
};

}  // namespace fw
