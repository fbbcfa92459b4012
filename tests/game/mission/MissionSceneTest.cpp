// The mission rules in the first arena, started from the campaign as the map starts
// it: the target shared among the scene's spawners, the player at one of its spawn
// points, the objective labels of the mission HUD, and the success report settling
// the level in the campaign.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/Utilities.h"
#include "game/mission/EnemySpawnHandler.h"
#include "tests/game/mission/MissionFixture.h"

namespace fw::test {
namespace {

class MissionSceneTest : public MissionFixture {};

TEST_F(MissionSceneTest, TheFirstLevelRunsItsRulesInItsArena) {
  LoadScene(1);
  GameManager* gm = GameManager::Instance.Get();
  ASSERT_NE(gm, nullptr);
  const Level level = gm->episodes[0].levels[0];
  gm->PlayGame(gm->episodes[0], level);
  ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene()->buildIndex() == 2; }, 3.0f, "the first arena"));
  Frames(2);
  RecordReports();

  TargetHandler* tracker = TargetHandler::Instance.Get();
  EnemySpawnHandler* spawning = EnemySpawnHandler::Instance.Get();
  ASSERT_NE(tracker, nullptr);
  ASSERT_NE(spawning, nullptr);
  EXPECT_EQ(tracker->target, level.levelTarget);
  EXPECT_EQ(tracker->PlayerKillsText->text(), "0/" + std::to_string(level.levelTarget));

  int shared = 0;
  for (int i = 0; i < EnemySpawnHandler::kSharedSpawners; ++i) {
    const int count = spawning->NPCSpawners[static_cast<size_t>(i)]->NPCCount;
    EXPECT_GE(count, level.levelTarget / EnemySpawnHandler::kSharedSpawners);
    EXPECT_LE(count, level.levelTarget / EnemySpawnHandler::kSharedSpawners + 1);
    shared += count;
  }
  EXPECT_EQ(shared, level.levelTarget);

  ASSERT_TRUE(spawning->Player);
  EXPECT_TRUE(spawning->Player->activeInHierarchy());
  // The player starts at a spawn point (its capsule may have settled since, on the ground).
  float nearest = 1e9f;
  for (const auto& point : spawning->PlayerSpawnPoints) {
    glm::vec3 d = point->transform()->position() - spawning->Player->transform()->position();
    d.y = 0;
    nearest = std::min(nearest, glm::length(d));
  }
  EXPECT_LT(nearest, 0.5f);

  for (int i = 0; i < level.levelTarget; ++i) Kill(false, i == 0);
  EXPECT_EQ(tracker->TimmerText->text(), "");
  ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }, 3.0f, "the success report"));
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].isWon);
  EXPECT_EQ(reports[0].kills, level.levelTarget);
  EXPECT_TRUE(gm->episodes[0].levels[0].isCompleted);
  EXPECT_EQ(gm->currentLevel.Id, 1);
}

TEST_F(MissionSceneTest, AnArenaStartedDirectlyPlaysTheFirstLevelOfItsEpisode) {
  // What the campaign asks of each arena, from the menu scene's GameManager; then the
  // manager goes, as when the program starts with --scene N.
  LoadScene(1);
  ASSERT_TRUE(GameManager::Instance);
  const std::vector<Episode> campaign = GameManager::Instance->episodes;
  Object::DestroyImmediate(GameManager::Instance->gameObject());
  ASSERT_FALSE(GameManager::Instance);

  for (int scene = 2; scene <= 5; ++scene) {
    const Level* first = nullptr;
    for (const Episode& e : campaign)
      for (const Level& l : e.levels)
        if (!first && l.levelSceneIndex == scene) first = &l;
    ASSERT_NE(first, nullptr) << "scene " << scene;
    LoadScene(scene);
    Frames(2);
    TargetHandler* tracker = TargetHandler::Instance.Get();
    EnemySpawnHandler* spawning = EnemySpawnHandler::Instance.Get();
    ASSERT_TRUE(tracker && spawning) << "scene " << scene;
    EXPECT_EQ(tracker->target, first->levelTarget) << "scene " << scene;
    EXPECT_EQ(tracker->levelTimeTarget, first->time) << "scene " << scene;
    EXPECT_EQ(tracker->PlayerKillsText->text(), "0/" + std::to_string(first->levelTarget));
    Seconds(1.5f);
    EXPECT_EQ(tracker->TimmerText->text(), Utilities::FloatToTime(static_cast<float>(first->time) - 1.5f, "#00:00"))
        << "the countdown runs, scene " << scene;
    int shared = 0;
    for (int i = 0; i < EnemySpawnHandler::kSharedSpawners; ++i)
      shared += spawning->NPCSpawners[static_cast<size_t>(i)]->NPCCount;
    EXPECT_EQ(shared, first->levelTarget) << "scene " << scene;
  }
  EXPECT_FALSE(log().Contains(LogLevel::Error, "TargetHandler")) << "no mission without a target";
  EXPECT_FALSE(log().Contains(LogLevel::Error, "EnemySpawnHandler"));
  EXPECT_EQ(log().Count("Mission started without the campaign"), 4);
}

}  // namespace
}  // namespace fw::test
