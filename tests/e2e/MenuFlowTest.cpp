// A first start from a fresh data folder, played through the real scenes as a player
// would: splash, the home screen with the daily reward open, claiming day 1, the
// campaign map, level 1-1, and the mission scene two seconds later.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiService.h"
#include "game/core/GameManager.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/MapCellComponent.h"
#include "game/ui/MapWidget.h"
#include "game/ui/TopBarWidget.h"
#include "packages/daily_rewards/RewardCalendar.h"
#include "packages/daily_rewards/RewardCalendarScreen.h"
#include "tests/support/GameFixture.h"

namespace {

class MenuFlowTest : public fw::test::GameFixture {
 protected:
  static int ActiveScene() { return fw::SceneManager::GetActiveScene()->buildIndex(); }
  static bool Shown(const fw::GameObject* object) { return object && object->activeInHierarchy(); }
  void Tap(fw::GameObject* element) {
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(fw::ui::UiService::Click(element)) << element->Path() << " cannot be tapped";
  }
};

TEST_F(MenuFlowTest, FirstStartThroughTheDailyRewardAndTheMapIntoTheFirstMission) {
  LoadScene(0);
  Seconds(8.1f);  // 7 s splash picture, 1 s loading panel
  ASSERT_EQ(ActiveScene(), 1);
  Frames(2);

  // Home with the calendar open over it.
  ASSERT_TRUE(HomeWidget::Instance);
  HomeWidget& home = *HomeWidget::Instance;
  EXPECT_TRUE(Shown(home.homeWidget.Get()));
  EXPECT_EQ(home.percentageText->text(), "0%");
  ASSERT_TRUE(DailyRewardWidget::Instance);
  EXPECT_TRUE(Shown(DailyRewardWidget::Instance->dailyRewardWidget.Get()));
  EXPECT_TRUE(Shown(home.rewardAvailableNotification.Get())) << "the badge says a reward is waiting";

  // Claim day 1.
  auto* screen = FindType<fw::RewardCalendarScreen>(false);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(fw::RewardCalendar::Instance);
  const fw::CalendarReward* day1 = fw::RewardCalendar::Instance->GetReward(1);
  ASSERT_NE(day1, nullptr);
  ASSERT_NE(day1->reward, 1) << "day 1 gives coins";
  const int day1Coins = day1->reward;  // the calendar goes with the menu scene
  Tap(screen->claimButton->gameObject());
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), day1->reward);
  EXPECT_EQ(TopBarWidget::Instance->coinsText->text(), std::to_string(day1->reward));
  EXPECT_FALSE(Shown(home.rewardAvailableNotification.Get()));
  EXPECT_FALSE(screen->claimButton->IsInteractable()) << "one claim a day";

  // Back to the home screen, then the campaign map.
  Tap(DailyRewardWidget::Instance->backButton->gameObject());
  EXPECT_FALSE(Shown(DailyRewardWidget::Instance->dailyRewardWidget.Get()));
  Tap(home.CompaignButton->gameObject());
  ASSERT_TRUE(MapWidget::Instance);
  EXPECT_TRUE(Shown(MapWidget::Instance->mapWidget.Get()));
  EXPECT_FALSE(Shown(home.homeWidget.Get()));

  // Level 1-1.
  fw::GameObject* content = MapWidget::Instance->mapScrollContent.Get();
  ASSERT_GT(content->transform()->childCount(), 0);
  auto* episode1 = content->transform()->GetChild(0)->gameObject()->GetComponent<MapCellComponent>();
  ASSERT_NE(episode1, nullptr);
  if (!Shown(episode1->levelsRow.Get())) Tap(episode1->MapCell->gameObject());
  ASSERT_FALSE(episode1->MapLevels.empty());
  MapLevelComponent& level = *episode1->MapLevels[0];
  EXPECT_EQ(level.LevelText->text(), "1-1");
  Tap(level.mapLevelButton->gameObject());
  EXPECT_TRUE(Shown(fw::GameObject::Find("Canvas/LoadingPanel")));
  EXPECT_FALSE(Shown(TopBarWidget::Instance->topBarWidget.Get()));

  // The mission scene 2 seconds later.
  Seconds(1.9f);
  EXPECT_EQ(ActiveScene(), 1);
  Seconds(0.2f);
  EXPECT_EQ(ActiveScene(), GameManager::Instance->episodes[0].levels[0].levelSceneIndex);
  EXPECT_EQ(GameManager::Instance->currentLevel.Id, 0);
  EXPECT_EQ(GameManager::Instance->currentEpisode.Id, 0);
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), day1Coins) << "the claimed coins are kept";
}

}  // namespace
