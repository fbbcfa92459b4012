#pragma once
// CustomCharacterController: the mission's pickup hub (one per mission scene). It owns
// the three pickup buttons, performs the pickups, counts the coins picked up (the
// result screen's bonus) and the NPC deaths (the enemy damage drops a reward at every
// third), and plays the floating pickup notice (UIManager::onPickupShow).
//
// Pickup buttons, shown while the player stands in the trigger of a kit pickup and
// hidden when the player leaves it or the pickup is removed by its timer:
//   pickupHealthBtn   a health pickup → HealthPickup(): heals 200, removes the pickup
//   pickupGrenadeBtn  an ammunition pickup → GrenadePickup(): one grenade, removes it
//   pickupBtn         a weapon pickup → GunPickup(): marks the weapon pickup pending
// Using a health or grenade pickup also hides its button (the pickup is gone).
//
// Weapon pickup, each frame while a pickup is pending (isPickUpGun): the first weapon
// pickup of weapon number 10 that the player stands in and that has not been taken is
// taken: cq16Pickup_Weapon becomes owned and selectable with 10 rounds in its
// magazine, the inventory switches to weapon 10, whose reserve grows by one magazine
// (capped at its maximum), and the pickup is removed. Pickups of other numbers never
// complete; the press stays pending until a number-10 pickup is entered. pickupBtn is
// hidden once the player stands in no weapon pickup.
//
// Notice (PickupImageWait): the notice is shown with the pickup's picture
// (onPickupImages: [0] coin, [1] grenade, [2] health), rises 200 layout units toward
// the top for 1 s while fading out over its second half, stays 0.2 s of game time,
// then hides and goes back to where it was. A pickup while a notice runs restarts the
// one notice from that rest position.
//
// Lifecycle
//   Awake      becomes `instance`, or destroys its object when another live hub exists.
//   OnEnable   binds the three buttons and listens to the kit pickups' trigger and
//              removal events; OnDisable undoes both.
//
// Scene fields: pickupBtn, pickupHealthBtn, pickupGrenadeBtn (buttons, placed hidden),
// fpsPlayer (the player's object), cq16Pickup_Weapon (the kit weapon granted),
// onPickupImages (three picture paths). Each step that needs an absent one is skipped.
// Main thread only.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "kit/pickups/PickupItem.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/weapons/WeaponBehavior.h"

class CustomCharacterController : public fw::Behaviour {
 public:
  static fw::Ref<CustomCharacterController> instance;
  // The weapon number the weapon pickups grant.
  static constexpr int kPickupWeaponNumber = 10;
  static constexpr int kPickupWeaponRounds = 10;
  static constexpr float kHealthPickupAmount = 200.0f;

  fw::Ref<fw::WeaponBehavior> cq16Pickup_Weapon;
  bool isPickUpGun = false;
  fw::Ref<fw::ui::Button> pickupBtn;
  fw::Ref<fw::ui::Button> pickupHealthBtn;
  fw::Ref<fw::ui::Button> pickupGrenadeBtn;
  // The player's object (the game's player on it heals and takes grenades).
  fw::Ref<fw::GameObject> fpsPlayer;
  // The health or grenade pickup the player last stood in.
  fw::Ref<fw::GameObject> toDestroyPickup;
  // Coins picked up in this mission (the result screen's bonus).
  int totalCoinsPickedUp = 0;
  // NPC deaths in this mission; written by CharacterDamage, which drops a reward at
  // every third ragdoll death.
  int totalEnemiesKilled = 0;
  // Notice pictures (asset paths): [0] coin, [1] grenade, [2] health.
  std::vector<std::string> onPickupImages;
  // The notice's rest position (its RectTransform's anchoredPosition, z unused).
  glm::vec3 originalPositionPickupImage{0.0f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  void GunPickup();
  void HealthPickup();
  void GrenadePickup();
  void CoinPickup();
  // Takes the granted weapon away again once it has run dry (no rounds in the
  // magazine, no reserve): not owned, not selectable, no pickup pending.
  void CheckPickUpGunsDetails();
  // The notice animation; started by the pickups (StartNotice).
  fw::Routine PickupImageWait();

  // The notice is running.
  bool noticeRunning() const { return notice_ != 0; }

 private:
  enum Picture { kCoin = 0, kGrenade = 1, kHealth = 2 };
  void StartNotice(int picture);
  static void PickupSound();
  static void ShowButton(const fw::Ref<fw::ui::Button>& button, bool shown);
  // The button a kit pickup of that kind shows; null for other kinds.
  fw::ui::Button* ButtonFor(const fw::PickupItem* item) const;
  void OnEnter(fw::PickupItem* item);
  void OnLeave(fw::PickupItem* item);
  void TakeWeapon(fw::WeaponPickup& pickup);

  // Weapon pickups the player stands in (kept small; no allocation per frame).
  std::vector<fw::Ref<fw::WeaponPickup>> insideWeapons_;
  fw::RoutineId notice_ = 0;
};
