#pragma once
// FoodPickup: food or a drink. Used, it sends the player "UpdateHunger"(hungerAmt) and
// "UpdateThirst"(thirstAmt) by name (negative amounts feed and quench; a zero amount
// is not sent) and heals `healthToAdd` through IKitPlayer::HealPlayer when above 0.
//
// Scene fields: hungerAmt, thirstAmt, healthToAdd, foodPicture, removeOnUse,
// pickupSound.
#include <string>

#include "kit/pickups/PickupItem.h"

namespace fw {

class FoodPickup : public PickupItem {
 public:
  float hungerAmt = -25.0f;
  float thirstAmt = 0.0f;
  float healthToAdd = 0.0f;
  std::string foodPicture;
  const std::string& reticlePicture() const override { return foodPicture; }
  void Visit(Archive& a) override;

 protected:
  bool Take(GameObject& player) override;
};

}  // namespace fw
