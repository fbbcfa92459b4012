#pragma once
// WeaponComponent: a weapon button of the mission HUD. An owned weapon's button puts
// the weapon in the player's hands through the kit's weapon inventory (the
// IWeaponInventory on UIManager::playerWeapons) and stores it as "CurrentWeapon"; a
// weapon not owned shows its locked marker and does nothing. "GameGunIndex" is left
// alone.
//
// Lifecycle
//   Start   icon "WeaponIcons/" + Id; not owned: LockedGo shown, nothing else. Owned:
//           LockedGo hidden, the button bound to the select action, and the button
//           listens to OnGunSelectionChanged for as long as it exists (listeners of
//           destroyed buttons are never called).
// Main thread only.
#include <memory>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/Weapon.h"

class WeaponComponent : public fw::Behaviour {
 public:
  // Raised with the weapon a HUD button has just selected.
  static fw::Event<const Weapon&> OnGunSelectionChanged;

  // Scene data.
  std::shared_ptr<Weapon> weapon;
  fw::Ref<fw::ui::Button> weaponButton;
  fw::Ref<fw::ui::Image> weaponIcon;
  fw::Ref<fw::GameObject> LockedGo;  // not-owned marker
  fw::Ref<fw::GameObject> Selected;  // selected marker

  void Start() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Selects this button's weapon: inventory SetWeapon(Gameindex) when the mission hub
  // has an inventory, "CurrentWeapon" = Id, then OnGunSelectionChanged.
  void SelectWeapon();

 private:
  // Marks this button selected when `selected` is its own weapon (by Id) and then
  // hides the hub's scope overlay; unmarks it otherwise.
  void OnSelectionChanged(const Weapon& selected);
};
