/*
 * Runs the promotional full-screen panel from a downloaded list, preparing each entry before it is
 * needed. A received list sets _isLoaded and ShowEntry fills the picture, address and package;
 * showInterstitial then merely activates the panel. Closing it, directly or through OnClick, goes
 * through hideInterstitial, which counts the showing, advances currentIndex and prepares the next
 * entry. Other code follows along through the static events.
 */
#include "game/sdk/CrossPromoInterstitial.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/sdk/CrossPromotionServerController.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/sdk/LumoLogsManager.h"

FW_COMPONENT(CrossPromoInterstitial);

fw::Ref<CrossPromoInterstitial> CrossPromoInterstitial::Instance;
fw::Event<const std::string&> CrossPromoInterstitial::_onAdLoaded;
fw::Event<const std::string&> CrossPromoInterstitial::_onAdFailedToLoad;
fw::Event<const std::string&> CrossPromoInterstitial::_onAdFailedToShow;
fw::Event<const std::string&> CrossPromoInterstitial::_onAdOpening;
fw::Event<const std::string&> CrossPromoInterstitial::_onAdClosed;
fw::Event<int> CrossPromoInterstitial::_onUserEarnedReward;

void CrossPromoInterstitial::Visit(fw::Archive& a) {
  a("_interstitialPanel", _interstitialPanel);
  a("_installButton", _installButton);
  a("_adImage", _adImage);
  a("_closeButton", _closeButton);
}

void CrossPromoInterstitial::RegisterMethods(fw::MethodTable& m) {
  m.Add("showInterstitial", &CrossPromoInterstitial::showInterstitial);
  m.Add("hideInterstitial", &CrossPromoInterstitial::hideInterstitial);
  m.Add("OnClick", &CrossPromoInterstitial::OnClick);
}

void CrossPromoInterstitial::Awake() {
  if (Instance && Instance.Get() != this) {
    fw::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  fw::GameObject::DontDestroyOnLoad(gameObject());
}

void CrossPromoInterstitial::Start() {
  // Emptied before the subscription below, so a list delivered by the event is not wiped.
  _crossPromoAppsData.clear();
  if (_installButton) _installButton->onClick.AddListener(this, [this] { OnClick(); });
  if (_closeButton) _closeButton->onClick.AddListener(this, [this] { hideInterstitial(); });
  CrossPromotionServerController::_onInterstitialLoaded.Add(
      this, [this](const std::vector<AppDetails>& apps) { CrossPromotionServerController__onInterstitialLoaded(apps); });
}

void CrossPromoInterstitial::OnDestroy() {
  CrossPromotionServerController::_onInterstitialLoaded.Remove(this);
  AppDetails::ReleaseTexture(texture_);
}

void CrossPromoInterstitial::CrossPromotionServerController__onInterstitialLoaded(const std::vector<AppDetails>& apps) {
  LumoLogsManager::instance().DebugLog(this, "CrossPromotionServerController__onInterstitialLoaded()");
  _onAdLoaded.Invoke("Interstitial");
  _isLoaded = true;
  _crossPromoAppsData = apps;
  // The number of closings after which hideInterstitial clears _isLoaded.
  maxCount = static_cast<int>(_crossPromoAppsData.size());
  ShowEntry();
}

// Fills in the current entry without activating the panel. An empty list leaves the picture,
// address and package as they were.
void CrossPromoInterstitial::ShowEntry() {
  if (_crossPromoAppsData.empty()) return;
  if (currentIndex < 0 || currentIndex >= static_cast<int>(_crossPromoAppsData.size())) currentIndex = 0;
  const AppDetails& app = _crossPromoAppsData[static_cast<std::size_t>(currentIndex)];
  // In this list the `icon` member holds the interstitial picture; all picture kinds travel in the
  // same AppDetails type.
  if (app.icon) AppDetails::ShowPicture(_adImage.Get(), *app.icon, texture_);
  currentURL = app.url;
  currentPackage = app.packageName;
}

void CrossPromoInterstitial::showInterstitial() {
  // Returns without raising any event, so a caller waiting for _onAdClosed should test isLoaded
  // first.
  if (!_isLoaded) return;
  // Raised before the panel is activated, so listeners run while it is not yet on screen.
  _onAdOpening.Invoke("video");
  if (_interstitialPanel) _interstitialPanel->SetActive(true);
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
    analytics->LogEvent("cp_inter_Impr_" + currentPackage);
}

void CrossPromoInterstitial::OnClick() {
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
    analytics->LogEvent("cp_inter_clk_" + currentPackage);
  fw::Application::OpenURL(currentURL);
  // Must come last: hiding moves currentURL and currentPackage on to the next app, so an earlier
  // call would log and open the wrong one.
  hideInterstitial();
}

// Each call counts as one showing, whether it comes from the close button or from OnClick.
void CrossPromoInterstitial::hideInterstitial() {
  _onAdClosed.Invoke("video");
  if (_interstitialPanel) _interstitialPanel->SetActive(false);
  ++imprCount;
  // With three apps and a count starting at 0, the first two closings leave it loaded and the
  // third makes 3 >= 3 and clears the flag.
  if (imprCount >= maxCount) _isLoaded = false;
  ++currentIndex;
  // Also covers an empty list, where the index goes from 0 to 1 and straight back to 0.
  if (currentIndex >= static_cast<int>(_crossPromoAppsData.size())) currentIndex = 0;
  // The panel is already hidden here, so the picture changes out of sight.
  ShowEntry();
}

// Returns the first match, sharing ownership of the picture with the list; an entry without a
// picture also gives null.
std::shared_ptr<const fw::Image> CrossPromoInterstitial::getSpriteforPackage(const std::string& packageName) const {
  for (const AppDetails& app : _crossPromoAppsData)
    if (app.packageName == packageName) return app.icon;
  return nullptr;
}
