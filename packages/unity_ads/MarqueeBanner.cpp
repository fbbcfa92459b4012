/*
 * Keeps at most one banner overlay, in the current engine's MarqueeState. Without an engine the
 * setters do nothing and the getters return a default. Show reads the stored position, so
 * SetPosition has to come before it.
 */
#include "packages/unity_ads/MarqueeBanner.h"

#include "engine/core/GameObject.h"
#include "packages/admob_ads/AdOverlay.h"
#include "packages/unity_ads/IMarqueeListener.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "packages/unity_ads/MarqueeState.h"

namespace fw {

void MarqueeBanner::SetPosition(MarqueeBannerPosition position) {
  if (MarqueeState* s = MarqueeState::Get()) s->bannerPosition = position;
}

MarqueeBannerPosition MarqueeBanner::Position() {
  MarqueeState* s = MarqueeState::Get();
  return s ? s->bannerPosition : MarqueeBannerPosition::BOTTOM_CENTER;
}

void MarqueeBanner::Show(const std::string& placementId) {
  MarqueeState* s = MarqueeState::Get();
  if (!s) return;
  if (placementId != MarqueeAds::kBannerPlacement || !MarqueeAds::IsReady(placementId)) {
    // The text is captured by value because Notify runs the callback in a later dispatch, after
    // this function has returned.
    const std::string message = "Marquee ads: banner placement " + placementId + " is not ready";
    s->Notify([message](IMarqueeListener& l) { l.OnMarqueeError(message); });
    return;
  }
  // A banner left from an earlier Show, hidden or not, is replaced, so the new one takes the
  // current position and test caption.
  if (s->banner) Object::Destroy(s->banner.Get());
  std::string caption = "Marquee banner";
  if (s->testMode) caption += " · Test ad";
  s->banner = AdOverlay::Banner(kOverlayName, MarqueeBannerAnchor(s->bannerPosition), {320.0f, 50.0f}, caption);
}

void MarqueeBanner::Hide(bool destroy) {
  MarqueeState* s = MarqueeState::Get();
  if (!s || !s->banner) return;
  if (destroy) {
    Object::Destroy(s->banner.Get());
    s->banner.Reset();
  } else {
    s->banner->SetActive(false);
  }
}

bool MarqueeBanner::IsShown() {
  MarqueeState* s = MarqueeState::Get();
  // A banner already marked for destruction counts as not shown, even while its reference still
  // holds.
  return s && s->banner && s->banner->activeSelf() && !s->banner->IsPendingDestroy();
}

GameObject* MarqueeBanner::Overlay() {
  MarqueeState* s = MarqueeState::Get();
  return s ? s->banner.Get() : nullptr;
}

}  // namespace fw
