#pragma once
// FreeCoinsComponent: the home screen's "FREE COINS" button (HomeWidget::AdButton,
// which the home screen leaves to the scene). A press plays ButtonClick and asks the
// ads manager for a rewarded video at placement MainMenuRewarded. When the ad reports
// "incentivized_result_complete" for that request, `coins` (100) are added to "Coins",
// the top bar shows the new balance and the analytics event WatchVideoEarnCoins is
// logged. Any other ad state pays nothing, and each request pays at most once: a
// second report, or a late report of an older request, is ignored.
//
// Lifecycle: OnEnable adds the press handler to `button` (null: the Button on this
// object), OnDisable removes it. Without an ads manager a press only plays the sound.
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class FreeCoinsComponent : public fw::Behaviour {
 public:
  static constexpr const char* kRewardComplete = "incentivized_result_complete";

  // Scene data.
  fw::Ref<fw::ui::Button> button;
  int coins = 100;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;

  // The press: sound, then the rewarded video.
  void WatchVideo();
  // The ad's answer to request `request`.
  void OnVideoResult(std::uint64_t request, const std::string& adState);

 private:
  fw::ui::Button* Target() const;
  std::uint64_t requests_ = 0;  // requests made so far
  std::uint64_t pending_ = 0;   // the request that may still pay; 0 for none
};
