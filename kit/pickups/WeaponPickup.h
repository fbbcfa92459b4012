#pragma once
// WeaponPickup: a gun lying in the world. Used, it gives the weapon at `weaponNumber`
// of the player's inventory (IWeaponReceiver::GiveWeapon); with `removeOnUse` it goes.
// `dropDuplicate` marks a copy dropped by an NPC of a weapon the player may already
// have (the crosshair's use picture reads it, with `weaponPicture`). `taken` is set
// once a pickup has granted its weapon (the mission's own weapon pickups set it too).
//
// Scene fields: weaponNumber, weaponPicture, dropDuplicate, removeOnUse, pickupSound.
#include <string>

#include "kit/pickups/PickupItem.h"

namespace fw {

class WeaponPickup : public PickupItem {
 public:
  int weaponNumber = 1;
  std::string weaponPicture;
  bool dropDuplicate = false;
  // Set once this pickup has granted its weapon.
  bool weaponTaken = false;
  const std::string& reticlePicture() const override { return weaponPicture; }
  void Visit(Archive& a) override;

 protected:
  bool Take(GameObject& player) override;
};

}  // namespace fw
