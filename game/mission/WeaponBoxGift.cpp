/*
 * Binds the button on its own object to SelectWeapon while enabled and lets go of it when
 * disabled. A click switches the weapon first and hides the boxes afterwards; the hiding happens
 * even when no inventory was found.
 */
#include "game/mission/WeaponBoxGift.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/Button.h"
#include "game/core/UIManager.h"

FW_COMPONENT(WeaponBoxGift);

void WeaponBoxGift::Visit(fw::Archive& a) {
  a("playerWeapons", playerWeapons);
  a("weaponIndex", weaponIndex);
}

void WeaponBoxGift::RegisterMethods(fw::MethodTable& m) { m.Add("SelectWeapon", &WeaponBoxGift::SelectWeapon); }

void WeaponBoxGift::OnEnable() {
  if (auto* button = GetComponent<fw::ui::Button>())
    button->onClick.ReplaceListeners(this, [this] { SelectWeapon(weaponIndex); });
}

void WeaponBoxGift::OnDisable() {
  if (auto* button = GetComponent<fw::ui::Button>()) button->onClick.RemoveListener(this);
}

void WeaponBoxGift::SelectWeapon(int index) {
  fw::WeaponInventory* inventory = playerWeapons.Get();
  // An inventory set in the scene wins; the fallback search passes true so that it covers inactive
  // children too.
  if (!inventory && UIManager::Instance && UIManager::Instance->playerWeapons)
    inventory = UIManager::Instance->playerWeapons->GetComponentInChildren<fw::WeaponInventory>(true);
  if (inventory) inventory->SelectWeapon(index, false, false);
  gameObject()->SetActive(false);
  if (UIManager::Instance) UIManager::Instance->GiftBoxesState(false);
}
