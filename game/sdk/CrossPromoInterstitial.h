#pragma once
// CrossPromoInterstitial: the full-screen panel that promotes one of the maker's apps,
// the ad network LUMOADS of the ad manager. Each promoted app is shown at most once
// per run, in list order.
//
//   if (CrossPromoInterstitial::Instance && CrossPromoInterstitial::Instance->isLoaded())
//     CrossPromoInterstitial::Instance->showInterstitial();
//
// Awake: becomes Instance and keeps its scene object across scene loads, or destroys
// its scene object when an instance exists. Start: empty list, OnClick on the install
// button, hideInterstitial on the close button, and listens to
// CrossPromotionServerController::_onInterstitialLoaded (until destroyed). A list makes it loaded and puts entry currentIndex in the panel.
// Events: _onAdLoaded("Interstitial") on a list, _onAdOpening("video") on show,
// _onAdClosed("video") on hide; the other three are never raised. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/sdk/AppDetails.h"

namespace fw::ui {
class Button;
class Image;
}  // namespace fw::ui

class CrossPromoInterstitial : public fw::Behaviour {
 public:
  static fw::Ref<CrossPromoInterstitial> Instance;

  static fw::Event<const std::string&> _onAdLoaded;
  static fw::Event<const std::string&> _onAdFailedToLoad;
  static fw::Event<const std::string&> _onAdFailedToShow;
  static fw::Event<const std::string&> _onAdOpening;
  static fw::Event<const std::string&> _onAdClosed;
  static fw::Event<int> _onUserEarnedReward;

  // Scene data.
  fw::Ref<fw::GameObject> _interstitialPanel;
  fw::Ref<fw::ui::Button> _installButton;
  fw::Ref<fw::ui::Image> _adImage;
  // Optional: a button whose click calls hideInterstitial (the panel's close button).
  fw::Ref<fw::ui::Button> _closeButton;

  int currentIndex = 0;
  std::vector<AppDetails> _crossPromoAppsData;
  bool _isLoaded = false;
  std::string currentURL;
  std::string currentPackage;
  int imprCount = 0;
  int maxCount = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Only while loaded: _onAdOpening("video"), shows the panel, analytics
  // "cp_inter_Impr_" + currentPackage.
  void showInterstitial();
  // _onAdClosed("video"), hides the panel and moves to the next app; after the last
  // one of the list the interstitial is no longer loaded.
  void hideInterstitial();
  bool isLoaded() const { return _isLoaded; }
  // Analytics "cp_inter_clk_" + currentPackage, opens currentURL, then hideInterstitial().
  void OnClick();
  // The picture of `packageName` in the loaded list, or null.
  std::shared_ptr<const fw::Image> getSpriteforPackage(const std::string& packageName) const;

  void CrossPromotionServerController__onInterstitialLoaded(const std::vector<AppDetails>& apps);

 private:
  void ShowEntry();
  AppDetails::ShownTexture texture_;
};
