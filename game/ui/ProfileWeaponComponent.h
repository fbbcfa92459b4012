#pragma once
// ProfileWeaponComponent: a weapon icon of the profile screen, with a locked marker
// while the weapon is not owned ("IsLocked" + Id is not "1"). Set up when it first
// runs (Start) and again each time the screen shows it (OnEnable), so a weapon bought
// or won since shows as owned.
// Main thread only.
#include <memory>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/Weapon.h"

class ProfileWeaponComponent : public fw::Behaviour {
 public:
  // Scene data.
  std::shared_ptr<Weapon> weapon;
  fw::Ref<fw::ui::Image> weaponIcon;
  fw::Ref<fw::GameObject> LockedGo;

  void OnEnable() override;
  void Start() override;
  void Visit(fw::Archive& a) override;

 private:
  void Refresh();
};
