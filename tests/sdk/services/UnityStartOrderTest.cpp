// The UNITY network is set up once per run: whoever comes first wins. The ads
// configuration comes first even when its answer arrives after the menu has loaded,
// and GameManager's own set-up only runs once the configuration is settled.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/system/Application.h"
#include "game/core/GameManager.h"
#include "game/sdk/LumoAdsManager.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "tests/sdk/services/ServicesFixture.h"

namespace fw::test {
namespace {

class UnityStartOrderTest : public ServicesFixture {
 protected:
  const std::string kAdsPath = "/AdsMediation/" + Application::identifier() + ".json";
  static constexpr const char* kMenuGameId = "4218637";  // GameManager's id in the menu scene

  // Splash scene to menu scene with the ads answer held back; then the answer.
  void StartWithLateAnswer(HttpReply answer) {
    server().Route(kAdsPath, std::move(answer));
    server().Hold(kAdsPath);
    LoadScene(0);
    ASSERT_TRUE(RunUntil([&] { return server().Count(kAdsPath) == 1; })) << "the ads request went out";
    Seconds(8.1f);
    ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    ASSERT_TRUE(GameManager::Instance);
    Frames(30);
    EXPECT_FALSE(MarqueeAds::IsInitialized()) << "nothing set up while the configuration is on its way";
    server().Release();
    ASSERT_TRUE(RunUntil([] {
      LumoAdsManager* ads = LumoAdsManager::Instance();
      return ads && ads->DownloadFinished() && MarqueeAds::IsInitialized();
    }));
    Frames(2);
  }
  bool LoggedIgnored(const std::string& id) const {
    for (const LogEntry& e : const_cast<UnityStartOrderTest*>(this)->log().Entries())
      if (e.text.find("Initialize(" + id + ") ignored") != std::string::npos) return true;
    return false;
  }
};

TEST_F(UnityStartOrderTest, LateConfigurationSetsItsIdAndTestMode) {
  StartWithLateAnswer(HttpReply(200, "OK", R"({"AllEnabled": true, "TestMode": false,
      "AdIDs": {"UnityAppID": "7654321"}, "AdType": {"BanerAd": {"Enabled": false}}})"));
  EXPECT_EQ(MarqueeAds::GameId(), "7654321");
  EXPECT_FALSE(MarqueeAds::TestMode());
  EXPECT_TRUE(LoggedIgnored(kMenuGameId)) << "GameManager's set-up ran after, and was ignored";
  EXPECT_FALSE(LoggedIgnored("7654321"));
}

TEST_F(UnityStartOrderTest, LateAnswerThatDisablesAdsLeavesGameManagersSetUp) {
  StartWithLateAnswer(HttpReply(200, "OK", R"({"AllEnabled": false})"));
  EXPECT_EQ(MarqueeAds::GameId(), kMenuGameId);
  EXPECT_TRUE(MarqueeAds::TestMode());
}

}  // namespace
}  // namespace fw::test
