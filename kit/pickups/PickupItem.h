#pragma once
// PickupItem: what every kit pickup shares (weapon, health, ammunition, food and
// drink). The item's object is tagged "Usable" and carries a trigger collider on a
// layer the player walks through (11, "Pickup").
//
// Trigger: a collider tagged "Player" entering or leaving the trigger sets
// `playerInside` and raises OnPlayerEnter / OnPlayerExit (the mission's pickup hub
// shows and hides its buttons from them).
//
// Messages (by name, through the method table):
//   "PickUpItem"(GameObject* player)  the player used the item: the item's effect is
//        applied to `player` (Take); when it took, the pickup sound plays and, with
//        `removeOnUse`, the item is handed back and destroyed.
//   "ActivateObject"()  the same for the player found by the tag "Player", unless a
//        "PickUpItem" already came this frame (the use ray sends both).
//   "DestroyWeapon"(float waitTime)  timed removal: a routine notes the game time
//        and, in the first frame after start + waitTime, hands back the attachments,
//        raises OnTimedRemoval and destroys the item.
//
// Handing back: every pooled attachment below the item (decals the weapon effects
// parented to it, PoolItem::attachable) goes back under the ObjectPool, deactivated,
// instead of being destroyed with the item.
//
// Scene fields (every kind): removeOnUse, pickupSound.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fw {

class GameObject;
class MethodTable;

class PickupItem : public Behaviour {
 public:
  static Event<PickupItem*> OnPlayerEnter;
  static Event<PickupItem*> OnPlayerExit;
  static Event<PickupItem*> OnTimedRemoval;

  bool removeOnUse = true;
  AudioClipPtr pickupSound;

  void PickUpItem(GameObject* player);
  void ActivateObject();
  void DestroyWeapon(float waitTime);
  // Puts the pooled attachments below the item back in the pool; returns how many.
  int HandBackAttachments();

  // The picture the crosshair shows while the item is in reach.
  virtual const std::string& reticlePicture() const = 0;
  bool playerInside() const { return playerInside_; }
  // Taken and on its way out (removed on use).
  bool taken() const { return taken_; }
  bool removing() const { return removing_; }

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnDisable() override;
  void Visit(Archive& a) override;
  static void RegisterMethods(MethodTable& m);

 protected:
  // Applies the item to `player`; false when it could not take (full health, no such
  // weapon), so the item stays.
  virtual bool Take(GameObject& player) = 0;

 private:
  Routine TimedRemoval(float waitTime);

  bool playerInside_ = false;
  bool taken_ = false;
  bool removing_ = false;
  std::uint64_t lastUseFrame_ = ~0ull;
};

}  // namespace fw
