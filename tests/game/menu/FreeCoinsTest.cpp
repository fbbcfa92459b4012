// The home screen's FREE COINS button: a rewarded video at MainMenuRewarded that pays
// 100 coins once when watched to the end and nothing when skipped.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/sdk/AdMediationServerController.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/ui/FreeCoinsComponent.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/TopBarWidget.h"
#include "packages/admob_ads/AdFill.h"
#include "packages/admob_ads/PennantAds.h"
#include "packages/analytics_service/AnalyticsService.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

// Drives the FREE COINS button from tap to payout in the real menu: a tap opens the rewarded
// video, Skip or Close ends it, and the result is read from the Coins pref, the top bar's label
// and the analytics log. The ad fill setting and the analytics service are static state, so the
// constructor sets them up and the destructor resets them for the next test. StartWithServices has
// to run before the first tap, because it builds the ads manager and gives the first ad time to
// load.
class FreeCoinsTest : public menu_test::MenuFixture {
 protected:
  FreeCoinsTest() {
    // Set before StartWithServices creates the manager, so it already holds when the first ad is
    // requested.
    fw::AdFill::Configure("always");
    fw::AnalyticsService::Reset();
    // The log goes under the fixture's data directory, and the path is given before Start.
    fw::AnalyticsService::SetOutputPath(dataDir() + "/analytics.jsonl");
    fw::AnalyticsService::Start(fw::AnalyticsOptions{}, "test-key");
  }
  ~FreeCoinsTest() override {
    fw::AdFill::Reset();
    fw::AnalyticsService::Reset();
    fw::AnalyticsService::SetOutputPath("");
  }
  // The menu with an ads manager serving MainMenuRewarded from the ADMOB stand-in (its
  // first ad loaded) and an analytics manager that sends events.
  void StartWithServices() {
    // The calendar would open by itself on a first start and lie over the buttons the test taps,
    // so it is dealt with before the menu starts.
    SkipDailyReward();
    StartMenu();
    fw::GameObject* root = fw::GameObject::Create("LumoAllPlugins");
    root->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = DomainName::NONE;  // no download
    LumoAdsManager* manager = root->AddComponent<LumoAdsManager>();
    LumoAnalyticsManager* analytics = root->AddComponent<LumoAnalyticsManager>();
    // One frame runs between adding the components and filling in their settings below.
    Frames(1);
    analytics->_AnalyticsEnabled = true;
    analytics->_adAnalyticsIDS._FlurryID = "flurry-1";
    AdMediationServerController::Instance().populateLumoAdsParamsFromFile(
        R"({"LumoLogs": true, "AllEnabled": true, "TestMode": false,
            "AdIDs": {"AdmobAppID": "app-1", "AdmobBannerID": "banner-1", "AdmobInterstitialID": "inter-1",
                      "AdmobRewardedID": "rewarded-1", "AdmobNativeRectID": "native-1", "UnityAppID": "1234567"},
            "AdType": {"BanerAd": {"Enabled": false, "Position": "BottomCentre", "Size": "Banner", "Network": ["Admob"]},
                       "Interstitial": {"placeholder": {}},
                       "Rewarded": {"placeholder": {"MainMenuRewarded": {"Network": ["Admob"]}}},
                       "NativeRect": {"Enabled": false, "Position": "TopRight", "Size": "MediumRectangle",
                                      "Network": ["Admob"]}}})",
        *manager);
    Seconds(1.2f);
  }
  // Counts over the whole log since the constructor's Reset, so the expected values are running
  // totals: 0 after the skip, 1 after the full video, still 1 after the repeated report.
  static long EarnEvents() {
    const auto& sent = fw::AnalyticsService::LoggedEvents();
    return std::count(sent.begin(), sent.end(), "watch_video_EarnCoins");
  }
};

TEST_F(FreeCoinsTest, AVideoWatchedToTheEndPaysAHundredOnceAndASkipNothing) {
  StartWithServices();
  // Written after the menu is up, so the bar needs the Refresh below to show 40.
  fw::Prefs::SetInt("Coins", 40);
  TopBarWidget::Instance->Refresh();
  HomeWidget& home = *HomeWidget::Instance;
  ASSERT_TRUE(home.AdButton->GetComponent<FreeCoinsComponent>()) << "the scene wires the button";

  Tap(home.AdButton);
  ASSERT_TRUE(TryFind("PennantRewarded")) << "a rewarded video at MainMenuRewarded";
  Seconds(1.0f);
  Tap("PennantRewarded/Page/Skip");
  Seconds(1.2f);  // the next ad loads
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), 40) << "a skip pays nothing";
  EXPECT_EQ(EarnEvents(), 0);

  Tap(home.AdButton);
  ASSERT_TRUE(TryFind("PennantRewarded"));
  // A tenth of a second past the video's length, so that Close is tapped after the end.
  Seconds(fw::PennantAds::kRewardedVideoSeconds + 0.1f);
  Tap("PennantRewarded/Page/Close");
  Frames(2);
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), 140);
  EXPECT_EQ(TopBarWidget::Instance->coinsText->text(), "140") << "the top bar shows the new balance";
  EXPECT_EQ(EarnEvents(), 1);

  // The manager keeps the last callback: a second report of the same video pays nothing.
  LumoAdsManager::Instance()->HandleUserEarnedReward(fw::PennantReward{"coins", 1.0});
  Frames(2);
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), 140);
  EXPECT_EQ(EarnEvents(), 1);
}

}  // namespace
