// Setting up the networks from the configuration: which network owns the banner,
// test ids, missing ids, loads and re-loads.
#include <gtest/gtest.h>

#include "packages/admob_ads/PennantAds.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "packages/unity_ads/MarqueeBanner.h"
#include "tests/sdk/ads/AdsFixture.h"

namespace {

using fw::test::AdsConfig;
using fw::test::AdsFixture;

// Configures an ads manager from generated JSON and checks which ad objects and network set-ups
// result. AdsConfig builds the text, Configured turns it into a running manager, and stepping time
// then delivers the answers to the loads that the set-up sent. Results are read from the manager's
// fields, the networks' static state and the log. The looped cases share one engine, so each
// clears the log before it configures and destroys its manager at the end.
class AdNetworksTest : public AdsFixture {
 protected:
  // Error lines other than the one of the configured manager's skipped download.
  std::vector<std::string> NetworkErrors() const {
    std::vector<std::string> out = Errors();
    // Only lines equal to this whole text are dropped; an error that merely contains it still
    // counts.
    std::erase(out, "Dear Developer Select Domain Name For Cross Promotion");
    return out;
  }
};

TEST_F(AdNetworksTest, BannerBelongsToTheFirstNetworkOfItsList) {
  struct Case {
    const char* networks;
    std::string unityId;
    bool enabled;
    AdNetworkName owner;
    bool pennantBanner;
    std::vector<std::string> lines;  // lines that must be there
    std::vector<std::string> absent;
  };
  // Each network logs its own line when another one, or none, heads the list.
  const std::string admobNot = "Admob Banner Ad not at No.1 in list", unityNot = "Unity Banner Ad not at No.1 in list";
  // Only the head of the list can own the banner. With LumoAds before Admob both lines appear and
  // nobody owns it, although Admob is second. Unity at the head with an empty id leaves the banner
  // without an owner too: it is not passed on to Admob.
  const Case cases[] = {
      {R"(["Admob", "Unity"])", "1234567", true, AdNetworkName::ADMOB, true, {unityNot}, {admobNot}},
      {R"(["Unity", "Admob"])", "1234567", true, AdNetworkName::UNITY, false, {admobNot}, {unityNot}},
      {R"(["LumoAds", "Admob"])", "1234567", true, AdNetworkName::NONE, false, {admobNot, unityNot}, {}},
      {R"(["Facebook"])", "1234567", true, AdNetworkName::NONE, false, {admobNot, unityNot}, {}},
      {R"([])", "1234567", true, AdNetworkName::NONE, false, {admobNot, unityNot}, {}},
      {R"(["Unity", "Admob"])", "", true, AdNetworkName::NONE, false, {admobNot, "Unity Ads ID Empty"}, {unityNot}},
      {R"(["Admob"])", "1234567", false, AdNetworkName::NONE, false, {"Banner Ad Disbale", "Unity Banner Ad Disbale"},
       {admobNot}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.networks) + " unity id \"" + c.unityId + "\"" + (c.enabled ? "" : " disabled"));
    AdsConfig config;
    config.bannerNetworks = c.networks;
    config.unityId = c.unityId;
    config.bannerOn = c.enabled;
    log().Clear();
    LumoAdsManager* m = Configured(config.Json());
    // Gives the load answers time to arrive; the visibility and ready checks below depend on them.
    Seconds(1.2f);
    EXPECT_EQ(m->_currentBannerNetwork, c.owner);
    EXPECT_EQ(m->bannerView != nullptr, c.pennantBanner);
    if (c.pennantBanner) {
      EXPECT_TRUE(m->bannerView->IsVisible()) << "a loaded Pennant banner shows by itself";
    }
    for (const std::string& line : c.lines) EXPECT_TRUE(Logged(line)) << line;
    for (const std::string& line : c.absent) EXPECT_FALSE(Logged(line)) << line;
    EXPECT_EQ(Logged("Unity ads: OnUnityAdsReady Banner"), c.owner == AdNetworkName::UNITY);
    EXPECT_FALSE(fw::MarqueeBanner::IsShown()) << "a Marquee banner waits for showBanner";
    // The empty id is reported once per set-up, although the video placements depend on it as well
    // as the banner.
    EXPECT_EQ(CountLogged("Unity Ads ID Empty"), c.unityId.empty() ? 1 : 0);
    // Removes the manager at once, so that the next case's log lines come from its own manager
    // alone.
    fw::Object::DestroyImmediate(m->gameObject());
  }
}

TEST_F(AdNetworksTest, TestModeReplacesConfiguredIdsOnly) {
  struct Case {
    bool testMode;
    std::string interId;
    const char* expectInter;  // null: no interstitial
  };
  // Test mode swaps an id that is present for the test id, but an empty id stays empty and its
  // format stays off.
  const Case cases[] = {
      {true, "inter-1", fw::PennantAds::kTestInterstitialId},
      {true, "", nullptr},
      {false, "inter-1", "inter-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.testMode ? "test mode" : "live") + " id \"" + c.interId + "\"");
    AdsConfig config;
    config.testMode = c.testMode;
    config.interId = c.interId;
    // The native rectangle and, through the list below, the Admob banner are switched on because
    // their views are dereferenced in the checks.
    config.nativeOn = true;
    config.bannerNetworks = R"(["Admob"])";
    log().Clear();
    LumoAdsManager* m = Configured(config.Json());
    if (c.expectInter) {
      ASSERT_TRUE(m->AM_Interstitial);
      EXPECT_EQ(m->AM_Interstitial->AdUnitId(), c.expectInter);
    } else {
      EXPECT_FALSE(m->AM_Interstitial);
      EXPECT_TRUE(Logged("AdmobInterstitial ID Empty"));
    }
    // Pennant takes the app id of each new set-up, so this holds in every case, including the live
    // one after two test ones.
    EXPECT_EQ(fw::PennantAds::AppId(), c.testMode ? fw::PennantAds::kTestAppId : "app-1");
    EXPECT_EQ(m->bannerView->AdUnitId(), c.testMode ? fw::PennantAds::kTestBannerId : "banner-1");
    // The native rectangle has no test id of its own and shares that of the banner.
    EXPECT_EQ(m->nativeRectView->AdUnitId(), c.testMode ? fw::PennantAds::kTestBannerId : "native-1");
    EXPECT_EQ(m->AM_rewardedAd->AdUnitId(), c.testMode ? fw::PennantAds::kTestRewardedId : "rewarded-1");
    // Checked for the first case only: Marquee ignores later initialisations, so its flag says
    // nothing about the mode of the cases that follow.
    if (&c == &cases[0]) {
      EXPECT_TRUE(fw::MarqueeAds::TestMode()) << "the Marquee network keeps its first set-up";
    }
    fw::Object::DestroyImmediate(m->gameObject());
    engine().Step(kFrame);
  }
}

TEST_F(AdNetworksTest, MissingIdsDisableOnlyTheirFormat) {
  AdsConfig config;
  config.appId = "";
  config.rewardedId = "";
  config.nativeOn = true;
  // The format is enabled with an empty id, so it is the missing id that keeps the view from being
  // created.
  config.nativeId = "";
  config.unityId = "";
  LumoAdsManager* m = Configured(config.Json());
  for (const char* line : {"Admob App Id empty", "Admob Rewarded ID Empty", "Admob Native Rect Id empty", "Unity Ads ID Empty"})
    EXPECT_TRUE(Logged(line)) << line;
  EXPECT_FALSE(m->AM_rewardedAd);
  EXPECT_FALSE(m->nativeRectView);
  EXPECT_TRUE(m->AM_Interstitial) << "the interstitial is set up although the app id is missing";
  EXPECT_FALSE(fw::MarqueeAds::IsInitialized());
  Seconds(1.2f);
  // The network refuses loads without an app id.
  EXPECT_TRUE(Logged(std::string("AM_Interstitial_OnAdFailedToLoad ") + fw::PennantAds::kNotInitialised));
}

TEST_F(AdNetworksTest, LoadResultsAreLoggedWhenTheNetworksAnswer) {
  // The fill is set before the manager is configured, because the set-up itself sends the loads.
  for (const char* fill : {"delay:1000", "never"}) {
    SCOPED_TRACE(fill);
    fw::AdFill::Configure(fill);
    AdsConfig config;
    config.bannerNetworks = R"(["Unity"])";
    log().Clear();
    LumoAdsManager* m = Configured(config.Json());
    EXPECT_FALSE(Logged("HandleRewardedAdLoaded event received")) << "answers come later, not inside the set-up";
    // With a delay of 1000 ms nothing may be loaded after 0.9 s, and everything must be after 1.1
    // s.
    Seconds(0.9f);
    const bool filled = std::string(fill) != "never";
    if (filled) {
      EXPECT_FALSE(m->AM_Interstitial->IsLoaded());
    }
    Seconds(0.2f);
    EXPECT_EQ(m->AM_Interstitial->IsLoaded(), filled);
    if (filled) {
      EXPECT_TRUE(Logged("AM_Interstitial_OnAdLoaded interstitial inter-1"));
      EXPECT_TRUE(Logged("HandleRewardedAdLoaded event received"));
      for (const char* p : {"video", "rewardedVideo", "Banner"})
        EXPECT_TRUE(Logged(std::string("Unity ads: OnUnityAdsReady ") + p)) << p;
      EXPECT_TRUE(NetworkErrors().empty());
    } else {
      EXPECT_TRUE(Logged("AM_Interstitial_OnAdFailedToLoad No fill"));
      EXPECT_TRUE(Logged("HandleRewardedAdFailedToLoad event received with message: No fill"));
      // Marquee refusals are logged as errors, one for each placement, while the two Pennant
      // refusals above are ordinary lines and so do not appear here.
      EXPECT_EQ(NetworkErrors(), (std::vector<std::string>{"Unity ads: OnUnityAdsDidError Marquee ads: No fill for placement video",
                                                    "Unity ads: OnUnityAdsDidError Marquee ads: No fill for placement rewardedVideo",
                                                    "Unity ads: OnUnityAdsDidError Marquee ads: No fill for placement Banner"}));
      // Well beyond the one second after which a shown interstitial is loaded again, so a retry
      // would have been logged.
      Seconds(5.0f);
      EXPECT_EQ(CountLogged("AM_Interstitial_OnAdFailedToLoad No fill"), 1) << "a failed load is not retried";
    }
    fw::Object::DestroyImmediate(m->gameObject());
  }
}

TEST_F(AdNetworksTest, AdsSwitchedOffSetsUpNothing) {
  LumoAdsManager* m = MakeServices(DomainName::NONE);
  Frames(1);
  m->_AllEnabled = false;
  // With an id present, the missing interstitial can only be due to the master switch.
  m->_lumoAdNetworkIDS._admobInterstitialID = "inter-1";
  log().Clear();
  m->IntializeAdnetworks();
  EXPECT_FALSE(m->AM_Interstitial);
  EXPECT_TRUE(Lines().empty());
  // The set-up of a single format logs its refusal when called directly, whereas the overall
  // set-up above returned without a line.
  m->intializeAdmobInterstitial();
  EXPECT_EQ(Lines(), std::vector<std::string>{"Ads are disabled From Server"});
  EXPECT_FALSE(m->AM_Interstitial);
}

}  // namespace
