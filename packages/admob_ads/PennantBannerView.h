#pragma once
// PennantBannerView: a Pennant banner (a strip of its size at its screen position).
//
//   LoadAd    asks the network for an ad; once filled the banner is drawn (unless
//             hidden) and OnAdLoaded is raised with a short description; a failure
//             raises OnAdFailedToLoad with the reason. A later LoadAd replaces an
//             earlier unanswered one.
//   Show/Hide the banner's visibility; both may be called before the load finishes.
//   Destroy   removes the banner for good; every later call does nothing. The
//             destructor destroys it too.
//
// The overlay is a root object named "PennantBanner" (AdOverlay), child "Strip".
// Events arrive through AdCallbackQueue, after the call that caused them returned.
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "packages/admob_ads/PennantAdPosition.h"
#include "packages/admob_ads/PennantAdRequest.h"
#include "packages/admob_ads/PennantAdSize.h"

namespace fw {

class GameObject;

class PennantBannerView {
 public:
  static constexpr const char* kOverlayName = "PennantBanner";

  // An unset size makes every load fail with PennantAds::kInvalidSize.
  PennantBannerView(std::string adUnitId, std::optional<PennantAdSize> size, PennantAdPosition position);
  ~PennantBannerView();
  PennantBannerView(const PennantBannerView&) = delete;
  PennantBannerView& operator=(const PennantBannerView&) = delete;

  void LoadAd(const PennantAdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool IsLoaded() const { return loaded_; }
  bool IsDestroyed() const { return destroyed_; }
  // Drawn on screen now (loaded, not hidden, not destroyed).
  bool IsVisible() const;
  // The banner's root object; null before the first fill and after Destroy.
  GameObject* Overlay() const { return overlay_.Get(); }
  const std::string& AdUnitId() const { return adUnitId_; }
  std::optional<PennantAdSize> Size() const { return size_; }
  PennantAdPosition Position() const { return position_; }

  Event<std::string> OnAdLoaded;
  Event<std::string> OnAdFailedToLoad;

 private:
  void Filled(unsigned generation);

  std::string adUnitId_;
  std::optional<PennantAdSize> size_;
  PennantAdPosition position_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  unsigned generation_ = 0;
  bool loaded_ = false, hidden_ = false, destroyed_ = false;
  Ref<GameObject> overlay_;
};

}  // namespace fw
