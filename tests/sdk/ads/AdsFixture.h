#pragma once
// AdsFixture: a headless engine with a services object built in code (server choice +
// ads manager), the ad fill under the test's control, and helpers to read the debug
// log of the ads manager.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/sdk/AdMediationServerController.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoConstants.h"
#include "packages/admob_ads/AdFill.h"
#include "tests/support/GameFixture.h"

namespace fw::test {

// An ads configuration for tests, written as the server would.
struct AdsConfig {
  bool testMode = false;
  std::string appId = "app-1", bannerId = "banner-1", interId = "inter-1", rewardedId = "rewarded-1",
              nativeId = "native-1", unityId = "1234567";
  bool bannerOn = true;
  std::string bannerNetworks = R"(["Admob"])", bannerPosition = "BottomCentre", bannerSize = "Banner";
  bool nativeOn = false;
  std::string nativeNetworks = R"(["Admob"])";
  std::string interstitial = "{}";  // the "placeholder" object
  std::string rewarded = "{}";

  std::string Json() const {
    auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
    return std::string(R"({"LumoLogs": true, "AllEnabled": true, "TestMode": )") + b(testMode) +
           R"(, "AdIDs": {"AdmobAppID": ")" + appId + R"(", "AdmobBannerID": ")" + bannerId +
           R"(", "AdmobInterstitialID": ")" + interId + R"(", "AdmobRewardedID": ")" + rewardedId +
           R"(", "AdmobNativeRectID": ")" + nativeId + R"(", "UnityAppID": ")" + unityId +
           R"("}, "AdType": {"BanerAd": {"Enabled": )" + b(bannerOn) + R"(, "Position": ")" + bannerPosition +
           R"(", "Size": ")" + bannerSize + R"(", "Network": )" + bannerNetworks +
           R"(}, "Interstitial": {"placeholder": )" + interstitial + R"(}, "Rewarded": {"placeholder": )" + rewarded +
           R"(}, "NativeRect": {"Enabled": )" + b(nativeOn) +
           R"(, "Position": "TopRight", "Size": "MediumRectangle", "Network": )" + nativeNetworks + "}}}";
  }
};

class AdsFixture : public GameFixture {
 protected:
  static constexpr const char* kPrefix = "LumoLogsManager: LumoAdsManager: ";

  AdsFixture() { AdFill::Set(*AdFill::Parse("delay:1000")); }
  ~AdsFixture() override {
    LumoConstants::SetServicesUrlOverride("");
    LumoConstants::SetRequestTimeoutSeconds(0);
    AdFill::Reset();
  }

  // An object with the server choice and an ads manager; the manager's Awake and
  // OnEnable run at once, Start with the next frame.
  LumoAdsManager* MakeServices(DomainName domain = DomainName::TALVERIN_DOT_COM) {
    GameObject* root = GameObject::Create("LumoAllPlugins");
    root->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = domain;
    return root->AddComponent<LumoAdsManager>();
  }

  // A manager whose configuration is `json` (read as the built-in text would be),
  // without any download.
  LumoAdsManager* Configured(const std::string& json) {
    LumoAdsManager* manager = MakeServices(DomainName::NONE);  // its download stops at once
    Frames(1);
    AdMediationServerController::Instance().populateLumoAdsParamsFromFile(json, *manager);
    return manager;
  }

  // Steps frames (with short real pauses, as a real network is involved) until the
  // manager's download has ended; fails after `limitSeconds` of real time.
  void WaitForDownload(LumoAdsManager* manager, double limitSeconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!manager->DownloadFinished() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(manager->DownloadFinished()) << "the download did not end";
  }

  // The ads manager's debug-log lines (prefix removed), in order, with their level.
  std::vector<std::string> Lines(LogLevel* onlyLevel = nullptr) const {
    std::vector<std::string> out;
    for (const LogEntry& e : const_cast<AdsFixture*>(this)->log().Entries()) {
      if (e.text.rfind(kPrefix, 0) != 0) continue;
      if (onlyLevel && e.level != *onlyLevel) continue;
      out.push_back(e.text.substr(std::string(kPrefix).size()));
    }
    return out;
  }
  std::vector<std::string> Errors() const {
    LogLevel l = LogLevel::Error;
    return Lines(&l);
  }
  bool Logged(const std::string& line) const {
    for (const std::string& s : Lines())
      if (s == line) return true;
    return false;
  }
  int CountLogged(const std::string& line) const {
    int n = 0;
    for (const std::string& s : Lines()) n += s == line;
    return n;
  }
};

}  // namespace fw::test
