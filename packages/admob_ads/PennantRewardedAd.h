#pragma once
// PennantRewardedAd: a Pennant rewarded video, one show per load.
//
//   LoadAd    once filled, IsLoaded() turns true and OnAdLoaded is raised; a failure
//             raises OnAdFailedToLoad with the reason.
//   Show      while loaded: draws the video (AdVideoOverlay, kRewardedVideoSeconds of
//             unscaled time), raises OnAdOpening and uses the ad up. Watching to the
//             end raises OnUserEarnedReward; Skip or Close then raises OnAdClosed.
//             Show while not loaded (or already showing) raises OnAdFailedToShow.
//   Destroy   ends the ad and removes its video; later calls do nothing.
//
// Overlay: root "PennantRewarded" with Page/{Countdown, Skip, Close}.
// Events arrive through AdCallbackQueue, after the call that caused them returned.
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "packages/admob_ads/AdVideoOverlay.h"
#include "engine/core/Ref.h"
#include "packages/admob_ads/PennantAdRequest.h"
#include "packages/admob_ads/PennantReward.h"

namespace fw {

class GameObject;
class AdVideoOverlay;

class PennantRewardedAd {
 public:
  static constexpr const char* kOverlayName = "PennantRewarded";

  explicit PennantRewardedAd(std::string adUnitId);
  ~PennantRewardedAd();
  PennantRewardedAd(const PennantRewardedAd&) = delete;
  PennantRewardedAd& operator=(const PennantRewardedAd&) = delete;

  void LoadAd(const PennantAdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  bool IsShowing() const { return video_.Get() != nullptr; }
  // Showing, or events posted that have not been delivered yet: destroying the ad now
  // would lose them.
  bool Busy() const { return IsShowing() || pending_ > 0; }
  void Destroy();

  // The video on screen; null when none.
  AdVideoOverlay* Video() const { return video_.Get(); }
  const std::string& AdUnitId() const { return adUnitId_; }

  Event<> OnAdLoaded;
  Event<std::string> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<std::string> OnAdFailedToShow;
  Event<> OnAdClosed;
  Event<PennantReward> OnUserEarnedReward;

 private:
  std::string adUnitId_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  unsigned generation_ = 0;
  bool loaded_ = false, destroyed_ = false;
  int pending_ = 0;
  Ref<AdVideoOverlay> video_;
};

}  // namespace fw
