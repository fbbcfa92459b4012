// Showing ads by placement: the network walks, reward delivery, banner and native
// rectangle visibility, and the cross-promotion overlay rule.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/sdk/CrossPromoInterstitial.h"
#include "packages/admob_ads/AdVideoOverlay.h"
#include "packages/admob_ads/PennantAds.h"
#include "packages/native_popup/MessageBoxPlugin.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "packages/unity_ads/MarqueeBanner.h"
#include "tests/sdk/ads/AdsFixture.h"

namespace {

using fw::test::AdsConfig;
using fw::test::AdsFixture;

// Checks what a show request leads to: the manager finds the placement, walks its networks in
// order until one shows an ad, and later passes a reward to the caller. Ready configures a
// manager, lets its first loads be answered and clears the log, so that the lines compared
// afterwards belong to the request. Click then plays the user's part on the overlay, and Recorder
// collects the rewards. Fill, pop-up record, Marquee readiness and time scale are static and
// outlast a manager, which is why several tests set them or order their cases with care.
constexpr const char* kNotFound = " Not Found Write in Json Server File or in Code";

class AdShowingTest : public AdsFixture {
 protected:
  // The record of shown pop-ups is static, so those of an earlier test would otherwise be counted
  // here.
  AdShowingTest() { fw::MessageBoxPlugin::ClearShown(); }

  // A manager configured with `config`, its first loads answered.
  LumoAdsManager* Ready(const AdsConfig& config) {
    LumoAdsManager* m = Configured(config.Json());
    // The loads must be answered before a test asks for an ad; an earlier request would find
    // nothing ready.
    Seconds(1.2f);
    log().Clear();
    return m;
  }
  // Fails when the object is missing and also when the UI would not let a user reach it. A failed
  // ASSERT leaves only this helper, so the calling test carries on.
  void Click(const std::string& path) {
    fw::GameObject* target = Find(path);
    ASSERT_TRUE(target);
    ASSERT_TRUE(fw::ui::UiService::Click(target)) << path << " is covered or hidden";
  }
  // Reward callbacks received, as "adState/adTag".
  OnRewardedComplete Recorder() {
    // The callback writes into the fixture through this, so it must not run after the test has
    // ended.
    return [this](const std::string& state, const std::string& tag) { rewards_.push_back(state + "/" + tag); };
  }
  std::vector<std::string> rewards_;
};

TEST_F(AdShowingTest, InterstitialWalksItsNetworksInOrder) {
  struct Case {
    const char* networks;
    std::string interId;
    std::vector<std::string> lines;  // after "... PlaceholderName Location1 Found"
    const char* shown;               // overlay object on screen afterwards, or null
  };
  const std::string f = "ShowInterstitial(): Adnetwork ";
  // The walk passes over a network that has nothing to show. Facebook is announced and skipped,
  // Admob without an id is logged and skipped, and Vungle, read as NONE, is logged as not found
  // but does not end the walk. The first network that shows an ad does end it: in the first case
  // Unity is not reached.
  const Case cases[] = {
      {R"(["Facebook", "Admob", "Unity"])", "inter-1", {f + "FACEBOOK Found", f + "ADMOB Found"}, "PennantInterstitial"},
      {R"(["Vungle", "Unity"])", "inter-1", {f + "NONE" + kNotFound, f + "UNITY Found"}, "MarqueeVideo"},
      {R"(["Admob", "Unity"])", "", {f + "ADMOB Found", "AdmobInterstitial ID Empty", f + "UNITY Found"}, "MarqueeVideo"},
      {R"(["Mopub", "Applovin", "IronSource"])", "inter-1", {f + "MOPUB" + kNotFound}, nullptr},
      {R"(["LumoAds"])", "inter-1", {f + "LUMOADS Found", "LumoAd Ad not available"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.networks);
    AdsConfig config;
    config.interId = c.interId;
    config.interstitial = std::string(R"({"Location1": {"Network": )") + c.networks + "}}";
    LumoAdsManager* m = Ready(config);
    m->ShowInterstitial(PlaceholderName::Location1);
    std::vector<std::string> expected = {"ShowInterstitial(): PlaceholderName Location1 Found"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    std::vector<std::string> lines = Lines();
    // Compares the opening lines only; whatever is logged after the expected ones is cut off and
    // not checked.
    if (lines.size() > expected.size()) lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
    // Both overlays are looked up, so the wrong one on screen fails as well. The null test comes
    // first because a std::string cannot be built from a null pointer.
    for (const char* overlay : {"PennantInterstitial", "MarqueeVideo"})
      EXPECT_EQ(TryFind(overlay) != nullptr, c.shown && std::string(c.shown) == overlay) << overlay;
    if (fw::GameObject* shown = c.shown ? TryFind(std::string(c.shown) + "/Page") : nullptr) {
      (void)shown;
      // The video is closed only after its full length. The Pennant interstitial could be closed
      // sooner but takes the same path.
      Seconds(fw::MarqueeAds::kVideoSeconds);
      Click(std::string(c.shown) + "/Page/Close");
    }
    fw::Object::DestroyImmediate(m->gameObject());
    Frames(2);
  }
}

TEST_F(AdShowingTest, ShownInterstitialIsReloadedOneSecondLater) {
  AdsConfig config;
  config.interstitial = R"({"MainMenuPlay": {"Network": ["Admob"]}})";
  // Ready clears the log after the first load was answered, so the count at the end covers the
  // re-load alone.
  LumoAdsManager* m = Ready(config);
  // With this fill the re-load is answered in the next frame, so the times below measure the
  // manager's own wait: not loaded at 0.9 s, loaded at 1.1 s.
  fw::AdFill::Configure("always");
  m->ShowInterstitial(PlaceholderName::MainMenuPlay);
  ASSERT_TRUE(m->AM_Interstitial->IsShowing());
  EXPECT_FALSE(m->AM_Interstitial->IsLoaded());
  Seconds(0.9f);
  EXPECT_FALSE(m->AM_Interstitial->IsLoaded());
  Seconds(0.2f);
  EXPECT_TRUE(m->AM_Interstitial->IsLoaded());
  // The load handlers were attached once more for the re-load.
  EXPECT_EQ(CountLogged("AM_Interstitial_OnAdLoaded interstitial inter-1"), 2);
  Click("PennantInterstitial/Page/Close");
  EXPECT_FALSE(TryFind("PennantInterstitial"));
}

TEST_F(AdShowingTest, RewardedWalkStopsAtAnUnknownNetworkAndPopsUpWhenExhausted) {
  struct Case {
    const char* networks;
    const char* fill;
    std::vector<std::string> lines;
    int popups;
    const char* shown;
  };
  const std::string f = "ShowRewardedVideo(): Adnetwork ";
  // Here LumoAds is not a known network and ends the walk at once, before Admob and without a
  // pop-up, unlike in the interstitial walk. Facebook is announced and passed over, Applovin is
  // passed over without a line. The pop-up appears only when the walk reaches the end of the list
  // with nothing ready.
  const Case cases[] = {
      // First: the Marquee network keeps a ready placement from one case to the next.
      {R"(["Admob", "Unity"])", "never", {f + "ADMOB Found", f + "UNITY Found", "Unity Rewarded Ad not available"}, 1, nullptr},
      {R"(["LumoAds", "Admob"])", "delay:1000", {f + "LUMOADS" + kNotFound}, 0, nullptr},
      {R"(["Facebook", "Unity", "Admob"])", "delay:1000", {f + "FACEBOOK Found", f + "UNITY Found"}, 0, "MarqueeVideo"},
      {R"(["Applovin", "Admob"])", "delay:1000", {f + "ADMOB Found"}, 0, "PennantRewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.networks);
    // Must come before Ready, whose set-up sends the loads that this fill answers.
    fw::AdFill::Configure(c.fill);
    fw::MessageBoxPlugin::ClearShown();
    AdsConfig config;
    config.rewarded = std::string(R"({"RewardedLocation1": {"Network": )") + c.networks + "}}";
    LumoAdsManager* m = Ready(config);
    m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, Recorder());
    std::vector<std::string> expected = {"ShowRewardedVideo(): PlaceholderName RewardedLocation1 Found"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // The whole log is compared, so a walk that went on too far would show up as an extra line.
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(fw::MessageBoxPlugin::Shown().size(), static_cast<size_t>(c.popups));
    if (c.popups) {
      EXPECT_EQ(fw::MessageBoxPlugin::Shown()[0], "Rewarded video not available, Try again later.");
    }
    for (const char* overlay : {"PennantRewarded", "MarqueeVideo"})
      EXPECT_EQ(TryFind(overlay) != nullptr, c.shown && std::string(c.shown) == overlay) << overlay;
    // Skip is clicked straight away, so the video counts as not watched and no reward may follow.
    if (c.shown) Click(std::string(c.shown) + "/Page/Skip");
    if (c.popups) Click(std::string(fw::MessageBoxPlugin::kBoxName) + "/Panel/OK");
    EXPECT_TRUE(rewards_.empty());
    fw::Object::DestroyImmediate(m->gameObject());
    Frames(2);
  }
}

TEST_F(AdShowingTest, RewardArrivesOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* network;
    bool watch;
    bool rewarded;
    const char* overlay;
  };
  const Case cases[] = {
      {"Admob", true, true, "PennantRewarded"},
      {"Admob", false, false, "PennantRewarded"},
      {"Unity", true, true, "MarqueeVideo"},
      {"Unity", false, false, "MarqueeVideo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + (c.watch ? " watched" : " skipped"));
    // The list belongs to the fixture, so a reward of the previous case would still be in it.
    rewards_.clear();
    AdsConfig config;
    // The quotes around the name are part of the raw strings: Admob gives {"MainMenuRewarded":
    // {"Network": ["Admob"]}}.
    config.rewarded = std::string(R"({"MainMenuRewarded": {"Network": [")") + c.network + R"("]}})";
    LumoAdsManager* m = Ready(config);
    // Audio is paused by hand so that its state afterwards shows whether the reward path resumed
    // it.
    fw::AudioService::Device().SetPaused(true);
    m->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder());
    ASSERT_TRUE(TryFind(c.overlay));
    EXPECT_TRUE(rewards_.empty()) << "never inside the show call";
    if (c.watch) {
      // The extra 0.1 s carries the video past its end, so that Close is clicked on a finished
      // one.
      Seconds(fw::MarqueeAds::kVideoSeconds + 0.1f);
      Click(std::string(c.overlay) + "/Page/Close");
    } else {
      Seconds(1.0f);
      Click(std::string(c.overlay) + "/Page/Skip");
    }
    Frames(1);
    // Both networks deliver the same state and tag, so the caller cannot tell from them which
    // network showed the video.
    EXPECT_EQ(rewards_, c.rewarded ? std::vector<std::string>{"incentivized_result_complete/Lumo_rewardedReceiveReward"}
                                   : std::vector<std::string>{});
    // Delivering the reward resumes the audio; a skipped video leaves it paused.
    EXPECT_EQ(fw::AudioService::Device().Paused(), !c.rewarded);
    if (std::string(c.network) == "Admob") {
      EXPECT_EQ(Logged("HandleRewardedAdRewarded event received for 1 coins"), c.rewarded);
      EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
    } else {
      // The placement and the result are logged without a space between them, as in
      // rewardedVideoFinished.
      EXPECT_TRUE(Logged(std::string("Unity Ads: OnUnityAdsDidFinish() rewardedVideo") + (c.watch ? "Finished" : "Skipped")));
    }
    fw::Object::DestroyImmediate(m->gameObject());
    Frames(2);
  }
}

TEST_F(AdShowingTest, UnityInterstitialThatFinishesCallsNoStoredRewardCallback) {
  AdsConfig config;
  config.interstitial = R"({"Location1": {"Network": ["Unity"]}})";
  config.rewarded = R"({"RewardedLocation2": {"Network": ["Admob"]}})";
  // Set before the manager exists, so that its first loads fail and the rewarded request finds
  // nothing ready.
  fw::AdFill::Configure("never");
  LumoAdsManager* m = Ready(config);
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation2, Recorder());  // nothing ready: the callback stays stored
  Click(std::string(fw::MessageBoxPlugin::kBoxName) + "/Panel/OK");
  // Proves the precondition: a callback is waiting that a careless finish handler could call.
  EXPECT_TRUE(m->tmpOnRewardedComplete);
  fw::AdFill::Configure("always");
  // Only the interstitial's placement is loaded. Rewarded videos run under rewardedVideo, so the
  // placement name is what tells the two apart.
  fw::MarqueeAds::Load("video");
  Frames(2);
  m->ShowInterstitial(PlaceholderName::Location1);
  Seconds(fw::MarqueeAds::kVideoSeconds + 0.1f);
  Click("MarqueeVideo/Page/Close");
  Frames(1);
  // The result is Finished, the same as for a watched rewarded video, so the result alone must not
  // trigger the reward.
  EXPECT_TRUE(Logged("Unity Ads: OnUnityAdsDidFinish() videoFinished"));
  EXPECT_TRUE(rewards_.empty());
}

TEST_F(AdShowingTest, RequestsThatDeclineStaySilent) {
  AdsConfig config;
  config.rewarded = R"({"RewardedLocation1": {"Network": ["Admob"]}})";
  LumoAdsManager* m = Ready(config);
  // A placement that is not configured: no pop-up, no callback.
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation3, Recorder());
  EXPECT_EQ(Lines(), std::vector<std::string>{std::string("ShowRewardedVideo(): PlaceholderName RewardedLocation3") + kNotFound});
  // Ads off: nothing is stored or shown.
  m->_AllEnabled = false;
  // Emptied by hand, so that a callback found afterwards could only have been stored by the
  // requests below.
  m->tmpOnRewardedComplete = nullptr;
  log().Clear();
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, Recorder());
  // The placement is not an interstitial one, but the master switch is tested first and the name
  // is never looked up.
  m->ShowInterstitial(PlaceholderName::RewardedLocation1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ads are disabled From Server", "Ads are disabled From Server"}));
  EXPECT_FALSE(m->tmpOnRewardedComplete);
  EXPECT_FALSE(TryFind("PennantRewarded"));
  // Time runs on so that a late callback or pop-up would be caught.
  Seconds(6.0f);
  EXPECT_TRUE(rewards_.empty());
  EXPECT_TRUE(fw::MessageBoxPlugin::Shown().empty());
}

TEST_F(AdShowingTest, CallbackOfADestroyedCallerIsSkipped) {
  AdsConfig config;
  config.rewarded = R"({"RewardedLocation1": {"Network": ["Unity"]}})";
  LumoAdsManager* m = Ready(config);
  fw::GameObject* caller = fw::GameObject::Create("Caller");
  // The third argument ties the callback to an object, and the callback is dropped once that
  // object is gone.
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, Recorder(), caller);
  // The caller goes away while the video is still playing, so its existence has to be checked when
  // the reward is due and not only at the request.
  fw::Object::Destroy(caller);
  Seconds(fw::MarqueeAds::kVideoSeconds + 0.1f);
  Click("MarqueeVideo/Page/Close");
  Frames(1);
  // The finish did reach the manager, so it is only the callback that was left out.
  EXPECT_TRUE(Logged("Unity Ads: OnUnityAdsDidFinish() rewardedVideoFinished"));
  EXPECT_TRUE(rewards_.empty());
}

TEST_F(AdShowingTest, PennantBannerShowHideDestroy) {
  AdsConfig config;
  config.nativeOn = true;
  LumoAdsManager* m = Ready(config);
  ASSERT_TRUE(m->bannerView && m->nativeRectView);
  EXPECT_TRUE(m->bannerView->IsVisible());
  EXPECT_TRUE(m->nativeRectView->IsVisible());
  // Hiding keeps the loaded ad: the show calls further down bring both views back without a new
  // load or even a frame.
  m->hideBanner();
  m->hideNativeRect();
  EXPECT_TRUE(m->_isDevBannerHide && m->_isDevNativeHide);
  EXPECT_FALSE(m->bannerView->IsVisible());
  EXPECT_FALSE(m->nativeRectView->IsVisible());
  m->showBanner();
  m->showNativeRect();
  EXPECT_FALSE(m->_isDevBannerHide || m->_isDevNativeHide);
  EXPECT_TRUE(m->bannerView->IsVisible());
  EXPECT_TRUE(m->nativeRectView->IsVisible());
  // On screen at its configured place: bottom centre.
  fw::GameObject* strip = Find("PennantBanner/Strip");
  const fw::ScreenRect r = strip->GetComponent<fw::ui::RectTransform>()->GetScreenRect();
  // Half of the 1280 wide screen; the bottom edge lies at its height of 720. One pixel of rounding
  // is allowed.
  EXPECT_NEAR(r.x + r.width / 2, 640.0f, 1.0f);
  EXPECT_NEAR(r.Bottom(), 720.0f, 1.0f);
  m->destroyBanner();
  Frames(1);
  EXPECT_TRUE(m->bannerView->IsDestroyed());
  EXPECT_FALSE(m->bannerView->Overlay());
  // Both Pennant views give their overlay the same object name, so once the banner's is gone the
  // lookup finds the other.
  EXPECT_EQ(TryFind("PennantBanner"), m->nativeRectView->Overlay()) << "only the native rectangle is left";
  EXPECT_EQ(m->_currentBannerNetwork, AdNetworkName::ADMOB);
  // Destroying is final. The network still owns the banner, but showing it creates no new view and
  // leaves the native rectangle alone.
  m->showBanner();
  EXPECT_FALSE(m->bannerView->IsVisible());
  EXPECT_TRUE(m->nativeRectView->IsVisible());
}

TEST_F(AdShowingTest, MarqueeBannerWaitsForItsPlacementInGameTime) {
  AdsConfig config;
  config.bannerNetworks = R"(["Unity"])";
  config.bannerPosition = "TopLeft";
  fw::AdFill::Configure("never");
  LumoAdsManager* m = Ready(config);
  ASSERT_EQ(m->_currentBannerNetwork, AdNetworkName::UNITY);
  m->showBanner();
  // Long enough for several of the 0.5 s checks, which all find the placement not ready.
  Seconds(3.0f);
  EXPECT_FALSE(fw::MarqueeBanner::IsShown()) << "the placement never became ready";
  fw::AdFill::Configure("always");
  // Loaded by hand, because the load of the set-up was refused. The request made by showBanner is
  // still waiting and needs no second call.
  fw::MarqueeAds::Load("Banner");
  Frames(1);
  ASSERT_TRUE(fw::MarqueeAds::IsReady("Banner"));
  fw::Time::set_timeScale(0.0f);
  Frames(120);
  EXPECT_FALSE(fw::MarqueeBanner::IsShown()) << "the 0.5 s checks stand still at time scale 0";
  // The time scale is static, so it has to be restored for the checks to go on. One interval is
  // 0.5 s, so 0.55 s covers the next check wherever the wait had stopped.
  fw::Time::set_timeScale(1.0f);
  Seconds(0.55f);
  EXPECT_TRUE(fw::MarqueeBanner::IsShown());
  EXPECT_EQ(fw::MarqueeBanner::Position(), fw::MarqueeBannerPosition::TOP_LEFT);
  m->hideBanner();
  EXPECT_FALSE(fw::MarqueeBanner::IsShown());
  EXPECT_TRUE(fw::MarqueeBanner::Overlay()) << "hidden, not destroyed";
}

TEST_F(AdShowingTest, CrossPromotionHidesThePennantOverlaysWhileItIsUp) {
  AdsConfig config;
  config.nativeOn = true;
  config.interstitial = R"({"ItemSelectNext": {"Network": ["LumoAds", "Admob"]}})";
  LumoAdsManager* m = Ready(config);
  auto* cross = fw::GameObject::Create("CrossPromo")->AddComponent<CrossPromoInterstitial>();
  Frames(1);
  // Hands over the loaded list directly, with no server involved. Its two apps allow two shows,
  // which the steps below use up.
  cross->CrossPromotionServerController__onInterstitialLoaded(
      {AppDetails("https://store.example/a", nullptr, "com.example.a"), AppDetails("https://store.example/b", nullptr, "com.example.b")});
  EXPECT_TRUE(Logged("_onAdLoaded: Interstitial"));

  struct Step {
    const char* name;
    std::function<void()> act;
    bool banner, native, crossUp;
  };
  // Each step starts from the state the previous one left. While the cross promotion is up, both
  // overlays are hidden, even one the game asks for meanwhile. On closing, each returns to what
  // the game last wanted: the native rectangle comes back both times, the banner only until the
  // game hides it.
  const Step steps[] = {
      {"show cross promotion", [&] { m->ShowInterstitial(PlaceholderName::ItemSelectNext); }, false, false, true},
      {"native asked back while it is up", [&] { m->showNativeRect(); }, false, false, true},
      {"closed", [&] { cross->hideInterstitial(); }, true, true, false},
      {"game hides the banner, cross promotion again", [&] {
         m->hideBanner();
         m->ShowInterstitial(PlaceholderName::ItemSelectNext);
       },
       false, false, true},
      {"closed: the banner stays hidden", [&] { cross->hideInterstitial(); }, false, true, false},
      {"list used up: ADMOB is next", [&] { m->ShowInterstitial(PlaceholderName::ItemSelectNext); }, false, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(m->bannerView->IsVisible(), s.banner);
    EXPECT_EQ(m->nativeRectView->IsVisible(), s.native);
    EXPECT_EQ(m->_isCrossInterVisible, s.crossUp);
  }
  EXPECT_TRUE(Logged("LumoAd Ad not available"));
  // The hiding rule belongs to the cross promotion alone: in the last step a Pennant interstitial
  // is up and the native rectangle stays visible.
  EXPECT_TRUE(m->AM_Interstitial->IsShowing());
}

}  // namespace
