/*
 * Runs the ads from configuration to reward. Start downloads the configuration through
 * AdMediationServerController, whose callback leads to IntializeAdnetworks, which creates the
 * Pennant ads, starts Marquee and subscribes to the cross promotion. A show call looks up its
 * placement and tries the networks in configured order; after a Pennant or Marquee show, a
 * coroutine loads the next ad. Network events come back to the handlers here, and an earned reward
 * goes to the callback that ShowRewardedVideo stored. The hide flags remember what the game itself
 * has hidden, so that a closing cross promotion does not bring it back.
 */
#include "game/sdk/LumoAdsManager.h"

#include <charconv>

#include "engine/audio/AudioService.h"
#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "game/sdk/AdMediationServerController.h"
#include "game/sdk/CrossPromoInterstitial.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoLogsManager.h"
#include "game/sdk/LumoNativeAlert.h"
#include "game/sdk/LumoUtils.h"
#include "packages/admob_ads/AdCallbackQueue.h"
#include "packages/admob_ads/PennantAds.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "packages/unity_ads/MarqueeBanner.h"

FW_COMPONENT(LumoAdsManager);

namespace {

// Set by Awake, or by Instance() when it has to search the scene first.
fw::Ref<LumoAdsManager> g_instance;

bool Missing(const std::string& id) { return id.empty(); }

std::string Name(AdNetworkName n) { return std::string(MemberName(n)); }
std::string Name(PlaceholderName p) { return std::string(MemberName(p)); }

// A number in its shortest text form ("1", "2.5").
std::string NumberText(double value) {
  // The shortest text that reads back as the same double takes at most 24 characters, as in
  // -2.2250738585072014e-308, so 32 are enough and "0" is only a guard.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

void LogAnalyticsEvent(const std::string& name) {
  // Without an analytics manager the event is dropped, so showing an ad does not depend on
  // analytics.
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance()) analytics->LogEvent(name);
}

// NONE and Center share the fallback after the switch, the top right corner. There is no default
// label, so a compiler can warn about a position added to the enum but not handled here.
fw::MarqueeBannerPosition MarqueePosition(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top: return fw::MarqueeBannerPosition::TOP_CENTER;
    case BannerPosition::Bottom: return fw::MarqueeBannerPosition::BOTTOM_CENTER;
    case BannerPosition::TopLeft: return fw::MarqueeBannerPosition::TOP_LEFT;
    case BannerPosition::TopRight: return fw::MarqueeBannerPosition::TOP_RIGHT;
    case BannerPosition::BottomLeft: return fw::MarqueeBannerPosition::BOTTOM_LEFT;
    case BannerPosition::BottomRight: return fw::MarqueeBannerPosition::BOTTOM_RIGHT;
    case BannerPosition::NONE:
    case BannerPosition::Center: break;
  }
  return fw::MarqueeBannerPosition::TOP_RIGHT;
}

// Returns the first entry with this name, so a later duplicate is not reached. The pointer leads
// into the given list and holds only as long as that list is unchanged; null means the
// configuration has no such placement.
template <class List>
const PlaceHolder* FindPlacement(const List& placements, PlaceholderName name) {
  for (const PlaceHolder& p : placements)
    if (p._placeholderName == name) return &p;
  return nullptr;
}

}  // namespace

// State ---------------------------------------------------------------------------------

LumoAdsManager* LumoAdsManager::Instance() {
  // The stored reference answers first. Otherwise the scene is searched, which needs a running
  // engine, and the object found is kept for later calls and across scene loads. Callers must be
  // ready for null.
  if (LumoAdsManager* live = g_instance.Get()) return live;
  if (!fw::Engine::HasCurrent()) return nullptr;
  auto* found = fw::GameObject::FindObjectOfType<LumoAdsManager>();
  if (!found) return nullptr;
  g_instance = found;
  found->_LumoLogs = true;
  fw::GameObject::DontDestroyOnLoad(found->gameObject());
  return found;
}

// Covers the configuration, the awake flag and the placement names. The ad objects, the hide
// flags, the current networks and the reward callback are run-time state and are not visited.
void LumoAdsManager::Visit(fw::Archive& a) {
  a("_LumoLogs", _LumoLogs);
  a("_AllEnabled", _AllEnabled);
  a("_TestMode", _TestMode);
  a("_lumoAdType", _lumoAdType);
  a("_lumoAdNetworkIDS", _lumoAdNetworkIDS);
  a("isFromAwake", isFromAwake);
  a("UnityAdRewardPlacement", UnityAdRewardPlacement);
  a("UnityAdVideoPlacement", UnityAdVideoPlacement);
  a("UnityAdBannerPlacement", UnityAdBannerPlacement);
}

void LumoAdsManager::DebugLog(const std::string& text) { LumoLogsManager::instance().DebugLog(this, text); }
void LumoAdsManager::DebugLogError(const std::string& text) { LumoLogsManager::instance().DebugLogError(this, text); }

// Life cycle ----------------------------------------------------------------------------

void LumoAdsManager::Awake() {
  // With the flag already set, the whole game object goes and the method ends before g_instance is
  // touched, so the reference to the earlier manager stays.
  if (isFromAwake) {
    fw::Object::Destroy(gameObject());
    return;
  }
  g_instance = this;
  fw::GameObject::DontDestroyOnLoad(gameObject());
  isFromAwake = true;
}

void LumoAdsManager::OnEnable() {
  // Registered under this object as the key, which is what OnDisable removes it by. A disabled
  // manager is therefore not told about a new configuration.
  AdMediationServerController::onPopulateLumoAdsParmsCallback.Add(
      this, [this] { AdMediationServerController_onPopulateLumoAdsParmsCallback(); });
}

void LumoAdsManager::OnDisable() { AdMediationServerController::onPopulateLumoAdsParmsCallback.Remove(this); }

void LumoAdsManager::Start() { StartCoroutine(FirstRun()); }

// Sets the finished flag once the download routine has ended, without looking at how it ended.
// AdsConfigurationSettled therefore also becomes true after a download that brought nothing.
fw::Routine LumoAdsManager::FirstRun() {
  _LumoLogs = true;
  fw::Routine download = AdMediationServerController::Instance().DownloadAdsData(this);
  co_await download;
  downloadFinished_ = true;
}

// Tells a waiting caller that there is nothing more to wait for. A missing or inactive manager
// counts as settled too, because its download may never finish and the caller would wait forever.
bool LumoAdsManager::AdsConfigurationSettled() {
  const LumoAdsManager* manager = Instance();
  return !manager || !manager->isActiveAndEnabled() || manager->DownloadFinished();
}

void LumoAdsManager::OnDestroy() {
  // The handlers registered with Marquee and the cross promotion capture or hold this object, so
  // they must be removed before it is gone.
  fw::MarqueeAds::RemoveListener(this);
  CrossPromoInterstitial::_onAdLoaded.Remove(this);
  CrossPromoInterstitial::_onAdOpening.Remove(this);
  CrossPromoInterstitial::_onAdClosed.Remove(this);
  // The comparison matters when a duplicate is destroyed: the reference to the living manager must
  // survive that.
  if (g_instance == this) g_instance.Reset();
}

// Gate and set-up -------------------------------------------------------------------------

bool LumoAdsManager::ShouldProceedForAds() {
  // Asked at the start of nearly every set-up, load and show step. The flag is read anew each
  // time, so a configuration that turns ads off also stops the steps that come later.
  if (!_AllEnabled) {
    DebugLog("Ads are disabled From Server");
    return false;
  }
  return true;
}

void LumoAdsManager::IntializeAdnetworks() {
  // The switch is read from the current instance, while the set-up steps run on this object.
  // Without an instance nothing is set up.
  LumoAdsManager* instance = Instance();
  if (!instance || !instance->_AllEnabled) return;
  initializeAdmob();
  intializeUnityAds();
  intializeLumoVrossPromotion();
}

void LumoAdsManager::AdMediationServerController_onPopulateLumoAdsParmsCallback() { IntializeAdnetworks(); }

// The app id step goes first because it initializes Pennant, which the steps after it use. Each
// step makes its own checks, so a missing id ends that step alone and the others still run.
void LumoAdsManager::initializeAdmob() {
  intializeAdmobAppID();
  intializeAdmobBanner();
  intializeAdmobInterstitial();
  RequestAdmobRewardedVideo();
  intializeAdmobNativeRect();
}

// In test mode each step puts the network's published test id in place of a configured
// one before using it; a missing id stays missing.

void LumoAdsManager::intializeAdmobAppID() {
  if (!ShouldProceedForAds()) return;
  // A reference, not a copy: in test mode the test id is written into the stored configuration,
  // and later checks of this id see it.
  std::string& id = _lumoAdNetworkIDS._admobAppID;
  if (Missing(id)) {
    DebugLog("Admob App Id empty");
    return;
  }
  if (_TestMode) id = fw::PennantAds::kTestAppId;
  fw::PennantAds::Initialize(id);
}

void LumoAdsManager::intializeAdmobBanner() {
  if (!ShouldProceedForAds()) return;
  // Three conditions in order: the format is enabled, ADMOB is the first network, and the id is
  // there. Only the front of the list counts, so [UNITY, ADMOB] creates no Pennant banner and
  // leaves the place to intializeUnityBanner.
  const LumoBannerMediation& banner = _lumoAdType._lumoBannerMediation;
  std::string& id = _lumoAdNetworkIDS._admobBannerID;
  if (!banner._isEnabled) {
    DebugLog("Banner Ad Disbale");
  } else if (banner._adNetworkName.empty() || banner._adNetworkName.front() != AdNetworkName::ADMOB) {
    DebugLog("Admob Banner Ad not at No.1 in list");
  } else if (Missing(id)) {
    DebugLog("AdmobBanner Id empty");
  } else {
    if (_TestMode) id = fw::PennantAds::kTestBannerId;
    // Assigning a new view destroys the one from an earlier set-up, so at most one banner view is
    // owned here.
    bannerView = std::make_unique<fw::PennantBannerView>(id, LumoUtils::GetAdmobBannerSizeFromLumoBannerSize(banner._size),
                                                         LumoUtils::GetAdmobBannerPosFromLumoBannerPos(banner._position));
    RequestAdmobBanner();
  }
}

void LumoAdsManager::intializeAdmobInterstitial() {
  if (!ShouldProceedForAds()) return;
  std::string& id = _lumoAdNetworkIDS._admobInterstitialID;
  if (Missing(id)) {
    DebugLog("AdmobInterstitial ID Empty");
    return;
  }
  if (_TestMode) id = fw::PennantAds::kTestInterstitialId;
  // A new set-up replaces the object, and the handlers attached to the old one go with it.
  AM_Interstitial = std::make_unique<fw::PennantInterstitial>(id);
  RequestAdmobInterstitial();
}

void LumoAdsManager::intializeAdmobNativeRect() {
  if (!ShouldProceedForAds()) return;
  // Same order of conditions as for the banner, but with the native rectangle's own switch, list,
  // id and view. Both can therefore be on screen together.
  const LumoNativeRectMediation& rect = _lumoAdType._lumoNativeRectMediation;
  std::string& id = _lumoAdNetworkIDS._admobNativeRectID;
  if (!rect._isEnabled) {
    DebugLog("Admob Native Rect Disbale");
  } else if (rect._adNetworkName.empty() || rect._adNetworkName.front() != AdNetworkName::ADMOB) {
    DebugLog("Admob Native Rect Ad not at No.1 in list");
  } else if (Missing(id)) {
    DebugLog("Admob Native Rect Id empty");
  } else {
    if (_TestMode) id = fw::PennantAds::kTestBannerId;  // the native rectangle is a banner view
    nativeRectView = std::make_unique<fw::PennantBannerView>(id, LumoUtils::GetAdmobBannerSizeFromLumoBannerSize(rect._size),
                                                             LumoUtils::GetAdmobBannerPosFromLumoBannerPos(rect._position));
    RequestAdmobNativeRect();
  }
}

void LumoAdsManager::intializeUnityAds() {
  if (!ShouldProceedForAds()) return;
  LumoAdsManager* instance = Instance();
  // An absent instance is treated like a missing id.
  const std::string id = instance ? instance->_lumoAdNetworkIDS._unityAppID : std::string();
  if (Missing(id)) {
    DebugLog("Unity Ads ID Empty");
    return;
  }
  // Marquee takes test mode as an argument, so unlike the Pennant ids the configured id is left as
  // it is.
  fw::MarqueeAds::Initialize(id, _TestMode);
  fw::MarqueeAds::AddListener(this);
  // Both full-screen placements are loaded ahead, because the show methods only ask whether one is
  // ready and do not wait.
  fw::MarqueeAds::Load(UnityAdVideoPlacement);
  fw::MarqueeAds::Load(UnityAdRewardPlacement);
  intializeUnityBanner();
}

void LumoAdsManager::intializeUnityBanner() {
  if (!ShouldProceedForAds()) return;
  const LumoBannerMediation& banner = _lumoAdType._lumoBannerMediation;
  if (!banner._isEnabled) {
    DebugLog("Unity Banner Ad Disbale");
  } else if (!banner._adNetworkName.empty() && banner._adNetworkName.front() == AdNetworkName::UNITY) {
    if (!Missing(_lumoAdNetworkIDS._unityAppID)) {
      fw::MarqueeAds::Load(UnityAdBannerPlacement);
      // Only loads and records the network. The banner appears when showBanner is called and
      // ShowBannerWhenReady finds the placement ready.
      _currentBannerNetwork = AdNetworkName::UNITY;
    } else {
      DebugLog("Unity App Id empty");
    }
  } else {
    DebugLog("Unity Banner Ad not at No.1 in list");
  }
}

void LumoAdsManager::intializeLumoVrossPromotion() {
  if (!ShouldProceedForAds()) return;
  // The subscriptions carry this object as their key, the same one OnDestroy removes them by.
  CrossPromoInterstitial::_onAdLoaded.Add(this, [this](const std::string& t) { CrossPromoInterstitial__onAdLoaded(t); });
  CrossPromoInterstitial::_onAdOpening.Add(this,
                                           [this](const std::string& t) { CrossPromoInterstitial__onAdOpening(t); });
  CrossPromoInterstitial::_onAdClosed.Add(this, [this](const std::string& t) { CrossPromoInterstitial__onAdClosed(t); });
}

// Load routines -------------------------------------------------------------------------

void LumoAdsManager::RequestAdmobBanner() {
  if (!ShouldProceedForAds() || !bannerView) return;
  bannerView->LoadAd(fw::PennantAdRequest{});
  // Set when the load is requested, not when it succeeds. From here on showBanner and hideBanner
  // act on the Pennant view.
  _currentBannerNetwork = AdNetworkName::ADMOB;
}

void LumoAdsManager::RequestAdmobNativeRect() {
  if (!ShouldProceedForAds() || !nativeRectView) return;
  nativeRectView->LoadAd(fw::PennantAdRequest{});
  _currentNativeRectNetwork = AdNetworkName::ADMOB;
}

// The handlers are attached again on every call, so after n loads each loaded or
// failed event is logged n times.
void LumoAdsManager::RequestAdmobInterstitial() {
  if (!ShouldProceedForAds() || !AM_Interstitial) return;
  AM_Interstitial->OnAdLoaded.Add(this, [this](const std::string& args) { AM_Interstitial_OnAdLoaded(args); });
  AM_Interstitial->OnAdFailedToLoad.Add(this,
                                        [this](const std::string& message) { AM_Interstitial_OnAdFailedToLoad(message); });
  AM_Interstitial->LoadAd(fw::PennantAdRequest{});
}

void LumoAdsManager::RequestAdmobRewardedVideo() {
  if (!ShouldProceedForAds()) return;
  std::string& id = _lumoAdNetworkIDS._admobRewardedID;
  if (Missing(id)) {
    DebugLog("Admob Rewarded ID Empty");
    return;
  }
  if (_TestMode) id = fw::PennantAds::kTestRewardedId;
  // Every load uses a new ad object, so the current one has to be put aside or freed before the
  // pointer is overwritten.
  RetireRewardedAd();
  AM_rewardedAd = std::make_unique<fw::PennantRewardedAd>(id);
  fw::PennantRewardedAd& ad = *AM_rewardedAd;
  // All handlers are attached before LoadAd, so an event that comes early in the load still finds
  // them.
  ad.OnAdLoaded.Add(this, [this] { HandleRewardedAdLoaded(); });
  ad.OnAdFailedToLoad.Add(this, [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); });
  ad.OnAdOpening.Add(this, [this] { HandleRewardedAdOpening(); });
  ad.OnAdFailedToShow.Add(this, [this](const std::string& m) { HandleRewardedAdFailedToShow(m); });
  ad.OnAdClosed.Add(this, [this] { HandleRewardedAdClosed(); });
  ad.OnUserEarnedReward.Add(this, [this](const fw::PennantReward& r) { HandleUserEarnedReward(r); });
  ad.LoadAd(fw::PennantAdRequest{});
}

void LumoAdsManager::RetireRewardedAd() {
  // Frees the ads set aside earlier that are no longer busy, so the list does not grow with every
  // load.
  std::erase_if(retiredRewardedAds_, [](const auto& ad) { return !ad->Busy(); });
  // A busy ad must outlive its replacement, since its closing and reward events may still be due.
  // With one busy ad in the list and a busy current ad, the list ends with two; an idle current ad
  // is destroyed by the reset below.
  if (AM_rewardedAd && AM_rewardedAd->Busy()) retiredRewardedAds_.push_back(std::move(AM_rewardedAd));
  AM_rewardedAd.reset();
}

void LumoAdsManager::RequestUnityInterstitial() { fw::MarqueeAds::Load(UnityAdVideoPlacement); }

void LumoAdsManager::RequestUnityRewardedAds() {
  if (!ShouldProceedForAds()) return;
  fw::MarqueeAds::Load(UnityAdRewardPlacement);
}

// Loads the next interstitial one second after a show. Any network other than UNITY and ADMOB ends
// the routine without a load.
fw::Routine LumoAdsManager::RequestInterstitialCR(AdNetworkName network) {
  co_await fw::WaitRealtime(1.0f);
  if (network == AdNetworkName::UNITY) RequestUnityInterstitial();
  else if (network == AdNetworkName::ADMOB) RequestAdmobInterstitial();
}

// The rewarded counterpart, started after a successful show and again when a Pennant rewarded ad
// closes.
fw::Routine LumoAdsManager::RequestRewardedCR(AdNetworkName network) {
  co_await fw::WaitRealtime(1.0f);
  if (network == AdNetworkName::UNITY) RequestUnityRewardedAds();
  else if (network == AdNetworkName::ADMOB) RequestAdmobRewardedVideo();
}

// Network callbacks -----------------------------------------------------------------------

void LumoAdsManager::AM_Interstitial_OnAdLoaded(const std::string& args) { DebugLog("AM_Interstitial_OnAdLoaded " + args); }

void LumoAdsManager::AM_Interstitial_OnAdFailedToLoad(const std::string& message) {
  DebugLog("AM_Interstitial_OnAdFailedToLoad " + message);
}

void LumoAdsManager::HandleRewardedAdLoaded() { DebugLog("HandleRewardedAdLoaded event received"); }

void LumoAdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  DebugLog("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void LumoAdsManager::HandleRewardedAdOpening() { DebugLog("HandleRewardedAdOpening event received"); }

void LumoAdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
  DebugLog("HandleRewardedAdFailedToShow event received with message: " + message);
}

// Re-loads without naming a network: the ADMOB rewarded ad (network value 0).
void LumoAdsManager::HandleRewardedAdClosed() {
  DebugLog("HandleRewardedAdClosed event received");
  StartCoroutine(RequestRewardedCR(AdNetworkName::ADMOB));
}

void LumoAdsManager::HandleUserEarnedReward(const fw::PennantReward& reward) {
  DebugLog("HandleRewardedAdRewarded event received for " + NumberText(reward.Amount) + " " + reward.Type);
  // Sound is switched on before the reward is delivered, so whatever the callback plays can be
  // heard.
  fw::AudioService::Device().SetPaused(false);
  DeliverReward();
}

void LumoAdsManager::OnUnityAdsReady(const std::string& placementId) { DebugLog("Unity ads: OnUnityAdsReady " + placementId); }

void LumoAdsManager::OnUnityAdsDidError(const std::string& message) { DebugLogError("Unity ads: OnUnityAdsDidError " + message); }

void LumoAdsManager::OnUnityAdsDidStart(const std::string&) {}

void LumoAdsManager::OnUnityAdsDidFinish(const std::string& placementId, fw::MarqueeShowResult result) {
  DebugLog("Unity Ads: OnUnityAdsDidFinish() " + placementId + std::string(fw::MemberName(result)));
  // Any result other than Finished ends here: no reward is given for it.
  if (result != fw::MarqueeShowResult::Finished) return;
  fw::AudioService::Device().SetPaused(false);
  // The listener hears of every placement. A finished interstitial video gets this far too, but
  // only the rewarded placement pays out.
  if (placementId == UnityAdRewardPlacement) DeliverReward();
}

void LumoAdsManager::DeliverReward() {
  if (!tmpOnRewardedComplete) return;
  // If the request named an owner that no longer exists, the reward is dropped, because the
  // callback may use that object. A request without an owner has no such check and is always
  // delivered.
  if (rewardHasOwner_ && (!rewardOwner_ || !rewardOwner_->ptr)) return;
  OnRewardedComplete callback = tmpOnRewardedComplete;  // the callback may make a new request
  callback(kRewardState, kRewardTag);
}

void LumoAdsManager::CrossPromoInterstitial__onAdLoaded(const std::string& type) { DebugLog("_onAdLoaded: " + type); }

void LumoAdsManager::CrossPromoInterstitial__onAdOpening(const std::string&) {}

void LumoAdsManager::CrossPromoInterstitial__onAdClosed(const std::string&) {
  // Undoes what ShowLumoAdsInterstitial did: the same conditions decide which views come back, so
  // one the game has hidden stays hidden, even if it was hidden while the promotion was open.
  _isCrossInterVisible = false;
  if (!_isDevBannerHide && _currentBannerNetwork == AdNetworkName::ADMOB && bannerView) bannerView->Show();
  if (!_isDevNativeHide && _currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView) nativeRectView->Show();
}

// Showing -----------------------------------------------------------------------------------

void LumoAdsManager::ShowInterstitial(PlaceholderName placeholderName) {
  if (!ShouldProceedForAds()) return;
  // The pointer leads into the stored configuration; a placement that is not configured shows
  // nothing.
  const PlaceHolder* entry = FindPlacement(_lumoAdType._lumoInterstitialMediation._placeHolder, placeholderName);
  if (!entry) {
    DebugLog("ShowInterstitial(): PlaceholderName " + Name(placeholderName) +
             " Not Found Write in Json Server File or in Code");
    return;
  }
  DebugLog("ShowInterstitial(): PlaceholderName " + Name(placeholderName) + " Found");
  const std::vector<AdNetworkName> networks = entry->_adNetworkName;  // a show may not change it, but copy anyway
  // The first network that can show wins. With [ADMOB, UNITY] and no Pennant ad loaded,
  // showAdmobInterstitial returns false and Marquee is tried next. If none can show, the method
  // ends without telling the player.
  for (AdNetworkName n : networks) {
    switch (n) {
      case AdNetworkName::ADMOB:
        DebugLog("ShowInterstitial(): Adnetwork " + Name(n) + " Found");
        if (showAdmobInterstitial()) {
          // Only the network that has just shown gets a new load; those passed over keep what they
          // have.
          StartCoroutine(RequestInterstitialCR(AdNetworkName::ADMOB));
          return;
        }
        break;
      case AdNetworkName::UNITY:
        DebugLog("ShowInterstitial(): Adnetwork " + Name(n) + " Found");
        if (ShowUnityInterstitial()) {
          StartCoroutine(RequestInterstitialCR(AdNetworkName::UNITY));
          return;
        }
        break;
      case AdNetworkName::LUMOADS:
        DebugLog("ShowInterstitial(): Adnetwork " + Name(n) + " Found");
        // No load routine follows here: the cross promotion is not loaded by this manager.
        if (ShowLumoAdsInterstitial()) return;
        break;
      case AdNetworkName::FACEBOOK:
        DebugLog("ShowInterstitial(): Adnetwork " + Name(n) + " Found");
        break;
      case AdNetworkName::APPLOVIN:
      case AdNetworkName::IRONSOURCE:
        break;
      case AdNetworkName::VUNGLE:
      case AdNetworkName::MOPUB:
      case AdNetworkName::NONE:
        DebugLog("ShowInterstitial(): Adnetwork " + Name(n) + " Not Found Write in Json Server File or in Code");
        break;
    }
  }
}

void LumoAdsManager::ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback,
                                       const fw::Object* owner) {
  if (!ShouldProceedForAds()) return;
  // Stored before the placement is looked up, so even a request for an unknown placement replaces
  // the previous callback. With ads disabled the return above comes first, and the old callback
  // stays.
  tmpOnRewardedComplete = std::move(rewardedcallback);
  rewardHasOwner_ = owner != nullptr;
  // The handle lets DeliverReward notice that the owner has been destroyed, which a plain pointer
  // could not show. rewardHasOwner_ tells "no owner given" from "owner gone".
  rewardOwner_ = owner ? owner->Handle() : nullptr;
  const PlaceHolder* entry = FindPlacement(_lumoAdType._lumoRewardedMediation._placeHolder, placeholderName);
  if (!entry) {
    DebugLog("ShowRewardedVideo(): PlaceholderName " + Name(placeholderName) +
             " Not Found Write in Json Server File or in Code");
    return;
  }
  DebugLog("ShowRewardedVideo(): PlaceholderName " + Name(placeholderName) + " Found");
  const std::vector<AdNetworkName> networks = entry->_adNetworkName;
  // Tried in configured order as for interstitials, and a network that cannot show passes the turn
  // to the next.
  for (AdNetworkName n : networks) {
    switch (n) {
      case AdNetworkName::ADMOB:
        DebugLog("ShowRewardedVideo(): Adnetwork " + Name(n) + " Found");
        if (showAdmobRewardedAds()) {
          StartCoroutine(RequestRewardedCR(AdNetworkName::ADMOB));
          return;
        }
        break;
      case AdNetworkName::UNITY:
        DebugLog("ShowRewardedVideo(): Adnetwork " + Name(n) + " Found");
        if (ShowUnityRewardedAds()) {
          StartCoroutine(RequestRewardedCR(AdNetworkName::UNITY));
          return;
        }
        break;
      case AdNetworkName::FACEBOOK:
        DebugLog("ShowRewardedVideo(): Adnetwork " + Name(n) + " Found");
        break;
      case AdNetworkName::APPLOVIN:
      case AdNetworkName::IRONSOURCE:
        break;
      case AdNetworkName::LUMOADS:
      case AdNetworkName::VUNGLE:
      case AdNetworkName::MOPUB:
      case AdNetworkName::NONE:
        DebugLog("ShowRewardedVideo(): Adnetwork " + Name(n) + " Not Found Write in Json Server File or in Code");
        // Unlike in ShowInterstitial, these networks end the whole request: later entries are not
        // tried and the alert below does not appear. [VUNGLE, ADMOB] thus shows nothing.
        return;
    }
  }
  // Reached when the list is empty or used up without a show, so the player learns that no video
  // is available.
  LumoNativeAlert::showAlertBox(kRewardedUnavailable);
}

bool LumoAdsManager::showAdmobInterstitial() {
  if (!ShouldProceedForAds()) return false;
  if (Missing(_lumoAdNetworkIDS._admobInterstitialID)) {
    DebugLog("AdmobInterstitial ID Empty");
    return false;
  }
  // False sends the caller on to its next network. The pointer is null until a set-up with an id
  // has created the ad.
  if (!AM_Interstitial || !AM_Interstitial->IsLoaded()) return false;
  AM_Interstitial->Show();
  return true;
}

bool LumoAdsManager::ShowUnityInterstitial() {
  if (!ShouldProceedForAds()) return false;
  if (Missing(_lumoAdNetworkIDS._unityAppID)) {
    DebugLog("Unity Ads ID Empty");
    return false;
  }
  if (!fw::MarqueeAds::IsReady(UnityAdVideoPlacement)) {
    DebugLog("Unity Ad not available");
    return false;
  }
  LogAnalyticsEvent("ShowUnityInterstitial");
  fw::MarqueeAds::Show();
  return true;
}

bool LumoAdsManager::ShowLumoAdsInterstitial() {
  if (!ShouldProceedForAds()) return false;
  CrossPromoInterstitial* cross = CrossPromoInterstitial::Instance.Get();
  if (!cross || !cross->_isLoaded) {
    DebugLog("LumoAd Ad not available");
    return false;
  }
  // The promotion takes the place of the Pennant views for as long as it is open. Views the game
  // has already hidden are left alone.
  if (!_isDevBannerHide && _currentBannerNetwork == AdNetworkName::ADMOB && bannerView) bannerView->Hide();
  if (!_isDevNativeHide && _currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView) nativeRectView->Hide();
  // Set before the show call, so that a close event arriving during that call is not overwritten
  // afterwards.
  _isCrossInterVisible = true;
  cross->showInterstitial();
  return true;
}

bool LumoAdsManager::showAdmobRewardedAds() {
  if (!ShouldProceedForAds()) return false;
  if (Missing(_lumoAdNetworkIDS._admobRewardedID)) {
    DebugLog("AdmobRewarded ID Empty");
    return false;
  }
  // Checked before the analytics event, so that only ads that are really asked to show are
  // counted.
  if (!AM_rewardedAd || !AM_rewardedAd->IsLoaded()) return false;
  LogAnalyticsEvent("showAdmobRewardedAds");
  AM_rewardedAd->Show();
  return true;
}

bool LumoAdsManager::ShowUnityRewardedAds() {
  if (!ShouldProceedForAds()) return false;
  if (Missing(_lumoAdNetworkIDS._unityAppID)) {
    DebugLog("Unity Ads ID Empty");
    return false;
  }
  // The same placement is tested, shown and later compared in OnUnityAdsDidFinish; the three must
  // agree for the reward to arrive.
  if (!fw::MarqueeAds::IsReady(UnityAdRewardPlacement)) {
    DebugLog("Unity Rewarded Ad not available");
    return false;
  }
  LogAnalyticsEvent("ShowUnityRewardedAds");
  fw::MarqueeAds::Show(UnityAdRewardPlacement);
  return true;
}

void LumoAdsManager::showBanner() {
  if (!ShouldProceedForAds()) return;
  // Records the game's wish even when no banner exists yet, since the cross promotion handlers
  // consult it later.
  _isDevBannerHide = false;
  if (_currentBannerNetwork == AdNetworkName::UNITY) {
    // A Marquee banner may still be loading, so it is shown by a routine that waits for it.
    StartCoroutine(ShowBannerWhenReady());
  } else if (_currentBannerNetwork == AdNetworkName::ADMOB) {
    if (bannerView) bannerView->Show();
  }
}

void LumoAdsManager::hideBanner() {
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = true;
  if (_currentBannerNetwork == AdNetworkName::UNITY) {
    fw::MarqueeBanner::Hide(false);
  } else if (_currentBannerNetwork == AdNetworkName::ADMOB) {
    if (bannerView) bannerView->Hide();
  }
}

void LumoAdsManager::destroyBanner() {
  if (!ShouldProceedForAds()) return;
  if (bannerView) bannerView->Destroy();
}

void LumoAdsManager::showNativeRect() {
  if (!ShouldProceedForAds()) return;
  _isDevNativeHide = false;
  // While the cross promotion is open only the wish is recorded;
  // CrossPromoInterstitial__onAdClosed then shows the rectangle.
  if (!_isCrossInterVisible && _currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView) nativeRectView->Show();
}

void LumoAdsManager::hideNativeRect() {
  if (!ShouldProceedForAds()) return;
  _isDevNativeHide = true;
  if (_currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView) nativeRectView->Hide();
}

void LumoAdsManager::destroyNativeRect() {
  if (!ShouldProceedForAds()) return;
  if (nativeRectView) nativeRectView->Destroy();
}

// Asks again every half second, without a limit on the number of tries, and ends after the first
// show.
fw::Routine LumoAdsManager::ShowBannerWhenReady() {
  for (;;) {
    if (fw::MarqueeAds::IsReady(UnityAdBannerPlacement)) {
      // The position is read at the moment of showing and set before Show, so the banner appears
      // in the configured place.
      fw::MarqueeBanner::SetPosition(MarqueePosition(_lumoAdType._lumoBannerMediation._position));
      fw::MarqueeBanner::Show(UnityAdBannerPlacement);
      co_return;
    }
    co_await fw::Wait(0.5f);
  }
}

// Download steps ---------------------------------------------------------------------------

fw::Routine LumoAdsManager::GetAdsJson(std::string url, std::shared_ptr<fw::WebRequest>* request) {
  *request = fw::WebRequest::Get(std::move(url), fw::WebRequestOptions{LumoConstants::RequestTimeoutSeconds()});
  // The request is already in the caller's pointer at this stage, so the caller can read the
  // outcome when this routine ends. That pointer must stay valid until the routine has started and
  // stored it.
  fw::Routine wait = WaitForRequest(*request);
  co_await wait;
}

// Takes the shared pointer by value: the routine and the lambda each hold a share, so the request
// lives through the wait even if the caller lets go of its own.
fw::Routine LumoAdsManager::WaitForRequest(std::shared_ptr<fw::WebRequest> request) {
  auto done = fw::WaitUntil([request] { return request->IsDone(); });
  co_await done;
}

void LumoAdsManager::ReadJsonAdsDataFromFile() {
  // Reads the configuration shipped with the game's resources. If it is missing, the current
  // settings stay as they are.
  auto text = fw::Assets::LoadResourceText(LumoConstants::FILE_PATH_ADSDATA);
  if (!text) {
    DebugLog("ReadJsonAdsDataFromFile() Ads Json Data Not Found");
    return;
  }
  DebugLog("jsonString: " + text->text);
  // Hands over this object itself, so the values are meant for this manager and not looked up
  // through Instance().
  AdMediationServerController::Instance().populateLumoAdsParamsFromFile(text->text, *this);
}
