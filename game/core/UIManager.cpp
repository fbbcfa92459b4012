/*
 * Keeps a mission scene's interface objects behind one static reference, through which code such
 * as CustomCharacterController finds the weapon inventory and the pickup notice. CheckSceneFields
 * names a required object that is not set, and the run-time methods still test references before
 * using them. Publishing happens in Awake, ahead of the work in Start.
 */
#include "game/core/UIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LumoSoundManager.h"

FW_COMPONENT(UIManager);

fw::Ref<UIManager> UIManager::Instance;

void UIManager::Visit(fw::Archive& a) {
  a("playerWeapons", playerWeapons);
  a("weaponGiftPanel", weaponGiftPanel);
  a("weaponGiftPanelBG", weaponGiftPanelBG);
  a("zoomImage", zoomImage);
  a("giftBoxes", giftBoxes);
  a("environmentObject", environmentObject);
  a("onPickupShow", onPickupShow);
}

fw::Component::SceneFieldProblem UIManager::CheckSceneFields() const {
  // Stops at the first gap, so with two fields unset only the earlier one is named. The optional
  // environmentObject is not tested.
  if (!playerWeapons) return {"playerWeapons", "the object of the player's weapon inventory"};
  if (!weaponGiftPanel) return {"weaponGiftPanel", "the weapon-gift choice panel"};
  if (!weaponGiftPanelBG) return {"weaponGiftPanelBG", "the weapon-gift panel's backdrop"};
  if (!zoomImage) return {"zoomImage", "the scope overlay"};
  if (giftBoxes.empty()) return {"giftBoxes", "one gift box or more"};
  for (const fw::Ref<fw::GameObject>& box : giftBoxes)
    if (!box) return {"giftBoxes", "gift-box objects only, no empty entry"};
  if (!onPickupShow) return {"onPickupShow", "the pickup notice"};
  return {};
}

void UIManager::RegisterMethods(fw::MethodTable& m) { m.Add("GiftBoxesState", &UIManager::GiftBoxesState); }

void UIManager::Awake() {
  // A later manager leaves a live one in place and simply stays unpublished.
  if (!Instance) Instance = this;
}

void UIManager::Start() {
  GiftBoxesState(true);
  if (environmentObject) environmentObject->SetActive(true);
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayBGMusic(SoundType::Gameplay);
}

void UIManager::GiftBoxesState(bool status) {
  for (const fw::Ref<fw::GameObject>& box : giftBoxes)
    if (box) box->SetActive(status);
}
