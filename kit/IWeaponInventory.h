#pragma once
// IWeaponInventory: the player's weapon inventory as the game's HUD sees it. The kit's
// inventory component implements it; game code reaches it through the object that
// holds the inventory (UIManager::playerWeapons) with GetComponent<IWeaponInventory>().
//
// Positions are the kit's weapon order (a weapon's `Gameindex`), from 0.
// Main thread only.

namespace fw {

class IWeaponInventory {
 public:
  virtual ~IWeaponInventory() = default;

  // Puts the weapon at `position` of the kit's weapon order in the player's hands.
  // A position the inventory does not hold is ignored by the inventory.
  virtual void SetWeapon(int position) = 0;
};

}  // namespace fw
