#pragma once
// MarqueeBanner: the Marquee network's banner (320 × 50 layout units).
//
//   fw::MarqueeAds::Load("Banner");   ... ready ...
//   fw::MarqueeBanner::SetPosition(fw::MarqueeBannerPosition::BOTTOM_CENTER);
//   fw::MarqueeBanner::Show("Banner");
//   fw::MarqueeBanner::Hide();        // keeps it for the next Show; Hide(true) destroys it
//
// Show needs the placement ready (MarqueeAds::IsReady), else listeners get an error
// and nothing is drawn. The position applies from the next Show. Overlay: root
// "MarqueeBanner", child "Strip". State belongs to the current engine. Main thread only.
#include <string>

#include "packages/unity_ads/MarqueeBannerPosition.h"

namespace fw {

class GameObject;

class MarqueeBanner {
 public:
  static constexpr const char* kOverlayName = "MarqueeBanner";

  static void SetPosition(MarqueeBannerPosition position);
  static MarqueeBannerPosition Position();
  static void Show(const std::string& placementId);
  static void Hide(bool destroy = false);
  static bool IsShown();
  // The banner's root object; null when there is none.
  static GameObject* Overlay();
};

}  // namespace fw
