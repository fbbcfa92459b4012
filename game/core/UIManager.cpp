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

void UIManager::RegisterMethods(fw::MethodTable& m) { m.Add("GiftBoxesState", &UIManager::GiftBoxesState); }

void UIManager::Awake() {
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
