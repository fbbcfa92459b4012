// The home screen, the top bar and the information panel in the real menu scene.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/InfoPanelWidget.h"
#include "game/ui/MapWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TopBarWidget.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

// Runs the real menu scene and checks how its screens hand over to one another: home, map, shop,
// top bar, information panel and daily reward. Most tests start the menu, tap buttons reached
// through the widgets' Instance pointers, and then look at which panels are shown. Prefs and
// GameManager's type field carry state into a scene, so tests that depend on them set them before
// the scene loads. A test that taps the top bar first gets the daily reward out of the way or
// hides what covers the bar.
class HomeTest : public menu_test::MenuFixture {
 protected:
  static int ActiveScene() { return fw::SceneManager::GetActiveScene()->buildIndex(); }
  // Instance is tested first, so a scene without the widget counts as not shown instead of
  // dereferencing null.
  bool DailyRewardShown() {
    return DailyRewardWidget::Instance && Shown(DailyRewardWidget::Instance->dailyRewardWidget);
  }
};

TEST_F(HomeTest, FirstStartShowsHomeAtZeroPercentAndTheDailyRewardOnce) {
  StartMenu();
  ASSERT_TRUE(HomeWidget::Instance);
  HomeWidget& home = *HomeWidget::Instance;
  EXPECT_TRUE(Shown(home.homeWidget));
  EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
  EXPECT_TRUE(Shown(TopBarWidget::Instance->topBarWidget));
  EXPECT_FALSE(Shown(MapWidget::Instance->mapWidget));
  EXPECT_FALSE(Shown(ShopWidget::Instance->shopWidget));
  EXPECT_EQ(home.percentageText->text(), "0%");
  EXPECT_FLOAT_EQ(home.progressImage->fillAmount(), 0.0f);
  EXPECT_TRUE(DailyRewardShown()) << "the daily reward opens by itself on the first start";
  // The mark that the calendar has been shown is kept in prefs, which is what lets the second half
  // of the test expect it to stay closed.
  EXPECT_EQ(fw::Prefs::GetInt("ShowDailyBonus", 0), 1);

  ReopenSettings();
  StartMenu();
  EXPECT_TRUE(Shown(HomeWidget::Instance->homeWidget));
  EXPECT_FALSE(DailyRewardShown()) << "only once per installation";
}

TEST_F(HomeTest, ProgressLabelRoundsHalvesToEvenAndTheBarFollows) {
  // Four episodes of two levels, the first unlocked with one level completed: 0.125.
  StoreCampaign(Campaign(4, 2, 1));
  StartMenu();
  // Read again after StartMenu, since the widgets belong to the scene that was just loaded.
  HomeWidget& home = *HomeWidget::Instance;
  EXPECT_EQ(home.percentageText->text(), "12%");
  // The bar takes the unrounded progress, 0.125, while the label beside it says 12%.
  EXPECT_FLOAT_EQ(home.progressImage->fillAmount(), 0.125f);

  struct Case {
    float progress;
    const char* label;
  };
  // The exact halves tell the rounding rule apart: 12.5 gives 12 and 62.5 gives 62, where rounding
  // halves up would give 13 and 63, while 37.5 goes up to the even 38. The 0.994 case makes sure
  // that an unfinished campaign does not read 100%.
  for (const Case& c : {Case{0.0f, "0%"}, Case{0.125f, "12%"}, Case{0.135f, "14%"}, Case{0.375f, "38%"},
                        Case{0.625f, "62%"}, Case{0.994f, "99%"}, Case{1.0f, "100%"}})
    EXPECT_EQ(HomeWidget::PercentageLabel(c.progress), c.label) << c.progress;
}

TEST_F(HomeTest, ScreenButtonsOpenTheirScreens) {
  SkipDailyReward();
  StartMenu();
  HomeWidget& home = *HomeWidget::Instance;
  Tap(home.ShopButton);
  EXPECT_TRUE(Shown(ShopWidget::Instance->shopWidget));
  EXPECT_TRUE(Shown(home.homeWidget)) << "the shop opens over the home screen";
  // The shop lies over the home screen, so it is hidden before the next tap, which has to reach a
  // home button.
  ShopWidget::Instance->Hide();

  Tap(home.CompaignButton);
  EXPECT_FALSE(Shown(home.homeWidget));
  EXPECT_TRUE(Shown(MapWidget::Instance->mapWidget));
  Tap(MapWidget::Instance->backButton);
  EXPECT_TRUE(Shown(home.homeWidget));
  EXPECT_FALSE(Shown(MapWidget::Instance->mapWidget));
}

TEST_F(HomeTest, EveryButtonKeepsExactlyOneHandlerOverRepeatedEnables) {
  StartMenu();
  HomeWidget& home = *HomeWidget::Instance;
  TopBarWidget& bar = *TopBarWidget::Instance;
  // Three rounds make a leak visible: a handler added on enable but not removed on disable would
  // raise the count above 1.
  for (int i = 0; i < 3; ++i) {
    home.set_enabled(false);
    home.set_enabled(true);
    bar.set_enabled(false);
    bar.set_enabled(true);
    MapWidget::Instance->set_enabled(false);
    MapWidget::Instance->set_enabled(true);
    bar.OnEnable();  // as the mission-end screen does when it shows the bar
  }
  // The list holds the addresses of the widgets' button fields, so each is checked for being set
  // before its listeners are counted.
  for (const auto* b : {&home.RankingButton, &home.TallentsButton, &home.DailyBonusButton, &home.ShopButton,
                        &home.CompaignButton, &bar.SettingsButton, &bar.ExitButton, &bar.ExitYesButton,
                        &bar.ExitNoButton, &bar.AdButton, &bar.MoreGamesButton, &bar.moreGameYesBtn,
                        &bar.PlayerProfileButton, &bar.rankingButton, &MapWidget::Instance->backButton}) {
    ASSERT_TRUE(*b);
    EXPECT_EQ((*b)->onClick.GetListenerCount(), 1) << (*b)->gameObject()->Path();
  }
  // The opposite case: the count must drop to 0, not merely stay at 1, or a disabled screen would
  // still react.
  home.set_enabled(false);
  EXPECT_EQ(home.ShopButton->onClick.GetListenerCount(), 0) << "handlers go when the screen is disabled";
}

TEST_F(HomeTest, ExitAsksInTheMenuAndTheConfirmationQuits) {
  SkipDailyReward();  // the first start's calendar is a pop-up over the bar
  StartMenu();
  TopBarWidget& bar = *TopBarWidget::Instance;
  Tap(bar.ExitButton);
  EXPECT_TRUE(Shown(bar.ExitPopup));
  Tap(bar.ExitNoButton);
  EXPECT_FALSE(Shown(bar.ExitPopup));
  // Answering No must leave the engine running, so the later quit can come only from the Yes
  // button.
  EXPECT_FALSE(engine().quitRequested());
  Tap(bar.ExitButton);
  Tap(bar.ExitYesButton);
  EXPECT_TRUE(engine().quitRequested());
  // Quitting from the menu is a request to the engine and not a scene change: scene 1, the menu,
  // is still active.
  EXPECT_EQ(ActiveScene(), 1);
}

TEST_F(HomeTest, ExitOutsideTheMenuGoesBackToTheSplashWithoutAsking) {
  StartMenu();
  // Any scene but the menu would do for the button's other branch; scene 2 is a mission.
  LoadScene(2);
  Frames(1);  // the mission's player starts: it hides the top bar and the loading panel
  ASSERT_TRUE(TopBarWidget::Instance) << "the bar survives the scene load";
  TopBarWidget& bar = *TopBarWidget::Instance;
  bar.Show();  // as the mission-end screen does
  // The panel would cover the bar and take the tap. It may not exist in this scene, hence the
  // check.
  if (LoadingWidget::Instance) LoadingWidget::Instance->Hide();
  Tap(bar.ExitButton);
  EXPECT_FALSE(Shown(bar.ExitPopup));
  EXPECT_EQ(ActiveScene(), 0);
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(HomeTest, TopBarShowsTheBalanceAndSurvivesAMenuReload) {
  fw::Prefs::SetInt("Coins", 1234);
  StartMenu();
  // Raw pointers are kept so that the objects can be compared by identity after the reload;
  // Instance alone could not tell the old bar from a new one.
  TopBarWidget* bar = TopBarWidget::Instance.Get();
  InfoPanelWidget* panel = InfoPanelWidget::Instance.Get();
  EXPECT_EQ(bar->coinsText->text(), "1234");
  // Changing the pref alone leaves the label at 1234. The bar reads the balance when told to, so
  // code that changes Coins must call Refresh as well.
  fw::Prefs::SetInt("Coins", 50);
  EXPECT_EQ(bar->coinsText->text(), "1234");
  bar->Refresh();
  EXPECT_EQ(bar->coinsText->text(), "50");

  StartMenu();
  EXPECT_EQ(TopBarWidget::Instance.Get(), bar) << "a reloaded menu's copy destroys itself";
  EXPECT_EQ(InfoPanelWidget::Instance.Get(), panel);
  // Counting the objects catches a second bar that Instance does not point to.
  EXPECT_EQ(fw::GameObject::FindObjectsOfType<TopBarWidget>(true).size(), 1u);
  EXPECT_EQ(fw::GameObject::FindObjectsOfType<InfoPanelWidget>(true).size(), 1u);
}

TEST_F(HomeTest, MoreGamesAsksThenOpensTheDeveloperPage) {
  SkipDailyReward();  // the first start's calendar is a pop-up over the bar
  StartMenu();
  TopBarWidget& bar = *TopBarWidget::Instance;
  // With an empty address the final comparison could pass without showing that the right page was
  // opened.
  ASSERT_FALSE(bar.developerPageUrl.empty());
  // The record is static, so entries left by earlier calls would upset the counts below.
  fw::Application::ClearRecordedUrls();
  Tap(bar.MoreGamesButton);
  EXPECT_TRUE(Shown(bar.moreGamesPanel));
  Tap(bar.moreGameNoBtn);
  EXPECT_FALSE(Shown(bar.moreGamesPanel));
  EXPECT_TRUE(fw::Application::RecordedUrls().empty());

  // Asked a second time because No closed the panel. Exactly one recorded address then shows that
  // No opened nothing and Yes opened the page once.
  Tap(bar.MoreGamesButton);
  Tap(bar.moreGameYesBtn);
  EXPECT_FALSE(Shown(bar.moreGamesPanel));
  ASSERT_EQ(fw::Application::RecordedUrls().size(), 1u);
  EXPECT_EQ(fw::Application::RecordedUrls()[0], bar.developerPageUrl);
}

TEST_F(HomeTest, ReturnWithShopWidgetEndsOnTheMapWithTheShopOverIt) {
  StartMenu();
  // Set on the GameManager before the load, because the menu's widgets read the wanted screen
  // while they start.
  GameManager::Instance->type = "ShopWidget";
  LoadScene(1);
  ASSERT_TRUE(LoadingWidget::Instance);
  LoadingWidget::Instance->Show();  // as the mission-end screen leaves it
  Frames(2);
  // Held in a lambda because the same end state must be reached twice, whichever widget starts
  // last.
  auto expectReturnScreens = [this] {
    EXPECT_FALSE(Shown(HomeWidget::Instance->homeWidget));
    EXPECT_TRUE(Shown(MapWidget::Instance->mapWidget));
    EXPECT_TRUE(Shown(ShopWidget::Instance->shopWidget));
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
    EXPECT_TRUE(Shown(TopBarWidget::Instance->topBarWidget));
  };
  expectReturnScreens();
  // The shop is drawn over the map: a tap on the middle of the screen reaches the shop.
  EXPECT_TRUE(fw::ui::UiService::Raycast({640.0f, 400.0f})->transform()->IsChildOf(
      ShopWidget::Instance->shopWidget->transform()));

  // The home screen's first run coming after the map's and the shop's ends the same way.
  HomeWidget::Instance->Start();
  expectReturnScreens();
}

TEST_F(HomeTest, InfoPanelShowsOnlyTheButtonsWithAnAction) {
  StartMenu();
  InfoPanelWidget& panel = *InfoPanelWidget::Instance;
  // The second action is null, so No stays hidden even though it has a label. The test shows that
  // the action decides, not the text.
  panel.Show("Saved", "OK", [&panel] { panel.Hide(); }, "Cancel", nullptr);
  EXPECT_TRUE(Shown(panel.infoPanelWidget));
  EXPECT_EQ(panel.titleText->text(), "Saved");
  EXPECT_TRUE(Shown(panel.YesButton));
  EXPECT_FALSE(Shown(panel.NoButton));
  EXPECT_EQ(panel.YesButtonText->text(), "OK");
  EXPECT_EQ(panel.YesButton->onClick.GetListenerCount(), 1);
  // The panel closes here because the action itself calls Hide.
  Tap(panel.YesButton);
  EXPECT_FALSE(Shown(panel.infoPanelWidget));

  int noes = 0;
  // The sides are swapped on the same panel, so whatever the first Show left on Yes would be
  // noticed.
  panel.Show("Really?", "", nullptr, "No", [&noes] { ++noes; });
  EXPECT_FALSE(Shown(panel.YesButton));
  EXPECT_EQ(panel.YesButton->onClick.GetListenerCount(), 0) << "the earlier action is gone";
  Tap(panel.NoButton);
  EXPECT_EQ(noes, 1);
  EXPECT_TRUE(Shown(panel.infoPanelWidget)) << "an action that does not hide leaves the panel open";

  panel.Show("Nothing to press", "", nullptr, "", nullptr);
  EXPECT_FALSE(Shown(panel.YesButton));
  EXPECT_FALSE(Shown(panel.NoButton));
}

TEST_F(HomeTest, StartingALevelHidesTheTopBar) {
  StartMenu();
  // PlayGame is called directly, without the map, and the checks follow with no frame between, so
  // the bar must be hidden and the loading panel shown within the call.
  GameManager::Instance->PlayGame(GameManager::Instance->episodes[0], GameManager::Instance->episodes[0].levels[0]);
  EXPECT_FALSE(Shown(TopBarWidget::Instance->topBarWidget));
  EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
}

}  // namespace
