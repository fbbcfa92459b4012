#pragma once
// MarqueeAds: the Marquee video-ad network stand-in, a static SDK with placements.
//
//   fw::MarqueeAds::Initialize("1234567", /*testMode=*/true);
//   fw::MarqueeAds::AddListener(listener);
//   fw::MarqueeAds::Load("rewardedVideo");
//   ... OnMarqueeReady("rewardedVideo") ...
//   if (fw::MarqueeAds::IsReady("rewardedVideo")) fw::MarqueeAds::Show("rewardedVideo");
//
// Placements: kVideoPlacement ("video", the default, a skippable video),
// kRewardedPlacement ("rewardedVideo", a video that may be skipped and then gives no
// reward) and kBannerPlacement ("Banner", shown through MarqueeBanner). Any other id
// fails with an error.
//
// Initialise: the game id must be digits only; anything else reports an error and
// leaves the SDK uninitialised. A second call with another id or test mode is ignored
// with a warning (the SDK initialises once). Load before Initialize reports an error.
// Load: after the fill (AdFill) the placement is ready and listeners get
// OnMarqueeReady, or OnMarqueeError("No fill for placement <id>").
// Show: a ready video placement draws its video (AdVideoOverlay, kVideoSeconds of
// unscaled time), is no longer ready, and listeners get OnMarqueeStart and, when the
// player closes or skips, OnMarqueeFinish with Finished or Skipped. Showing a
// placement that is not ready gives OnMarqueeError and OnMarqueeFinish(Failed).
// Test mode draws "Test ad" on every ad.
//
// State belongs to the current engine; listeners are not owned and must be removed
// before they are destroyed. Main thread only.
#include <string>

namespace fw {

class IMarqueeListener;
class AdVideoOverlay;

class MarqueeAds {
 public:
  static constexpr const char* kVideoPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  static constexpr const char* kBannerPlacement = "Banner";
  // Length of a video, in seconds of unscaled time (setting).
  static constexpr float kVideoSeconds = 5.0f;

  static void Initialize(const std::string& gameId, bool testMode);
  static bool IsInitialized();
  static std::string GameId();
  static bool TestMode();

  static void AddListener(IMarqueeListener* listener);
  static void RemoveListener(IMarqueeListener* listener);

  static void Load(const std::string& placementId);
  static bool IsReady(const std::string& placementId);
  // Shows the default placement ("video").
  static void Show();
  static void Show(const std::string& placementId);
  // The video on screen; null when none.
  static AdVideoOverlay* ShowingVideo();
};

}  // namespace fw
