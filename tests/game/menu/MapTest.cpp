// The campaign map: episode cells, level rows on the wave, starting a level, and the
// unlock by rewarded video.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GStateSerializer.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/MapCellComponent.h"
#include "game/ui/MapLevelComponent.h"
#include "game/ui/LockedShake.h"
#include "game/ui/MapWidget.h"
#include "game/sdk/AdMediationServerController.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/ui/TopBarWidget.h"
#include "packages/admob_ads/AdFill.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

// Drives the campaign map through the running menu scene and checks both what is on screen and
// what is kept. A test may first store a campaign under the prefs key "GState". OpenMap then
// starts the scene, so stored data has to be written before it. After that, Cells gives the live
// episode cells to tap and read. Two states are compared along the way: GameManager's episode list
// in memory and the stored text, which change together for a rewarded unlock but not for
// WatchVideoToUnlockEpisode.
class MapTest : public menu_test::MenuFixture {
 protected:
  // The map's cells in list order (the live ones, not the template).
  std::vector<MapCellComponent*> Cells() {
    // The list is gathered afresh on each call. Call it again after anything that rebuilds the
    // map, because pointers from an earlier call may belong to cells that were destroyed.
    std::vector<MapCellComponent*> out;
    for (fw::Transform* child : MapWidget::Instance->mapScrollContent->transform()->children())
      if (child->gameObject()->activeSelf()) out.push_back(child->gameObject()->GetComponent<MapCellComponent>());
    return out;
  }
  // Opens the map from the home screen, as the player does.
  void OpenMap() {
    // The flag has to be set before the scene starts, or the daily reward screen would lie over
    // the home screen and the tap below would fail.
    SkipDailyReward();
    StartMenu();
    Tap(HomeWidget::Instance->CompaignButton);
    // A fatal failure here ends only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(Shown(MapWidget::Instance->mapWidget));
  }
};

TEST_F(MapTest, BuiltInCampaignShowsOneCellPerEpisode) {
  OpenMap();
  std::vector<MapCellComponent*> cells = Cells();
  ASSERT_EQ(cells.size(), GameManager::Instance->episodes.size());
  ASSERT_EQ(cells.size(), 4u);
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->EpisodeNameText->text(), "Episode " + std::to_string(i + 1));
    // The title counts from one and the picture from zero: the first cell reads "Episode 1" and
    // uses "textures/Episodes/0".
    EXPECT_EQ(cells[i]->episodeImage->sprite, "textures/Episodes/" + std::to_string(i));
  }
  // The first episode is open: ten level buttons, the first one current and playable.
  MapCellComponent& first = *cells[0];
  // Fatal, because the entries 0 and 2 are read below.
  ASSERT_EQ(first.MapLevels.size(), 10u);
  EXPECT_TRUE(Shown(first.progressDisplay));
  EXPECT_FALSE(Shown(first.unlockInfoDisplay));
  EXPECT_FALSE(Shown(first.watchVideoButton));
  EXPECT_EQ(first.ProgressValueText->text(), "Completed\n0%");
  // A label is episode, dash, level, both counted from one, so index 2 of episode 0 reads "1-3".
  EXPECT_EQ(first.MapLevels[0]->LevelText->text(), "1-1");
  EXPECT_EQ(first.MapLevels[2]->LevelText->text(), "1-3");
  // The others are locked: the hint, the video button, no level buttons.
  MapCellComponent& second = *cells[1];
  EXPECT_TRUE(Shown(second.unlockInfoDisplay));
  EXPECT_FALSE(Shown(second.progressDisplay));
  EXPECT_TRUE(Shown(second.watchVideoButton));
  EXPECT_EQ(second.EpisodeUnlockInfoText->text(), "Complete Episode 1 Level 5");
  EXPECT_TRUE(second.MapLevels.empty());
  EXPECT_EQ(second.LevelsScrollContent->transform()->childCount(), 0);
}

TEST_F(MapTest, UnlockedEpisodeShowsItsProgressAndMarkers) {
  // Episode 0: ten levels, three completed, level 3 (position) unlocked and current.
  std::vector<Episode> campaign = Campaign(4, 10, 3);
  // Campaign does not set currentLevel. With three completed it unlocks levels 0 to 3 and
  // completes 0 to 2, so 3 is the one level that is open but not finished.
  campaign[0].currentLevel = 3;
  StoreCampaign(campaign);
  OpenMap();
  MapCellComponent& cell = *Cells()[0];
  // Three of ten levels completed is 0.3, shown as 30% in the label and as the same fraction in
  // the fill image.
  EXPECT_EQ(cell.ProgressValueText->text(), "Completed\n30%");
  EXPECT_FLOAT_EQ(cell.progressFillImage->fillAmount(), 0.3f);
  for (int n = 0; n < 10; ++n) {
    SCOPED_TRACE(n);
    MapLevelComponent& level = *cell.MapLevels[static_cast<size_t>(n)];
    EXPECT_EQ(level.LevelNo, n);
    // The three markers exclude one another: completed below 3, current at 3, locked above it. The
    // button works for the first two states, so a finished level can be played again.
    EXPECT_EQ(Shown(level.completedMarker), n < 3);
    EXPECT_EQ(Shown(level.currentMarker), n == 3);
    EXPECT_EQ(Shown(level.lockedMarker), n > 3);
    EXPECT_EQ(level.mapLevelButton->interactable, n <= 3);
  }
}

TEST_F(MapTest, LevelsRiseAndFallOnTheWave) {
  OpenMap();
  MapCellComponent& cell = *Cells()[0];
  // These are 50 · sin(n) with n in radians, rounded to two decimals: sin 1 = 0.8415 gives 42.07
  // and sin 3 = 0.1411 gives 7.06. The rounding is why the comparison allows 0.01.
  const float heights[] = {0.0f, 42.07f, 45.46f, 7.06f};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(MapLevelComponent::WaveHeight(n), heights[n], 0.01f);
    // Layout y grows downwards: a higher button has a smaller y.
    EXPECT_NEAR(cell.MapLevels[static_cast<size_t>(n)]->rect->anchoredPosition.y, -heights[n], 0.01f);
  }
  // The same order must hold in final screen coordinates, not just in the anchored positions:
  // level 1 sits about 42 units above level 0.
  EXPECT_LT(cell.MapLevels[1]->rect->GetScreenRect().y, cell.MapLevels[0]->rect->GetScreenRect().y);
}

TEST_F(MapTest, CellButtonTogglesTheLevelRow) {
  OpenMap();
  MapCellComponent& cell = *Cells()[0];
  // The test does not assume whether the row starts open. It compares with the state found here,
  // so one tap must change it and a second must bring it back.
  const bool startsShown = Shown(cell.levelsRow);
  Tap(cell.MapCell);
  EXPECT_NE(Shown(cell.levelsRow), startsShown);
  Tap(cell.MapCell);
  EXPECT_EQ(Shown(cell.levelsRow), startsShown);
}

TEST_F(MapTest, LockedLevelCannotBePressedAndACompletedOneCanBeReplayed) {
  std::vector<Episode> campaign = Campaign(4, 10, 3);
  campaign[0].currentLevel = 3;
  StoreCampaign(campaign);
  OpenMap();
  MapCellComponent& cell = *Cells()[0];
  // Tapped only when the row is closed: a tap on an open row would close it, and the level buttons
  // could then not be pressed.
  if (!Shown(cell.levelsRow)) Tap(cell.MapCell);

  // Level 5 is beyond the last unlocked level, 3. The press does land on the button, as Tap
  // checks, yet it must not start loading.
  Tap(cell.MapLevels[5]->mapLevelButton);
  EXPECT_FALSE(Shown("Canvas/LoadingPanel")) << "a locked level starts nothing";
  EXPECT_TRUE(Shown(MapWidget::Instance->mapWidget));

  Tap(cell.MapLevels[1]->mapLevelButton);  // completed, unlocked
  EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
  EXPECT_FALSE(Shown(MapWidget::Instance->mapWidget));
  EXPECT_FALSE(Shown(HomeWidget::Instance->homeWidget));
  EXPECT_FALSE(Shown(TopBarWidget::Instance->topBarWidget));
  EXPECT_EQ(GameManager::Instance->currentLevel.Id, 1);
  EXPECT_EQ(GameManager::Instance->currentEpisode.Id, 0);
  // The two waits bracket the scene change: after 1.9 seconds the menu, build index 1, is still
  // active, and by 2.1 seconds the level's own scene has replaced it.
  Seconds(1.9f);
  EXPECT_EQ(fw::SceneManager::GetActiveScene()->buildIndex(), 1);
  Seconds(0.2f);
  EXPECT_EQ(fw::SceneManager::GetActiveScene()->buildIndex(), GameManager::Instance->currentLevel.levelSceneIndex);
}

TEST_F(MapTest, CompletedRewardedVideoUnlocksTheEpisodeAndItsFirstLevelAndStoresIt) {
  OpenMap();
  // Opening the map must not store anything by itself; otherwise finding the key later would not
  // prove that the unlock wrote it.
  ASSERT_FALSE(fw::Prefs::HasKey("GState"));
  MapCellComponent& cell = *Cells()[1];

  // The result handler is called directly, without an ad. Both calls pass the same second
  // argument, so the result string alone makes the difference.
  cell.OnRewardedVideoResult("incentivized_result_closed", "Lumo_rewardedReceiveReward");
  EXPECT_FALSE(GameManager::Instance->episodes[1].isUnlocked);
  EXPECT_FALSE(fw::Prefs::HasKey("GState")) << "a video not watched to the end changes nothing";
  EXPECT_TRUE(cell.MapLevels.empty());

  cell.OnRewardedVideoResult(MapCellComponent::kRewardComplete, "Lumo_rewardedReceiveReward");
  const Episode& opened = GameManager::Instance->episodes[1];
  EXPECT_TRUE(opened.isUnlocked);
  EXPECT_TRUE(opened.levels[0].isUnlocked);
  for (size_t l = 1; l < opened.levels.size(); ++l) EXPECT_FALSE(opened.levels[l].isUnlocked) << l;
  EXPECT_FALSE(GameManager::Instance->episodes[2].isUnlocked);
  // The cell is rebuilt as an unlocked one.
  EXPECT_EQ(cell.MapLevels.size(), opened.levels.size());
  // The cell is rebuilt in place, so the reference taken before the unlock is still the one to
  // read. WatchVideoToUnlockEpisode differs: it replaces the cells.
  EXPECT_TRUE(Shown(cell.progressDisplay));
  EXPECT_FALSE(Shown(cell.watchVideoButton));
  EXPECT_FALSE(cell.MapLevels[1]->mapLevelButton->interactable);
  EXPECT_TRUE(cell.MapLevels[0]->mapLevelButton->interactable);
  // Stored: the next start shows it open.
  ASSERT_TRUE(fw::Prefs::HasKey("GState"));
  std::vector<Episode> stored;
  std::string error;
  // Reading the text back through the serializer checks that the stored form can be loaded, not
  // merely that the key exists.
  ASSERT_TRUE(GStateSerializer::Read(fw::Prefs::GetString("GState"), stored, error)) << error;
  EXPECT_TRUE(stored[1].isUnlocked);
  EXPECT_TRUE(stored[1].levels[0].isUnlocked);
}

TEST_F(MapTest, UnlockButtonWithoutAnAdsManagerDoesNothing) {
  OpenMap();
  MapCellComponent& cell = *Cells()[1];
  // MapTest creates no ads manager, so the tap reaches the button but no video can be shown.
  Tap(cell.watchVideoButton);
  EXPECT_FALSE(GameManager::Instance->episodes[1].isUnlocked);
  EXPECT_FALSE(fw::Prefs::HasKey("GState"));
}

// A services object with an ads manager configured to serve RewardedLocation1 from the
// ADMOB stand-in, its first ad loaded.
class MapAdsTest : public MapTest {
 protected:
  // The fill setting is static and outlives the fixture, so the destructor resets it; without
  // that, later tests in the same process would inherit it.
  MapAdsTest() { fw::AdFill::Configure("always"); }
  ~MapAdsTest() override { fw::AdFill::Reset(); }
  void MakeAdsManager() {
    fw::GameObject* root = fw::GameObject::Create("LumoAllPlugins");
    root->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = DomainName::NONE;  // no download
    LumoAdsManager* manager = root->AddComponent<LumoAdsManager>();
    Frames(1);
    // Just one rewarded location is given a network in use. Banner and native ads are disabled and
    // the interstitial section holds an empty entry, so the video comes from RewardedLocation1.
    AdMediationServerController::Instance().populateLumoAdsParamsFromFile(
        R"({"LumoLogs": true, "AllEnabled": true, "TestMode": false,
            "AdIDs": {"AdmobAppID": "app-1", "AdmobBannerID": "banner-1", "AdmobInterstitialID": "inter-1",
                      "AdmobRewardedID": "rewarded-1", "AdmobNativeRectID": "native-1", "UnityAppID": "1234567"},
            "AdType": {"BanerAd": {"Enabled": false, "Position": "BottomCentre", "Size": "Banner", "Network": ["Admob"]},
                       "Interstitial": {"placeholder": {}},
                       "Rewarded": {"placeholder": {"RewardedLocation1": {"Network": ["Admob"]}}},
                       "NativeRect": {"Enabled": false, "Position": "TopRight", "Size": "MediumRectangle",
                                      "Network": ["Admob"]}}})",
        *manager);
    // Gives the first ad time to load; a tap before that could find no video to show.
    Seconds(1.2f);
  }
};

TEST_F(MapAdsTest, UnlockButtonUnlocksOnlyForAVideoWatchedToTheEnd) {
  // The skipped video runs first and must leave no trace, so the watched one starts from the same
  // locked episode.
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    OpenMap();
    MakeAdsManager();
    MapCellComponent& cell = *Cells()[1];
    Tap(cell.watchVideoButton);
    ASSERT_TRUE(TryFind("PennantRewarded")) << "the ads manager shows a rewarded video";
    if (watch) {
      // The page's Close element is tapped just after the full running time. The other branch
      // leaves after one second through Skip, which must earn nothing.
      Seconds(fw::MarqueeAds::kVideoSeconds + 0.1f);
      Tap("PennantRewarded/Page/Close");
    } else {
      Seconds(1.0f);
      Tap("PennantRewarded/Page/Skip");
    }
    Frames(1);
    EXPECT_EQ(GameManager::Instance->episodes[1].isUnlocked, watch);
    EXPECT_EQ(fw::Prefs::HasKey("GState"), watch);
    EXPECT_EQ(Shown(cell.progressDisplay), watch);
    // Clears up for the next pass. The old manager must be gone before MakeAdsManager adds
    // another, and the flag in GameManager is reset by hand because deleting the prefs does not
    // change the list in memory.
    fw::Object::DestroyImmediate(LumoAdsManager::Instance()->gameObject());
    fw::Prefs::DeleteAll();
    GameManager::Instance->episodes[1].isUnlocked = false;
  }
}

TEST_F(MapTest, WatchVideoToUnlockEpisodeRebuildsTheMapWithoutStoring) {
  OpenMap();
  // The argument is the position in the episode list. This path sets the episode's own flag, but
  // unlike the cell's reward handler it neither opens the first level nor writes "GState".
  MapWidget::Instance->WatchVideoToUnlockEpisode(2);
  Frames(1);  // the old cells go at the end of the frame
  std::vector<MapCellComponent*> cells = Cells();
  // Still four: the rebuild replaces the cells and does not add to them.
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_TRUE(cells[2]->episode.isUnlocked);
  EXPECT_TRUE(Shown(cells[2]->progressDisplay));
  EXPECT_FALSE(GameManager::Instance->episodes[2].levels[0].isUnlocked) << "its levels are not touched";
  EXPECT_FALSE(fw::Prefs::HasKey("GState"));
  // With four episodes the valid positions are 0 to 3; the call has to return without reaching
  // outside the list.
  MapWidget::Instance->WatchVideoToUnlockEpisode(9);  // out of range: ignored
}

TEST_F(MapTest, ProgressLabelIsTheGeneralNumberForm) {
  struct Case {
    float fraction;
    const char* label;
  };
  // The percentage has at most seven significant digits and no trailing zeros. One third as a
  // float times 100 is about 33.333336, printed as 33.33334, while 0.5 gives plain 50.
  for (const Case& c : {Case{0.0f, "Completed\n0%"}, Case{0.3f, "Completed\n30%"}, Case{0.5f, "Completed\n50%"},
                        Case{1.0f / 3.0f, "Completed\n33.33334%"}, Case{1.0f, "Completed\n100%"}})
    EXPECT_EQ(MapCellComponent::ProgressLabel(c.fraction), c.label) << c.fraction;
}

}  // namespace

namespace {

TEST_F(MapTest, ATapOnALockedLevelOrEpisodeShakesItAndItComesBackToItsPlace) {
  StoreCampaign(Campaign(4, 10, 3));
  OpenMap();
  MapCellComponent& open = *Cells()[0];
  if (!Shown(open.levelsRow)) Tap(open.MapCell);
  MapCellComponent& locked = *Cells()[1];
  // Each case pairs a tap with the object that should move, which need not be the one tapped: a
  // locked level shakes itself, a locked episode shakes its hint. The lambdas hold references to
  // the cells, so the map must not be rebuilt during the loop.
  const struct {
    const char* what;
    std::function<void()> tap;
    fw::GameObject* shaken;
  } cases[] = {
      {"a locked level", [&] { Tap(open.MapLevels[5]->mapLevelButton); }, open.MapLevels[5]->gameObject()},
      {"a locked episode: its hint", [&] { Tap(locked.MapCell); }, locked.unlockInfoDisplay.Get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* rect = c.shaken->GetComponent<fw::ui::RectTransform>();
    auto* shake = c.shaken->GetComponent<LockedShake>();
    ASSERT_TRUE(rect && shake);
    // Read before the tap, because the shake starts at once and this is the position it must
    // return to.
    const glm::vec2 base = rect->anchoredPosition;
    c.tap();
    EXPECT_TRUE(shake->IsShaking());
    float furthest = 0.0f;
    for (int i = 0; i < 15; ++i) {  // a quarter of a second
      Frames(1);
      // The largest offset is kept because a shake swings through its centre, so a single frame
      // could happen to show almost no movement.
      furthest = std::max(furthest, std::abs(rect->anchoredPosition.x - base.x));
      EXPECT_EQ(rect->anchoredPosition.y, base.y) << "sideways only";
    }
    EXPECT_GT(furthest, 3.0f) << "it visibly moves";
    Seconds(0.2f);
    EXPECT_FALSE(shake->IsShaking());
    // Compared exactly: a small remainder left by each shake would add up over repeated taps.
    EXPECT_EQ(rect->anchoredPosition, base) << "back exactly where it was";
  }
  EXPECT_FALSE(Shown("Canvas/LoadingPanel")) << "nothing started";
  EXPECT_FALSE(GameManager::Instance->episodes[1].isUnlocked);
}

}  // namespace
