// GameManager through the real menu scene: the built-in campaign, restoring and
// saving "GState", recording results, advancing, starting levels, duplicates.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Archive.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GStateSerializer.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/mission/TargetHandler.h"
#include "tests/support/GameFixture.h"

namespace {

// The campaign as the menu scene file holds it.
std::vector<Episode> BuiltInCampaign() {
  // Parsed straight from the file, without a GameManager, so the expected list does not depend on
  // the code under test.
  std::ifstream in(std::string(FW_SOURCE_DIR) + "/assets/scenes/Menu.json");
  fw::Json doc = fw::Json::parse(in);
  for (fw::Json& object : doc["objects"]) {
    if (object["name"] != "GameManager") continue;
    // Takes the object's first component, so GameManager has to stay first on that object in the
    // scene file.
    fw::Json& fields = object["components"][0]["fields"];
    std::vector<Episode> episodes;
    fw::Archive a(fw::Archive::Mode::Load, fields, nullptr, "Menu.json", "");
    a("episodes", episodes);
    return episodes;
  }
  // Records a failure without ending the test, which is why an empty list still has to be
  // returned.
  ADD_FAILURE() << "Menu.json has no GameManager";
  return {};
}

// The tests load the menu scene, change the manager's lists directly, report results through the
// event the manager listens to, and read the saved text back with the game's own serializer.
// Stored progress is read while the menu loads, so a test that needs some has to write it before
// calling Menu.
class GameManagerTest : public fw::test::GameFixture {
 protected:
  // The manager outlives scene loads, and a second one gives way to it. A test that wants a fresh
  // manager therefore destroys the old one before calling this again.
  GameManager& Menu() {
    LoadScene(1);
    GameManager* gm = GameManager::Instance.Get();
    // A null instance ends the test here with a clear message, before the reference is formed.
    if (!gm) throw std::runtime_error("no GameManager in the menu scene");
    return *gm;
  }
  // Both current fields are copies of list entries. Changes made to the list afterwards do not
  // reach them, so tests edit the list first and call this last.
  static void SetCurrent(GameManager& gm, int episode, int level) {
    gm.currentEpisode = gm.episodes[static_cast<size_t>(episode)];
    gm.currentLevel = gm.episodes[static_cast<size_t>(episode)].levels[static_cast<size_t>(level)];
  }
  // Only the result varies; the other three arguments are fixed, and no test here depends on them.
  static void MissionEnds(bool won) { TargetHandler::OnPlayerWon.Invoke(12, 3, 41.5f, won); }
  static std::vector<Episode> Stored() {
    std::vector<Episode> out;
    std::string error;
    // A failed read marks the test as failed but does not stop it, and the serializer's reason
    // goes into the message.
    EXPECT_TRUE(GStateSerializer::Read(fw::Prefs::GetString("GState"), out, error)) << error;
    return out;
  }
  // The menu is scene 1, and the levels of episode e play in scene 2 + e.
  static int ActiveScene() { return fw::SceneManager::GetActiveScene()->buildIndex(); }
};

// Campaign data -------------------------------------------------------------------------

TEST_F(GameManagerTest, FirstRunPlaysTheBuiltInCampaignAsDesigned) {
  GameManager& gm = Menu();
  // Loading the menu writes nothing: progress gets a key only with the first save.
  EXPECT_FALSE(fw::Prefs::HasKey("GState"));
  EXPECT_EQ(gm.episodes, BuiltInCampaign());
  ASSERT_EQ(gm.episodes.size(), 4u);
  // Both values are kept across episodes, so the first level of an episode is also measured
  // against the last level of the one before.
  int previousTarget = 0;
  int64_t previousTime = 0;
  for (size_t e = 0; e < gm.episodes.size(); ++e) {
    const Episode& ep = gm.episodes[e];
    SCOPED_TRACE(e);
    EXPECT_EQ(ep.Id, static_cast<int>(e));
    EXPECT_EQ(ep.isUnlocked, e == 0);
    EXPECT_EQ(ep.currentLevel, 0);
    if (e > 0) {
      // The text counts from one while the list counts from zero: for episode 1 it reads "Complete
      // Episode 1 Level 5", which is the level at position 4 of episode 0.
      EXPECT_EQ(ep.UnLockInfoString(), "Complete Episode " + std::to_string(e) + " Level 5");
    }
    ASSERT_EQ(ep.levels.size(), 10u);
    for (size_t l = 0; l < ep.levels.size(); ++l) {
      const Level& level = ep.levels[l];
      EXPECT_EQ(level.Id, static_cast<int>(l));
      EXPECT_EQ(level.levelSceneIndex, 2 + static_cast<int>(e));
      EXPECT_EQ(level.isUnlocked, e == 0 && l == 0);
      EXPECT_FALSE(level.isCompleted);
      // Targets may repeat but times must grow. Whole targets from 5 to 30 give 26 values for 40
      // levels, so some have to be equal.
      EXPECT_GE(level.levelTarget, previousTarget);
      EXPECT_GT(level.time, previousTime);
      previousTarget = level.levelTarget;
      previousTime = level.time;
    }
  }
  EXPECT_EQ(gm.episodes.front().levels.front().levelTarget, 5);
  EXPECT_EQ(gm.episodes.back().levels.back().levelTarget, 30);
  EXPECT_EQ(gm.episodes.front().levels.front().time, 120);
  EXPECT_EQ(gm.episodes.back().levels.back().time, 300);
  EXPECT_EQ(gm.currentEpisode.Id, 0);
  EXPECT_EQ(gm.currentLevel.Id, 0);
  EXPECT_TRUE(gm.type.empty());
}

TEST_F(GameManagerTest, FirstWinStoresTheWholeList) {
  GameManager& gm = Menu();
  // With nothing stored, the current level is the first of episode 0, so the win is recorded
  // there.
  MissionEnds(true);
  std::vector<Episode> stored = Stored();
  EXPECT_EQ(stored, gm.episodes);
  ASSERT_EQ(stored.size(), 4u);
  for (const Episode& e : stored) EXPECT_EQ(e.levels.size(), 10u);
  EXPECT_TRUE(stored[0].levels[0].isCompleted);
}

// Restoring -------------------------------------------------------------------------------

TEST_F(GameManagerTest, StoredProgressKeepsItsFlagsButPlaysWithBuiltInValues) {
  std::vector<Episode> stored = BuiltInCampaign();
  for (Episode& e : stored) {
    // None of these values occurs in the built-in campaign, whose targets end at 30, times start
    // at 120 and scenes run from 2 to 5. One that slipped through from the stored text would show
    // up.
    e.unlockEpisode = 77;
    e.unlockLevel = 88;
    for (Level& l : e.levels) {
      l.levelTarget = 999;
      l.time = 1;
      l.levelSceneIndex = 9;
    }
  }
  // These flags differ from a first run, so finding them later proves that they came from the
  // stored text.
  stored[0].currentLevel = 2;
  stored[0].levels[0].isCompleted = stored[0].levels[1].isCompleted = true;
  stored[0].levels[1].isUnlocked = stored[0].levels[2].isUnlocked = true;
  stored[1].isUnlocked = true;
  fw::Prefs::SetString("GState", GStateSerializer::Write(stored));

  GameManager& gm = Menu();
  // Read from the file again, because the first copy was altered above.
  const std::vector<Episode> builtIn = BuiltInCampaign();
  ASSERT_EQ(gm.episodes.size(), builtIn.size());
  for (size_t e = 0; e < builtIn.size(); ++e) {
    EXPECT_EQ(gm.episodes[e].unlockEpisode, builtIn[e].unlockEpisode);
    EXPECT_EQ(gm.episodes[e].unlockLevel, builtIn[e].unlockLevel);
    EXPECT_EQ(gm.episodes[e].isUnlocked, stored[e].isUnlocked);
    EXPECT_EQ(gm.episodes[e].currentLevel, stored[e].currentLevel);
    for (size_t l = 0; l < builtIn[e].levels.size(); ++l) {
      const Level& got = gm.episodes[e].levels[l];
      EXPECT_EQ(got.levelTarget, builtIn[e].levels[l].levelTarget);
      EXPECT_EQ(got.time, builtIn[e].levels[l].time);
      EXPECT_EQ(got.levelSceneIndex, builtIn[e].levels[l].levelSceneIndex);
      EXPECT_EQ(got.isCompleted, stored[e].levels[l].isCompleted);
      EXPECT_EQ(got.isUnlocked, stored[e].levels[l].isUnlocked);
    }
  }
  // The current copies come from the restored list.
  EXPECT_EQ(gm.currentEpisode, gm.episodes[0]);
  // The stored currentLevel of 2 stays in the episode's record but does not move the manager,
  // which starts at the first level.
  EXPECT_EQ(gm.currentLevel, gm.episodes[0].levels[0]);
}

TEST_F(GameManagerTest, ThreeStoredEpisodesLeaveOutTheFourth) {
  std::vector<Episode> stored = BuiltInCampaign();
  stored.pop_back();
  // Episode 2 is locked in the built-in list, so this flag shows that the stored entry was used.
  stored[2].isUnlocked = true;
  fw::Prefs::SetString("GState", GStateSerializer::Write(stored));
  GameManager& gm = Menu();
  ASSERT_EQ(gm.episodes.size(), 3u);
  EXPECT_TRUE(gm.episodes[2].isUnlocked);

  // The last stored episode is now the campaign's last: winning its last level
  // unlocks nothing beyond it and keeps it current.
  SetCurrent(gm, 2, 9);
  MissionEnds(true);
  EXPECT_EQ(gm.episodes.size(), 3u);
  EXPECT_EQ(gm.currentEpisode.Id, 2);
  EXPECT_EQ(gm.currentLevel.Id, 9);
  EXPECT_TRUE(gm.episodes[2].levels[9].isCompleted);
  // The save after the win does not bring the fourth episode back.
  EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(GameManagerTest, UnreadableStoredProgressKeepsTheBuiltInListAndTheStoredText) {
  // Each text fails in its own way: no JSON, an object in place of the list, a string for a flag,
  // a fraction for a whole number, and a valid list with no episodes in it.
  const char* const texts[] = {
      "not json at all",
      R"({"Id": 0})",
      R"([{"Id": 0, "isUnlocked": "yes"}])",
      R"([{"Id": 0, "levels": [{"Id": 0, "time": 1.5}]}])",
      "[]",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    fw::Prefs::SetString("GState", text);
    log().Clear();
    GameManager& gm = Menu();
    EXPECT_EQ(gm.episodes, BuiltInCampaign());
    EXPECT_TRUE(log().Contains(fw::LogLevel::Error, "\"GState\" not used")) << "the log says why";
    // A second of frames gives a save made while the menu merely runs the chance to show itself.
    Seconds(1.0f);
    EXPECT_EQ(fw::Prefs::GetString("GState"), text) << "not overwritten before the next save";
    // The manager would survive the next load and keep its list, and the next text would never be
    // read.
    fw::Object::DestroyImmediate(gm.gameObject());
  }
}

TEST_F(GameManagerTest, NextSaveAfterUnreadableProgressStoresTheBuiltInBasedList) {
  fw::Prefs::SetString("GState", "{broken");
  GameManager& gm = Menu();
  MissionEnds(true);
  // Stored also checks that the text can be read again, so the broken one has been replaced and
  // not added to.
  EXPECT_EQ(Stored(), gm.episodes);
}

TEST_F(GameManagerTest, ProgressIsSavedAtQuit) {
  GameManager& gm = Menu();
  // Changed directly in the list, with no mission result, so quitting is the only thing left that
  // can save it.
  gm.episodes[0].levels[3].isCompleted = true;
  engine().Quit();
  std::vector<Episode> stored = Stored();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_TRUE(stored[0].levels[3].isCompleted);
}

// Results ------------------------------------------------------------------------------------

TEST_F(GameManagerTest, WinsUnlockAndAdvanceByPosition) {
  // The first four numbers set up the state before the win, the last four are what is expected
  // after it. All are positions counted from zero.
  struct Case {
    const char* name;
    int episode, level;     // the level won
    int episodeCurrent;     // that episode's currentLevel before the win
    int nextCurrent;        // the following episode's currentLevel before the win
    int unlockedEpisode;    // the episode the win opens, -1 for none
    int nowEpisode, nowLevel;
    int episodeCurrentAfter;
  };
  // Winning position 4 or 9 opens the next episode. Winning 9 also enters it, at its own current
  // level held to the last position: 6 stays 6, while 15 becomes 9. The episode's own current
  // level only rises: a replay of level 2 with 9 reached moves the manager to level 3 but leaves
  // the 9.
  const Case cases[] = {
      {"position 3 opens nothing", 0, 3, 3, 0, -1, 0, 4, 4},
      {"position 4 opens episode 1", 0, 4, 4, 0, 1, 0, 5, 5},
      {"a replayed early level", 0, 2, 9, 0, -1, 0, 3, 9},
      {"last level enters the next episode", 0, 9, 9, 0, 1, 1, 0, 9},
      {"entering resumes at its current level", 1, 9, 9, 6, 2, 2, 6, 9},
      {"entering clamps a current level past the end", 2, 9, 9, 15, 3, 3, 9, 9},
      {"episode 2 still opens episode 3", 2, 4, 4, 0, 3, 2, 5, 5},
      {"episode 3 opens nothing", 3, 5, 5, 0, -1, 3, 6, 6},
      {"the campaign's last level stays current", 3, 9, 9, 0, -1, 3, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the win saved by the row before would be restored by Menu.
    fw::Prefs::DeleteAll();
    GameManager& gm = Menu();
    gm.episodes[static_cast<size_t>(c.episode)].isUnlocked = true;
    gm.episodes[static_cast<size_t>(c.episode)].currentLevel = c.episodeCurrent;
    gm.episodes[static_cast<size_t>(c.episode)].levels[static_cast<size_t>(c.level)].isUnlocked = true;
    // Episode 3 has no successor whose level could be set.
    if (c.episode + 1 < 4) gm.episodes[static_cast<size_t>(c.episode) + 1].currentLevel = c.nextCurrent;
    // Comes after the edits above, so that the copies match the list, and before the snapshot the
    // results are compared with.
    SetCurrent(gm, c.episode, c.level);
    std::vector<Episode> before = gm.episodes;

    MissionEnds(true);

    EXPECT_TRUE(gm.episodes[static_cast<size_t>(c.episode)].levels[static_cast<size_t>(c.level)].isCompleted);
    for (size_t e = 0; e < 4; ++e) {
      // An episode may be open after the win for two reasons: the win opened it, or the manager
      // now stands in it. Others must keep the flag they had.
      const bool opened = static_cast<int>(e) == c.unlockedEpisode || static_cast<int>(e) == c.nowEpisode;
      EXPECT_EQ(gm.episodes[e].isUnlocked, before[e].isUnlocked || opened) << "episode " << e;
    }
    if (c.unlockedEpisode >= 0) {
      // An opened episode also needs an open first level, even when the win did not enter it.
      EXPECT_TRUE(gm.episodes[static_cast<size_t>(c.unlockedEpisode)].levels[0].isUnlocked);
    }
    EXPECT_EQ(gm.currentEpisode.Id, c.nowEpisode);
    EXPECT_EQ(gm.currentLevel.Id, c.nowLevel);
    const Level& now = gm.episodes[static_cast<size_t>(c.nowEpisode)].levels[static_cast<size_t>(c.nowLevel)];
    EXPECT_TRUE(now.isUnlocked);
    EXPECT_EQ(gm.currentLevel, now) << "the copy matches the record at its position";
    EXPECT_EQ(gm.currentEpisode, gm.episodes[static_cast<size_t>(c.nowEpisode)]);
    EXPECT_EQ(gm.episodes[static_cast<size_t>(c.episode)].currentLevel, c.episodeCurrentAfter);
    EXPECT_EQ(Stored(), gm.episodes) << "progress is stored after the win";
    fw::Object::DestroyImmediate(gm.gameObject());
  }
}

TEST_F(GameManagerTest, LostMissionChangesNothing) {
  GameManager& gm = Menu();
  SetCurrent(gm, 0, 4);
  const std::vector<Episode> before = gm.episodes;
  MissionEnds(false);
  EXPECT_EQ(gm.episodes, before);
  EXPECT_EQ(gm.currentEpisode.Id, 0);
  EXPECT_EQ(gm.currentLevel.Id, 4);
  // A loss does not save at all; the key is still missing, as in a first run.
  EXPECT_FALSE(fw::Prefs::HasKey("GState"));

  // Retrying replays the same level.
  LoadingWidget::Instance->Hide();
  gm.RestartLevel();
  // Just past the two seconds between the start and the load.
  Seconds(2.1f);
  EXPECT_EQ(ActiveScene(), 2);
  EXPECT_EQ(gm.currentLevel.Id, 4);
}

TEST_F(GameManagerTest, GameProgressAveragesUnlockedEpisodesOverAll) {
  GameManager& gm = Menu();
  EXPECT_FLOAT_EQ(gm.GameProgress(), 0.0f);
  for (int l = 0; l < 5; ++l) gm.episodes[0].levels[static_cast<size_t>(l)].isCompleted = true;
  // Completed levels of a locked episode do not count.
  for (Level& l : gm.episodes[2].levels) l.isCompleted = true;
  // Episode 0 has 5 of 10 levels done, which is 0.5; divided by all four episodes this gives
  // 0.125.
  EXPECT_FLOAT_EQ(gm.GameProgress(), 0.125f);
  gm.episodes[2].isUnlocked = true;
  // Episode 2 now adds its full 1.0, so the result is (0.5 + 1.0) / 4 = 0.375.
  EXPECT_FLOAT_EQ(gm.GameProgress(), 0.375f);
}

// Starting a level ----------------------------------------------------------------------------

TEST_F(GameManagerTest, PlayGameShowsTheLoadingPanelAtOnceAndLoadsTwoSecondsLater) {
  GameManager& gm = Menu();
  int starts = 0;
  // The address of the counter is the key under which the listener is removed. The lambda refers
  // to the counter, so it has to be removed before the test returns.
  GameManager::OnLevelStarting.Add(&starts, [&] { ++starts; });
  // Hidden first, so that the panel found after PlayGame can only have been shown by it.
  LoadingWidget::Instance->Hide();
  ASSERT_FALSE(TryFind("Canvas/LoadingPanel"));

  // Episode 2 is still locked in a first run; PlayGame takes the pair it is given and starts it
  // all the same.
  gm.PlayGame(gm.episodes[2], gm.episodes[2].levels[3]);
  EXPECT_TRUE(TryFind("Canvas/LoadingPanel"));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(gm.currentEpisode.Id, 2);
  EXPECT_EQ(gm.currentLevel.Id, 3);
  // The two waits enclose the two seconds: after 1.95 s the menu is still active, after 2.05 s
  // scene 2 + 2 = 4 is.
  Seconds(1.95f);
  EXPECT_EQ(ActiveScene(), 1);
  Seconds(0.1f);
  EXPECT_EQ(ActiveScene(), 4);
  EXPECT_EQ(GameManager::Instance.Get(), &gm) << "the manager survives the load";
  EXPECT_EQ(gm.currentLevel.Id, 3);
  GameManager::OnLevelStarting.Remove(&starts);
}

TEST_F(GameManagerTest, PlayGameWaitsWhileTheTimeScaleIsZero) {
  GameManager& gm = Menu();
  LoadingWidget::Instance->Hide();
  fw::Time::set_timeScale(0.0f);
  gm.PlayGame(gm.episodes[0], gm.episodes[0].levels[0]);
  EXPECT_TRUE(TryFind("Canvas/LoadingPanel"));
  // Frames go on while scaled time stands still, so ten seconds pass without bringing the load
  // nearer.
  Seconds(10.0f);
  EXPECT_EQ(ActiveScene(), 1);
  fw::Time::set_timeScale(1.0f);
  // The full two seconds are still to come, which shows that none of the stopped time was counted.
  Seconds(1.95f);
  EXPECT_EQ(ActiveScene(), 1);
  Seconds(0.1f);
  EXPECT_EQ(ActiveScene(), 2);
}

TEST_F(GameManagerTest, AfterAWinNextLevelPlaysTheFollowingLevel) {
  GameManager& gm = Menu();
  SetCurrent(gm, 0, 9);
  // The win itself moves the current copies to episode 1, level 0, so NextLevel finds the
  // following level already chosen.
  MissionEnds(true);
  gm.NextLevel();
  Seconds(2.1f);
  EXPECT_EQ(ActiveScene(), 3) << "episode 1's scene";
  EXPECT_EQ(gm.currentEpisode.Id, 1);
}

// Lifetime -------------------------------------------------------------------------------------

TEST_F(GameManagerTest, DuplicateInAReloadedMenuDestroysItselfAndTheFirstKeepsItsProgress) {
  GameManager& gm = Menu();
  MissionEnds(true);
  const std::string saved = fw::Prefs::GetString("GState");
  // Leaving the menu and loading it again brings in the scene file's own GameManager beside the
  // kept one.
  LoadScene(2);
  LoadScene(1);
  // Gives the duplicate time to remove itself before the managers are counted.
  Frames(2);
  EXPECT_EQ(GameManager::Instance.Get(), &gm);
  EXPECT_EQ(fw::GameObject::FindObjectsOfType<GameManager>(true).size(), 1u);
  // The first manager lives in the engine's kept scene, so unloading the menu does not take it
  // along.
  EXPECT_EQ(gm.gameObject()->scene(), engine().keptScene());
  EXPECT_EQ(gm.currentLevel.Id, 1);
  EXPECT_TRUE(gm.episodes[0].levels[0].isCompleted);
  EXPECT_EQ(TargetHandler::OnPlayerWon.Count(), 1) << "only the first manager listens";
  // The duplicate has not written its fresh list over the saved progress.
  EXPECT_EQ(fw::Prefs::GetString("GState"), saved);
  MissionEnds(true);
  // The first win led from level 0 to 1, this one to 2; a win handled twice would have gone
  // further.
  EXPECT_EQ(gm.currentLevel.Id, 2) << "one win is recorded once";
}

}  // namespace
