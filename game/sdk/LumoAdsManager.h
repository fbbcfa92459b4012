#pragma once
// LumoAdsManager: the services layer's ad mediation. The game names a placement; the
// manager walks that placement's network list from the ads configuration and shows
// the first ad a network has ready.
//
//   if (auto* ads = LumoAdsManager::Instance())
//     ads->ShowRewardedVideo(PlaceholderName::RewardedLocation1,
//                            [](const std::string& adState, const std::string&) {
//                              if (adState == "incentivized_result_complete") ...;
//                            }, this);
//
// Networks: ADMOB is the Pennant stand-in (banner, interstitial, rewarded ad, and a
// second banner view as the native rectangle), UNITY the Marquee stand-in
// (interstitial "video", rewarded "rewardedVideo", banner "Banner"), LUMOADS the
// cross-promotion interstitial (CrossPromoInterstitial).
//
// Sections: state · life cycle · gate and set-up · load routines · network callbacks ·
// showing · download steps.
//
// Life cycle (lives on prefabs/sdk/LumoAllPlugins.json, placed by the splash scene):
//   Awake     registers as the instance and keeps its scene object across scene loads
//             (a component whose isFromAwake is already set destroys its object).
//   OnEnable / OnDisable   listen to AdMediationServerController's ready event.
//   Start     _LumoLogs = true and the configuration download (a routine that checks
//             the request once per frame: no frame waits on the network). When the
//             configuration is in place the ready event initialises the networks, in
//             the frame the request is seen done. Networks are set up once per run.
//   OnDestroy stops listening to the networks.
// Every refusal and network event is a debug-log line (LumoLogsManager) with this
// manager as context. SDK callbacks arrive on the main thread after the call that
// caused them. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/sdk/AdNetworkName.h"
#include "game/sdk/LumoAdNetworkIDS.h"
#include "game/sdk/LumoAdType.h"
#include "game/sdk/PlaceholderName.h"
#include "packages/admob_ads/PennantBannerView.h"
#include "packages/admob_ads/PennantInterstitial.h"
#include "packages/admob_ads/PennantReward.h"
#include "packages/admob_ads/PennantRewardedAd.h"
#include "packages/unity_ads/IMarqueeListener.h"

namespace fw {
class WebRequest;
}

// The caller's reward callback: adState "incentivized_result_complete", adTag
// "Lumo_rewardedReceiveReward".
using OnRewardedComplete = std::function<void(const std::string& adState, const std::string& adTag)>;

class LumoAdsManager : public fw::Behaviour, public fw::IMarqueeListener {
 public:
  static constexpr const char* kRewardState = "incentivized_result_complete";
  static constexpr const char* kRewardTag = "Lumo_rewardedReceiveReward";
  static constexpr const char* kRewardedUnavailable = "Rewarded video not available, Try again later.";

  // State -------------------------------------------------------------------------
  bool _LumoLogs = false;    // the configuration's debug-log flag; recorded only
  bool _AllEnabled = false;  // master switch: designer-set, then the configuration's
  bool _TestMode = false;    // use the networks' published test ids
  LumoAdType _lumoAdType;
  LumoAdNetworkIDS _lumoAdNetworkIDS;
  bool isFromAwake = false;
  bool _isDevBannerHide = false;      // the game asked the banner to be hidden
  bool _isDevNativeHide = false;      // likewise for the native rectangle
  bool _isCrossInterVisible = false;  // the cross-promotion interstitial is on screen
  // The callback of the latest rewarded request that passed the gate.
  OnRewardedComplete tmpOnRewardedComplete;
  std::string UnityAdRewardPlacement = "rewardedVideo";
  std::string UnityAdVideoPlacement = "video";
  std::string UnityAdBannerPlacement = "Banner";
  std::unique_ptr<fw::PennantBannerView> bannerView;
  std::unique_ptr<fw::PennantInterstitial> AM_Interstitial;
  std::unique_ptr<fw::PennantRewardedAd> AM_rewardedAd;  // a new one per load
  std::unique_ptr<fw::PennantBannerView> nativeRectView;
  AdNetworkName _currentBannerNetwork = AdNetworkName::NONE;
  AdNetworkName _currentNativeRectNetwork = AdNetworkName::NONE;

  // The registered manager. While none is registered, looks one up in the loaded
  // scenes (a walk over the loaded objects); a found one gets _LumoLogs = true and,
  // while an engine runs, its scene object is kept across scene loads. Null when none.
  static LumoAdsManager* Instance();

  // Life cycle ----------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;

  // Gate and set-up ------------------------------------------------------------------
  // False, with the log "Ads are disabled From Server", while _AllEnabled is off.
  bool ShouldProceedForAds();
  // With the instance's _AllEnabled on: initializeAdmob(), intializeUnityAds(),
  // intializeLumoVrossPromotion().
  void IntializeAdnetworks();
  void AdMediationServerController_onPopulateLumoAdsParmsCallback();
  // intializeAdmobAppID, intializeAdmobBanner, intializeAdmobInterstitial,
  // RequestAdmobRewardedVideo, intializeAdmobNativeRect, in that order.
  void initializeAdmob();
  void intializeAdmobAppID();
  void intializeAdmobBanner();
  void intializeAdmobInterstitial();
  void intializeAdmobNativeRect();
  void intializeUnityAds();
  void intializeUnityBanner();
  void intializeLumoVrossPromotion();

  // Load routines --------------------------------------------------------------------
  void RequestAdmobBanner();
  void RequestAdmobInterstitial();
  // Also the rewarded ad's initialiser: a new AM_rewardedAd with its six handlers.
  void RequestAdmobRewardedVideo();
  void RequestAdmobNativeRect();
  void RequestUnityInterstitial();
  void RequestUnityRewardedAds();
  // 1 s of real time, then the re-load of that network's interstitial / rewarded ad.
  fw::Routine RequestInterstitialCR(AdNetworkName network);
  fw::Routine RequestRewardedCR(AdNetworkName network);

  // Network callbacks ----------------------------------------------------------------
  void AM_Interstitial_OnAdLoaded(const std::string& args);
  void AM_Interstitial_OnAdFailedToLoad(const std::string& message);
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward(const fw::PennantReward& reward);
  void OnUnityAdsReady(const std::string& placementId);
  void OnUnityAdsDidError(const std::string& message);
  void OnUnityAdsDidStart(const std::string& placementId);
  void OnUnityAdsDidFinish(const std::string& placementId, fw::MarqueeShowResult result);
  void CrossPromoInterstitial__onAdLoaded(const std::string& type);
  void CrossPromoInterstitial__onAdOpening(const std::string& type);
  void CrossPromoInterstitial__onAdClosed(const std::string& type);

  // The Marquee listener, forwarded to the OnUnityAds... handlers above.
  void OnMarqueeReady(const std::string& placementId) override { OnUnityAdsReady(placementId); }
  void OnMarqueeError(const std::string& message) override { OnUnityAdsDidError(message); }
  void OnMarqueeStart(const std::string& placementId) override { OnUnityAdsDidStart(placementId); }
  void OnMarqueeFinish(const std::string& placementId, fw::MarqueeShowResult result) override {
    OnUnityAdsDidFinish(placementId, result);
  }

  // Showing ---------------------------------------------------------------------------
  // Walks the placement's interstitial networks in order until one shows.
  void ShowInterstitial(PlaceholderName placeholderName);
  // Walks the placement's rewarded networks in order until one shows; an exhausted
  // list shows the native message kRewardedUnavailable. The callback runs when a
  // network reports the reward, after this call has returned; with `owner` given it
  // is skipped once that object is destroyed.
  void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback,
                         const fw::Object* owner = nullptr);
  // Each returns true when an ad was shown.
  bool showAdmobInterstitial();
  bool ShowUnityInterstitial();
  bool ShowLumoAdsInterstitial();
  bool showAdmobRewardedAds();
  bool ShowUnityRewardedAds();
  void showBanner();
  void hideBanner();
  void destroyBanner();
  void showNativeRect();
  void hideNativeRect();
  void destroyNativeRect();
  // Checks the Marquee "Banner" placement every 0.5 s of game time until it is ready,
  // then places and shows the Marquee banner.
  fw::Routine ShowBannerWhenReady();

  // Download steps used by AdMediationServerController -------------------------------
  // Starts a GET of `url` with the configuration timeout (LumoConstants), stores it in
  // *request and waits until it is done. Must be awaited inside this manager's routine.
  fw::Routine GetAdsJson(std::string url, std::shared_ptr<fw::WebRequest>* request);
  // Waits, checking once per frame, until `request` is done.
  fw::Routine WaitForRequest(std::shared_ptr<fw::WebRequest> request);
  // The built-in configuration text "AdsData", handed to
  // AdMediationServerController::populateLumoAdsParamsFromFile; a missing text only
  // logs "ReadJsonAdsDataFromFile() Ads Json Data Not Found".
  void ReadJsonAdsDataFromFile();

  // True once the first-run download has ended (whatever its outcome).
  bool DownloadFinished() const { return downloadFinished_; }
  // True when no ads configuration is still on its way: there is no manager (see
  // Instance), the manager is inactive or disabled (it downloads nothing), or its
  // first-run download has ended — configuration downloaded, built-in text used, ads
  // disabled, or nothing configured. Until then the networks are not set up, and
  // code that sets up a network itself waits for this so the configured ids win.
  // Cost: a walk over the loaded objects while no manager is registered.
  static bool AdsConfigurationSettled();

 private:
  fw::Routine FirstRun();
  void DebugLog(const std::string& text);
  void DebugLogError(const std::string& text);
  void DeliverReward();
  // A replaced rewarded ad that is still on screen or has events on the way is kept
  // here until it is done.
  void RetireRewardedAd();

  std::vector<std::unique_ptr<fw::PennantRewardedAd>> retiredRewardedAds_;
  std::shared_ptr<fw::ObjectHandle> rewardOwner_;  // null: the callback has no owner
  bool rewardHasOwner_ = false;
  bool downloadFinished_ = false;
};
