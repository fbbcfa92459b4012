// The services test screen in its own scene, and the services object of the splash
// scene, both against a local configuration server.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/sdk/LumoAllPluginsDemo.h"
#include "packages/admob_ads/PennantAds.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "packages/unity_ads/MarqueeBanner.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/sdk/ads/AdsFixture.h"

namespace {

using fw::test::AdsConfig;
using fw::test::AdsFixture;
using fw::test::HttpReply;

// Plays through the services demo scene and the splash scene with a configuration served locally,
// checking that button clicks reach the ad networks and that one ads manager survives scene
// changes. The constructor prepares the JSON and points the services address at the server; each
// test then loads a scene, waits for the download and acts on the objects found there. Ad loads
// and videos take engine time, so the tests step seconds between clicks.
class SdkDemoSceneTest : public AdsFixture {
 protected:
  SdkDemoSceneTest()
      : server_([this](const std::string& path) {
          if (path.rfind("/AdsMediation/", 0) == 0) return HttpReply(200, "OK", config_);
          return HttpReply(404, "Not Found", "");
        }) {
    AdsConfig config;
    // The network order decides which windows the test expects: Unity comes first for banner and
    // rewarded, so MarqueeBanner and MarqueeVideo appear, while the interstitial lists Admob alone
    // and opens PennantInterstitial.
    config.bannerNetworks = R"(["Unity", "Admob"])";
    config.interstitial = R"({"Location1": {"Network": ["Admob"]}})";
    config.rewarded = R"({"MainMenuRewarded": {"Network": ["Unity", "Admob"]}})";
    // Filled before the address is set, so no download can be answered with an empty
    // configuration.
    config_ = config.Json();
    LumoConstants::SetServicesUrlOverride("http://127.0.0.1:" + std::to_string(server_.Port()));
  }

  // Gives the scene's position in the build list, or -1 if it is absent. The caller asks for more
  // than 0, which also rules out the first scene, the splash.
  static int DemoIndex() {
    const auto scenes = fw::Assets::ReadJson("build.json")["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i] == "scenes/SdkDemo.json") return static_cast<int>(i);
    return -1;
  }
  void Click(const std::string& path) {
    fw::GameObject* target = Find(path);
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(target);
    ASSERT_TRUE(fw::ui::UiService::Click(target)) << path;
  }
  std::string Coins() { return Find("Canvas/TotalCoins")->GetComponent<fw::ui::Text>()->text(); }

  std::string config_;
  fw::test::LocalHttpServer server_;
};

TEST_F(SdkDemoSceneTest, ButtonsDriveTheAdsAndRewardsCountCoins) {
  ASSERT_GT(DemoIndex(), 0);
  LoadScene(DemoIndex());
  LumoAdsManager* ads = LumoAdsManager::Instance();
  ASSERT_TRUE(ads);
  WaitForDownload(ads);
  EXPECT_TRUE(ads->_AllEnabled);
  Seconds(1.2f);  // the networks' first loads

  // The second round shows that the placement loads again after use and that coins add up: 100
  // after the first video, 200 after the second, both on screen and in the prefs.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    Click("Canvas/Buttons/showRewardedMainMenuVideo");
    ASSERT_TRUE(TryFind("MarqueeVideo"));
    // Steps just past the video's length before Close is clicked, as the reward is expected for a
    // watched video.
    Seconds(fw::MarqueeAds::kVideoSeconds + 0.1f);
    Click("MarqueeVideo/Page/Close");
    Frames(1);
    EXPECT_EQ(Coins(), "Total Coins: " + std::to_string(100 * round));
    EXPECT_EQ(fw::Prefs::GetInt("totalcoins", 0), 100 * round);
    Seconds(1.2f);  // re-load of the rewarded placement
  }
  EXPECT_EQ(log().Count("You got 100 coins reward"), 2);

  Click("Canvas/Buttons/showInterstitialExit");
  ASSERT_TRUE(TryFind("PennantInterstitial"));
  Click("PennantInterstitial/Page/Close");

  Click("Canvas/Buttons/showBanner");
  Seconds(0.6f);
  EXPECT_TRUE(fw::MarqueeBanner::IsShown());
  Click("Canvas/Buttons/hideBanner");
  EXPECT_FALSE(fw::MarqueeBanner::IsShown());

  log().Clear();
  for (const char* idle : {"requestInterstitial", "requestRewardedVideo", "showInterstitialCallback"})
    Click(std::string("Canvas/Buttons/") + idle);
  // Lines() keeps only the ads manager's own entries, so this shows that these three buttons cause
  // no ads manager logging, whatever else is logged.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(SdkDemoSceneTest, SplashSceneCarriesTheManagersAcrossSceneLoads) {
  LoadScene(0);
  LumoAdsManager* ads = LumoAdsManager::Instance();
  ASSERT_TRUE(ads);
  WaitForDownload(ads);
  EXPECT_TRUE(Logged("Ads are enabled From Server Side"));
  Seconds(8.2f);  // the splash sequence loads the menu
  EXPECT_EQ(LumoAdsManager::Instance(), ads) << "the same manager lives on";
  EXPECT_TRUE(fw::MarqueeAds::IsInitialized());
  // The log is not cleared in this test, so a second download after the menu loads would raise the
  // count to 2.
  EXPECT_EQ(CountLogged("Ads are enabled From Server Side"), 1) << "one download per run";
}

}  // namespace
