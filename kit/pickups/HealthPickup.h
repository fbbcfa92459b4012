#pragma once
// HealthPickup: a medical kit. Used, it heals the player by `healthToAdd` through
// IKitPlayer::HealPlayer(amount, false) on the object that used it.
//
// Scene fields: healthToAdd, healthPicture, removeOnUse, pickupSound.
#include <string>

#include "kit/pickups/PickupItem.h"

namespace fw {

class HealthPickup : public PickupItem {
 public:
  float healthToAdd = 25.0f;
  std::string healthPicture;
  const std::string& reticlePicture() const override { return healthPicture; }
  void Visit(Archive& a) override;

 protected:
  bool Take(GameObject& player) override;
};

}  // namespace fw
