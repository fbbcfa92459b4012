/*
 * Draws one weapon's icon and sets its locked marker from the weapon's ownership, with both entry
 * points leading to the same Refresh.
 */
#include "game/ui/ProfileWeaponComponent.h"

#include "engine/core/ComponentRegistry.h"

FW_COMPONENT(ProfileWeaponComponent);

void ProfileWeaponComponent::Visit(fw::Archive& a) {
  a("weapon", weapon);
  a("weaponIcon", weaponIcon);
  a("LockedGo", LockedGo);
}

void ProfileWeaponComponent::OnEnable() { Refresh(); }

void ProfileWeaponComponent::Start() { Refresh(); }

void ProfileWeaponComponent::Refresh() {
  // Without a weapon the icon and marker keep their scene state.
  if (!weapon) return;
  if (weaponIcon) weaponIcon->sprite = weapon->IconPath();
  if (LockedGo) LockedGo->SetActive(!weapon->IsOwned());
}
