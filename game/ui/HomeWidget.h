#pragma once
// HomeWidget: the menu's home screen: the overall campaign progress and the buttons into
// the campaign map, shop, daily reward, talents and rankings.
//
// Lifecycle
//   Awake      publishes `Instance` if no live instance exists.
//   OnEnable   replaces the click handlers of the five screen buttons, listens to the
//              daily-reward calendar's notifications, Refresh(), starts the MainMenu
//              music.
//   Start      (after every screen of the menu scene exists)
//              1. GameManager::type empty: hide the loading panel, Show().
//              2. Hide the campaign map and the shop; a return with type "ShopWidget"
//                 instead leaves the map shown with the shop over it. The map's and the
//                 shop's own first runs show them for that return too, so the menu ends
//                 on map + shop whichever of the three runs first.
//              3. "ShowDailyBonus" 0: open the daily reward screen as its button does,
//                 store "ShowDailyBonus" = 1 (once per installation).
//              4. Release the cursor lock.
//   OnDisable  removes the handlers of the five buttons and stops listening.
// Main thread only.
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class HomeWidget : public fw::Behaviour {
 public:
  static fw::Ref<HomeWidget> Instance;

  // GameManager::type of a return that opens the map with the shop over it.
  static constexpr const char* kShopReturnType = "ShopWidget";

  // Scene data.
  fw::Ref<fw::GameObject> homeWidget;  // the screen's root
  fw::Ref<fw::ui::Button> RankingButton;
  fw::Ref<fw::ui::Button> TallentsButton;
  fw::Ref<fw::ui::Button> DailyBonusButton;
  fw::Ref<fw::ui::Button> ShopButton;
  fw::Ref<fw::ui::Button> CompaignButton;
  fw::Ref<fw::ui::Button> AdButton;  // no behaviour of its own
  fw::Ref<fw::ui::Image> progressImage;  // filled image: the overall progress
  fw::Ref<fw::ui::Text> percentageText;
  fw::Ref<fw::GameObject> rewardAvailableNotification;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Shows the top bar, activates the root, Refresh().
  void Show();
  void Hide();
  // The overall progress (GameManager::GameProgress, 0..1) into the bar's fill amount
  // and the label: p × 100 rounded half to even, then "%".
  void Refresh();

  // Button handlers; each plays ButtonClick.
  void CompaignButtonClicked();   // home hidden, map shown
  void ShopButtonClicked();       // shop over the home screen
  void DailyRewardButtonClicked();
  void Talents();                 // top bar, then the talents screen
  void Rankings();                // top bar, then the rankings screen

  // The daily-reward calendar's notifications: show or hide the badge.
  void DailyRewardsInterface_OnRewardAvailable();
  void DailyRewardsInterface_OnRewardClaimed();

  // "12%" for 0.125: p × 100 rounded to the nearest integer, halves to the even one.
  static std::string PercentageLabel(float progress);
};
