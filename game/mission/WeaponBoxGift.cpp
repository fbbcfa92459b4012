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

fw::Component::SceneFieldProblem WeaponBoxGift::CheckSceneFields() const {
  if (!playerWeapons) return {"playerWeapons", "the player's weapon inventory"};
  return {};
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
  if (playerWeapons) playerWeapons->SelectWeapon(index, false, false);
  gameObject()->SetActive(false);
  if (UIManager::Instance) UIManager::Instance->GiftBoxesState(false);
}
