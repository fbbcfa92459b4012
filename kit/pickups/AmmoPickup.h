#pragma once
// AmmoPickup: a box of rounds for the weapon at `weaponNumber` (the grenade weapon's
// number for a grenade). Used, it adds `ammoToAdd` to that weapon's reserve
// (IWeaponReceiver::GiveAmmo); a full reserve leaves it lying.
//
// Scene fields: weaponNumber, ammoToAdd, ammoPicture, removeOnUse, pickupSound.
#include <string>

#include "kit/pickups/PickupItem.h"

namespace fw {

class AmmoPickup : public PickupItem {
 public:
  int weaponNumber = 1;
  int ammoToAdd = 30;
  std::string ammoPicture;
  const std::string& reticlePicture() const override { return ammoPicture; }
  void Visit(Archive& a) override;

 protected:
  bool Take(GameObject& player) override;
};

}  // namespace fw
