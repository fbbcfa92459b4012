/*
 * Turns a button press into a rewarded video request and pays coins when the ad reports
 * completion. WatchVideo() numbers each request and the callback carries that number back, so
 * OnVideoResult() can tell the current request from an older one.
 */
#include "game/ui/FreeCoinsComponent.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/prefs/Prefs.h"
#include "game/core/LumoSoundManager.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TopBarWidget.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(FreeCoinsComponent);

void FreeCoinsComponent::Visit(fw::Archive& a) {
  a("button", button);
  a("coins", coins);
}

fw::ui::Button* FreeCoinsComponent::Target() const {
  if (fw::ui::Button* b = button.Get()) return b;
  return GetComponent<fw::ui::Button>();
}

void FreeCoinsComponent::OnEnable() {
  if (fw::ui::Button* b = Target()) b->onClick.AddListener(this, [this] { WatchVideo(); });
}

void FreeCoinsComponent::OnDisable() {
  if (fw::ui::Button* b = Target()) b->onClick.RemoveListener(this);
}

void FreeCoinsComponent::WatchVideo() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
  LumoAdsManager* ads = LumoAdsManager::Instance();
  if (!ads) return;
  // Numbering starts at 1, which leaves 0 free to mean none. After two presses pending_ is 2, so a
  // completion for request 1 pays nothing.
  const std::uint64_t request = ++requests_;
  pending_ = request;
  ads->ShowRewardedVideo(
      PlaceholderName::MainMenuRewarded,
      [this, request](const std::string& adState, const std::string& /*adTag*/) { OnVideoResult(request, adState); },
      this);
}

void FreeCoinsComponent::OnVideoResult(std::uint64_t request, const std::string& adState) {
  if (adState != kRewardComplete || request != pending_) return;
  // Cleared before paying, so a repeated completion of this request fails the test above.
  pending_ = 0;
  SettingsKeys::Coins.Set(SettingsKeys::Coins.Get() + coins);
  if (TopBarWidget::Instance) TopBarWidget::Instance->Refresh();
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
    analytics->LogEvent(LumoAnalyticsEvent::WatchVideoEarnCoins);
}
