#pragma once
// LumoAllPluginsDemo: the services layer's test screen (scenes/SdkDemo.json): one
// button per ad operation, analytics-event buttons, and a coin label that counts the
// rewards of watched videos.
//
// Binding: every Button below `buttons` whose object name is the name of a handler
// below calls that handler; every Button below `analyticsButtons` calls
// FlurryEventsBtnClick with its own object. Handlers are attached when enabled (after
// removing this screen's earlier ones) and removed when disabled.
//
// Start shows the cross-promotion banner. Operations go to LumoAdsManager::Instance()
// and do nothing without a manager. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/prefs/Setting.h"

namespace fw::ui {
class Text;
}

class LumoAllPluginsDemo : public fw::Behaviour {
 public:
  // The coins the screen has granted (not the game's balance).
  static constexpr fw::Setting<int> kTotalCoins{"totalcoins", 0, "coin counter of the services test screen only"};

  fw::Ref<fw::ui::Text> totalCoins;
  fw::Ref<fw::GameObject> buttons;
  fw::Ref<fw::GameObject> analyticsButtons;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  void showBanner();
  void hideBanner();
  void destroyBanner();
  void showNativeRect();
  void hideNativeRect();
  void destroyNativeRect();
  void showInterstitialMainMenu();    // ShowInterstitial(MainMenuPlay)
  void showInterstitialExit();        // ShowInterstitial(Location1)
  void showInterstitialStore();       // ShowInterstitial(ItemSelectNext)
  void showCrossPromoInterstitial();  // ShowInterstitial(MainMenuPlay)
  void showRewardedMainMenuVideo();   // ShowRewardedVideo(MainMenuRewarded, reward)
  void showRewardedStoreVideo();      // ShowRewardedVideo(ItemSelectionRewarded, reward)
  void requestInterstitial() {}
  void requestRewardedVideo() {}
  void showInterstitialCallback() {}
  // Analytics event named after the button's object.
  void FlurryEventsBtnClick(fw::GameObject* button);
  // The cross-promotion icons for the MainMenu screen.
  void ShowCrossPromoiconsWithXButton();

  // On "incentivized_result_complete": "You got 100 coins reward" to the engine log,
  // 100 more coins under kTotalCoins, and the label "Total Coins: " + the new total.
  void reward(const std::string& adState, const std::string& adTag);

 private:
  void Bind(bool on);
};
