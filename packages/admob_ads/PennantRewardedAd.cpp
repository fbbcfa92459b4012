/*
 * Loads and plays a rewarded video, with one showing per fill. Show creates an AdVideoOverlay and
 * hooks its two handlers: completion posts OnUserEarnedReward, and closing posts OnAdClosed,
 * whether the video was skipped or watched. pending_ rises with each event posted by Show or those
 * handlers and falls on delivery, just before the event is raised.
 */
#include "packages/admob_ads/PennantRewardedAd.h"

#include "engine/core/GameObject.h"
#include "packages/admob_ads/AdCallbackQueue.h"
#include "packages/admob_ads/AdVideoOverlay.h"
#include "packages/admob_ads/PennantAds.h"

namespace fw {

PennantRewardedAd::PennantRewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

PennantRewardedAd::~PennantRewardedAd() { Destroy(); }

void PennantRewardedAd::LoadAd(const PennantAdRequest&) {
  if (destroyed_) return;
  const unsigned generation = ++generation_;
  std::string refusal;
  if (!PennantAds::IsInitialized()) refusal = PennantAds::kNotInitialised;
  else if (adUnitId_.empty()) refusal = PennantAds::kInvalidAdUnit;
  AdCallbackQueue::PostLoadAnswer(
      alive_, refusal,
      [this, generation] {
        if (generation != generation_) return;
        loaded_ = true;
        OnAdLoaded.Invoke();
      },
      [this, generation](const std::string& why) {
        if (generation != generation_) return;
        OnAdFailedToLoad.Invoke(why);
      });
}

void PennantRewardedAd::Show() {
  if (destroyed_) return;
  // An ad that loaded while a video is up is kept, as this path leaves loaded_ alone.
  if (!loaded_ || video_) {
    ++pending_;
    AdCallbackQueue::Post(alive_, [this] {
      --pending_;
      OnAdFailedToShow.Invoke(PennantAds::kNotReady);
    });
    return;
  }
  loaded_ = false;
  std::string caption = "Pennant rewarded video";
  if (PennantAds::IsTestId(adUnitId_)) caption += " · Test ad";
  AdVideoOverlay* video = AdVideoOverlay::Create(kOverlayName, caption, PennantAds::kRewardedVideoSeconds);
  std::weak_ptr<int> alive = alive_;
  // Called when the countdown ends, so a skipped video earns nothing, and the reward is posted
  // before OnAdClosed.
  video->onCompleted = [this, alive] {
    if (alive.expired()) return;
    ++pending_;
    AdCallbackQueue::Post(alive_, [this] {
      --pending_;
      OnUserEarnedReward.Invoke(PennantReward{});
    });
  };
  video->onClosed = [this, alive](bool) {
    if (alive.expired()) return;
    // Cleared at once, so an ad already loaded can be shown even before OnAdClosed arrives.
    video_.Reset();
    ++pending_;
    AdCallbackQueue::Post(alive_, [this] {
      --pending_;
      OnAdClosed.Invoke();
    });
  };
  video_ = video;
  ++pending_;
  AdCallbackQueue::Post(alive_, [this] {
    --pending_;
    OnAdOpening.Invoke();
  });
}

void PennantRewardedAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  // Both overlay handlers test this token, so they do nothing once the ad is destroyed.
  alive_.reset();
  if (video_) Object::Destroy(video_->gameObject());
  video_.Reset();
}

}  // namespace fw
