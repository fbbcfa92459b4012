#pragma once
// WeaponBoxGift: one gift box of the weapon-gift panel. Its button (a Button on the
// same object) calls SelectWeapon(weaponIndex): the player's inventory switches to
// that weapon, this box hides and, when the mission has a UI manager, every gift box
// hides (UIManager::GiftBoxesState(false)), so the player chooses one weapon per
// mission. The UI manager shows all boxes when the mission starts.
//
// Scene fields: playerWeapons (the kit's weapon inventory of the player; without it the
// UI manager's playerWeapons is used) and weaponIndex (the weapon number this box
// gives). Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/weapons/WeaponInventory.h"

class WeaponBoxGift : public fw::Behaviour {
 public:
  fw::Ref<fw::WeaponInventory> playerWeapons;
  // The weapon number the box's button gives.
  int weaponIndex = 1;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  void SelectWeapon(int index);
};
