// The result screen: what it shows and pays for a success, a time-out and a death,
// the bonus from coins, the four buttons and where they lead, the top bar's balance,
// and a mission that is settled once.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/LoadingWidget.h"
#include "game/core/SettingsKeys.h"
#include "game/mission/CustomCharacterController.h"
#include "game/mission/PlayerWonHandler.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TopBarWidget.h"
#include "tests/game/mission/MissionFixture.h"

namespace fw::test {
namespace {

// Most tests here skip the tracker and raise its OnPlayerWon event through Report, then read the
// screen's labels and the saved totals. Those about a time-out or a death use a real tracker, so
// the report comes from play.
class PlayerWonHandlerTest : public MissionFixture {
 protected:
  // Raises the event the tracker raises at the end of a mission, so the screen can be tested with
  // exact counts and without waiting.
  static void Report(int kills, int headshots, float left, bool won) {
    TargetHandler::OnPlayerWon.Invoke(kills, headshots, left, won);
  }
  static int ActiveScene() { return SceneManager::GetActiveScene()->buildIndex(); }
  static void Press(const ui::Button* b) { const_cast<ui::Button*>(b)->onClick.Invoke(); }
};

TEST_F(PlayerWonHandlerTest, SuccessShowsThePanelFreezesTheGameAndPays) {
  struct Case {
    int kills, headshots, coins;
    float left;
    const char *kills_, *headshots_, *bonus_, *time_, *timeReward, *total, *timeLabel;
    int bonus;
  };
  // Kills, headshots and bonus points pay 200 apiece, and whole seconds left pay 1. The second row
  // gives 10 * 200 + 4 * 200 + 2 * 200 + 75 = 3275, where 5 coins make 2 bonus points and 75.9
  // seconds count as 75.
  const Case cases[] = {
      {3, 0, 0, 42.5f, "600", "0", "0", "42", "42", "642", "00:42", 0},
      {10, 4, 5, 75.9f, "2000", "800", "400", "75", "75", "3275", "01:15", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // Clears away the previous case's objects, so names such as "Results" refer to the current
    // screen.
    for (const char* n : {"Results", "Result", "Hub"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    // Starting values other than zero tell adding from overwriting: a reward of 642 must leave
    // 742.
    SettingsKeys::Coins.Set(100);
    SettingsKeys::TotalKills.Set(7);
    SettingsKeys::HeadshotKills.Set(1);
    // The previous case ended with the game frozen, so the scale has to be put back before a new
    // mission is set up.
    Time::set_timeScale(1.0f);
    Hub(c.coins);
    PlayerWonHandler* h = ResultScreen();
    EXPECT_FALSE(h->PlayerWonWidgit->activeSelf()) << "hidden while the mission runs";
    EXPECT_FALSE(h->DoubleRewardButton->gameObject()->activeSelf());
    Report(c.kills, c.headshots, c.left, true);
    EXPECT_TRUE(h->PlayerWonWidgit->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Result("Title"), "MISSION COMPLETED");
    EXPECT_EQ(Result("NextLabel"), "Next");
    EXPECT_EQ(Result("BackLabel"), "Back");
    EXPECT_EQ(Result("Kills Count"), std::to_string(c.kills));
    EXPECT_EQ(Result("Kills Reward"), c.kills_);
    EXPECT_EQ(Result("Headshots Count"), std::to_string(c.headshots));
    EXPECT_EQ(Result("Headshots Reward"), c.headshots_);
    EXPECT_EQ(Result("Bonus Count"), std::to_string(c.bonus));
    EXPECT_EQ(Result("Bonus Reward"), c.bonus_);
    EXPECT_EQ(Result("Time Count"), c.timeLabel);
    EXPECT_EQ(Result("Time Reward"), c.timeReward);
    EXPECT_EQ(Result("Total"), c.total);
    // The payment is compared with the total shown, so the screen and the saved balance cannot
    // drift apart.
    EXPECT_EQ(SettingsKeys::Coins.Get(), 100 + std::stoi(c.total));
    EXPECT_EQ(SettingsKeys::TotalKills.Get(), 7 + c.kills);
    EXPECT_EQ(SettingsKeys::HeadshotKills.Get(), 1 + c.headshots);
  }
}

TEST_F(PlayerWonHandlerTest, BonusIsOnePointPerTwoCoins) {
  // Integer division drops an odd coin: 0, 1, 2, 3 and 4 coins give 0, 0, 1, 1 and 2 points.
  for (int coins : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(coins);
    for (const char* n : {"Results", "Result", "Hub"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    Hub(coins);
    ResultScreen();
    Report(1, 0, 0.0f, true);
    EXPECT_EQ(Result("Bonus Count"), std::to_string(coins / 2));
  }
}

TEST_F(PlayerWonHandlerTest, TimeOutShowsTheFailureScreenAndPaysOnce) {
  Campaign(10, 120);
  Hub(3);
  PlayerWonHandler* h = ResultScreen();
  Tracker();
  Seconds(30);
  for (int i = 0; i < 4; ++i) Kill(false, i == 0);
  // 130 seconds in total against a limit of 120, so the failure screen has been up for a while
  // when the sums are checked. A repeated payment would show in them.
  Seconds(100);
  EXPECT_TRUE(h->PlayerWonWidgit->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Result("Title"), "MISSION FAILED");
  EXPECT_EQ(Result("NextLabel"), "Retry");
  EXPECT_EQ(Result("BackLabel"), "Menu");
  EXPECT_EQ(Result("Time Count"), "00:00");
  EXPECT_EQ(Result("Time Reward"), "0");
  EXPECT_EQ(Result("Kills Count"), "4");
  EXPECT_EQ(Result("Headshots Count"), "1");
  // Four kills, one headshot and one bonus point from the hub's three coins: 800 + 200 + 200 =
  // 1200. Nothing is added for time.
  const int paid = 4 * 200 + 200 + 200;
  EXPECT_EQ(Result("Total"), std::to_string(paid));
  EXPECT_EQ(SettingsKeys::Coins.Get(), paid);
  EXPECT_EQ(SettingsKeys::TotalKills.Get(), 4);
  EXPECT_EQ(SettingsKeys::HeadshotKills.Get(), 1);
  // A single listener per button shows that the screen was wired up once. With two, one press
  // would act twice.
  EXPECT_EQ(h->NextButton->onClick.GetListenerCount(), 1);
  EXPECT_EQ(h->BackButton->onClick.GetListenerCount(), 1);
}

TEST_F(PlayerWonHandlerTest, DeathShowsTheFailureWithTheCountsAtThatMoment) {
  Campaign(10, 120);
  PlayerWonHandler* h = ResultScreen();
  TargetHandler* t = Tracker();
  Seconds(5);
  Kill(false, true);
  Kill(false, true);
  // A friendly kill, which must not raise the count shown. The other three kills do, two of them
  // headshots.
  Kill(true, false);
  Kill();
  PlayerDies();
  EXPECT_TRUE(h->PlayerWonWidgit->activeSelf());
  EXPECT_EQ(Result("Title"), "MISSION FAILED");
  EXPECT_EQ(Result("Kills Count"), std::to_string(t->targetAchived));
  EXPECT_EQ(Result("Kills Count"), "3");
  EXPECT_EQ(Result("Headshots Count"), "2");
  EXPECT_EQ(Result("Time Count"), "00:00");
  // Three kills and two headshots at 200 each. The time left at death, well over a minute, pays
  // nothing.
  EXPECT_EQ(SettingsKeys::Coins.Get(), 5 * 200);
}

// Settled once ---------------------------------------------------------------------------

TEST_F(PlayerWonHandlerTest, ASecondReportOrADeathAfterTheScreenIsUpIsIgnored) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*second)();
  };
  const Case cases[] = {
      {"a second success", [] { Report(5, 0, 10.0f, true); }},
      {"a failure report", [] { Report(5, 0, 0.0f, false); }},
      {"a death", [] { PlayerDies(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* n : {"Results", "Result"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    SettingsKeys::Coins.Set(0);
    SettingsKeys::TotalKills.Set(0);
    PlayerWonHandler* h = ResultScreen();
    Report(2, 1, 30.0f, true);
    c.second();
    EXPECT_EQ(Result("Title"), "MISSION COMPLETED");
    // The first report alone pays: 30 for the time, plus 200 for each of two kills and one
    // headshot, 630 in all.
    EXPECT_EQ(SettingsKeys::Coins.Get(), 30 + 3 * 200);
    EXPECT_EQ(SettingsKeys::TotalKills.Get(), 2);
    EXPECT_EQ(h->NextButton->onClick.GetListenerCount(), 1);
    EXPECT_EQ(h->BackButton->onClick.GetListenerCount(), 1);
  }
}

TEST_F(PlayerWonHandlerTest, DeathWithinTheTwoSecondsShowsNoFailureAndTheSuccessArrives) {
  Campaign(2, 120);
  PlayerWonHandler* h = ResultScreen();
  Tracker();
  Seconds(10);
  Kill();
  Kill();
  Seconds(1);
  // The target was met at 10 seconds and the death comes at 11, inside the two-second wait. The
  // success is due at 12, and the checks fall just after the death and at about 12.1.
  PlayerDies();
  EXPECT_FALSE(h->PlayerWonWidgit->activeSelf()) << "no failure screen";
  Seconds(1.1f);
  EXPECT_TRUE(h->PlayerWonWidgit->activeSelf());
  EXPECT_EQ(Result("Title"), "MISSION COMPLETED");
  EXPECT_EQ(Result("Kills Count"), "2");
  EXPECT_EQ(SettingsKeys::TotalKills.Get(), 2);
}

// Buttons --------------------------------------------------------------------------------

TEST_F(PlayerWonHandlerTest, ButtonsLeadOnBehindTheLoadingPanel) {
  struct Case {
    const char* name;
    bool won;
    bool next;  // the Next button (else Back)
    int scene;  // 1 the menu, 3 the level played, 4 the level after it
    const char* type;
  };
  // The scene numbers differ between Next, Retry and the menu, so a button that leads to the wrong
  // place cannot pass. The type is set only by Menu, the Back button of a failure.
  const Case cases[] = {
      {"Next", true, true, 4, ""},
      {"Back", true, false, 1, ""},
      {"Retry", false, true, 3, ""},
      {"Menu", false, false, 1, "ShopWidget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager* gm = Campaign(5, 120);
    // The current level is held apart from the episode's list, so both have to be given the scene.
    gm->episodes[0].levels[0].levelSceneIndex = gm->currentLevel.levelSceneIndex = 3;
    gm->episodes[0].levels[1].levelSceneIndex = 4;  // the win makes it current
    GameObject* loading = GameObject::Create("Loading");
    GameObject* panel = GameObject::Create("Loading Panel");
    panel->SetActive(false);
    // The widget is added while its object is inactive and activated after loadingPanel is set, so
    // it does not wake up without its panel.
    loading->SetActive(false);
    loading->AddComponent<LoadingWidget>()->loadingPanel = panel;
    loading->SetActive(true);
    PlayerWonHandler* h = ResultScreen();
    Report(5, 0, 10.0f, c.won);
    Press(c.next ? h->NextButton.Get() : h->BackButton.Get());
    // The result screen froze the game, and the press must set it running again before the next
    // scene loads.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(LoadingWidget::Instance);
    EXPECT_TRUE(LoadingWidget::Instance->loadingPanel->activeSelf()) << "the loading panel at once";
    EXPECT_EQ(gm->type, c.type);
    Seconds(1.9f);
    EXPECT_NE(ActiveScene(), c.scene) << "not before 2 s";
    Seconds(0.2f);
    EXPECT_EQ(ActiveScene(), c.scene);
    if (c.scene == 1) {
      Frames(2);
      ASSERT_TRUE(ShopWidget::Instance);
      EXPECT_EQ(ShopWidget::Instance->shopWidget->activeInHierarchy(), std::string(c.type) == "ShopWidget")
          << "the menu opens on the weapon shop only after Menu";
    }
    // The manager is still there after the scene load, so it is removed by hand before the next
    // case creates its own.
    Object::DestroyImmediate(gm->gameObject());
  }
}

TEST_F(PlayerWonHandlerTest, ALevelSceneThatDoesNotExistIsLoggedAndTheMenuLoads) {
  GameManager* gm = Campaign(5, 120);
  // Changing currentLevel alone is enough, since Retry takes its scene from there and not from the
  // episode's list.
  gm->currentLevel.levelSceneIndex = 99;
  PlayerWonHandler* h = ResultScreen();
  Report(0, 0, 0.0f, false);
  Press(h->NextButton.Get());
  Seconds(2.1f);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no scene has build index 99"));
  EXPECT_EQ(ActiveScene(), 1);
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(PlayerWonHandlerTest, ALevelStartedFromTheMapWithNoSuchSceneReturnsToTheMenu) {
  GameManager* gm = Campaign(5, 120);
  // Episode and level are copies, so the bad index reaches the manager only through the PlayGame
  // arguments.
  Episode episode = gm->episodes[0];
  Level level = episode.levels[0];
  level.levelSceneIndex = 77;
  gm->PlayGame(episode, level);
  Seconds(2.1f);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "scene index 77 names no scene"));
  EXPECT_EQ(ActiveScene(), 1);
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(PlayerWonHandlerTest, TheTopBarShowsTheNewBalance) {
  SettingsKeys::Coins.Set(250);
  ui::Text* coins = Label("Coins");
  GameObject* bar = GameObject::Create("Bar");
  Build("TopBar", [&](GameObject* g) {
    auto* top = g->AddComponent<TopBarWidget>();
    top->topBarWidget = bar;
    top->coinsText = coins;
  });
  // Hidden beforehand, so the check below shows that the result screen brings the bar up.
  bar->SetActive(false);
  ResultScreen();
  Report(1, 1, 12.7f, true);
  EXPECT_TRUE(bar->activeSelf());
  // One kill, one headshot and 12 whole seconds out of 12.7: 200 + 200 + 12 = 412.
  EXPECT_EQ(coins->text(), std::to_string(250 + 412));
}

TEST_F(PlayerWonHandlerTest, ShowAdWithoutAReadyVideoSaysSo) {
  PlayerWonHandler* h = ResultScreen();
  h->ShowAd();
  EXPECT_TRUE(log().Contains("Show Video Ad"));
  EXPECT_TRUE(log().Contains("Video Not Ready"));
}

}  // namespace
}  // namespace fw::test
