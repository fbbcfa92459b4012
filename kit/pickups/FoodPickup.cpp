/*
 * Applies hunger, thirst and healing to the player, each only when its own amount calls for it.
 */
#include "kit/pickups/FoodPickup.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "kit/IKitPlayer.h"

namespace fw {

FW_COMPONENT(FoodPickup);

bool FoodPickup::Take(GameObject& player) {
  if (hungerAmt != 0.0f) player.SendMessage("UpdateHunger", hungerAmt);
  if (thirstAmt != 0.0f) player.SendMessage("UpdateThirst", thirstAmt);
  if (healthToAdd > 0.0f)
    if (auto* kitPlayer = player.GetComponent<IKitPlayer>()) kitPlayer->HealPlayer(healthToAdd, false);
  // Reports success even when no amount applied or no IKitPlayer was found, so the base class goes
  // on to the sound and removal.
  return true;
}

void FoodPickup::Visit(Archive& a) {
  PickupItem::Visit(a);
  a("hungerAmt", hungerAmt);
  a("thirstAmt", thirstAmt);
  a("healthToAdd", healthToAdd);
  a("foodPicture", foodPicture);
}

}  // namespace fw
