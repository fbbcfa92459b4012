/*
 * Lets HUD buttons choose the held weapon and keeps their selected markers in step. Start binds an
 * owned weapon's button to SelectWeapon, which tells the inventory, stores the Id and raises one
 * static event shared by the buttons. Each subscribed button compares the Id with its own and sets
 * its marker, so no button needs to know the others.
 */
#include "game/ui/WeaponComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/prefs/Prefs.h"
#include "game/core/UIManager.h"
#include "kit/IWeaponInventory.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(WeaponComponent);

fw::Event<const Weapon&> WeaponComponent::OnGunSelectionChanged;

void WeaponComponent::Visit(fw::Archive& a) {
  a("weapon", weapon);
  a("weaponButton", weaponButton);
  a("weaponIcon", weaponIcon);
  a("LockedGo", LockedGo);
  a("Selected", Selected);
}

void WeaponComponent::RegisterMethods(fw::MethodTable& m) { m.Add("SelectWeapon", &WeaponComponent::SelectWeapon); }

void WeaponComponent::Start() {
  if (!weapon) return;
  if (weaponIcon) weaponIcon->sprite = weapon->IconPath();
  if (!weapon->IsOwned()) {
    if (LockedGo) LockedGo->SetActive(true);
    return;
  }
  if (LockedGo) LockedGo->SetActive(false);
  if (weaponButton) {
    weaponButton->onClick.ReplaceListeners(this, [this] { SelectWeapon(); });
  }
  // Removing first keeps a repeated Start from leaving this button subscribed twice.
  OnGunSelectionChanged.Remove(this);
  OnGunSelectionChanged.Add(this, [this](const Weapon& selected) { OnSelectionChanged(selected); });
}

void WeaponComponent::SelectWeapon() {
  if (!weapon) return;
  // Keep the record alive through the event, whatever the listeners do.
  const std::shared_ptr<Weapon> selected = weapon;
  if (UIManager::Instance && UIManager::Instance->playerWeapons) {
    if (auto* inventory = UIManager::Instance->playerWeapons->GetComponent<fw::IWeaponInventory>())
      inventory->SetWeapon(selected->Gameindex);
  }
  // Stored before the event goes out, so a listener that asks IsEquipped already gets the answer
  // for the new weapon.
  SettingsKeys::CurrentWeapon.Set(selected->Id);
  OnGunSelectionChanged.Invoke(*selected);
}

void WeaponComponent::OnSelectionChanged(const Weapon& selected) {
  const bool mine = weapon && weapon->Id == selected.Id;
  if (Selected) Selected->SetActive(mine);
  if (mine && UIManager::Instance && UIManager::Instance->zoomImage) UIManager::Instance->zoomImage->SetActive(false);
}
