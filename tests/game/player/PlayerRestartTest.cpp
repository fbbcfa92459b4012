// Restarting the level behind the fade, regeneration after the last hit, and the
// damage entry for outside packages.
#include <any>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

// Follows the player through a level reload, timed regeneration and loosely typed damage. Each
// test acts through one player method, then checks the outcome, after a wait where it comes later.
class PlayerRestartTest : public PlayerFixture {};

TEST_F(PlayerRestartTest, RestartMapFadesOutAndLoadsTheLevelAgain) {
  engine().LoadSceneFileNow("scenes/PhysicsSandbox.json", 6);
  Build();
  Seconds(2.5f);
  Time::set_timeScale(0.5f);
  player->RestartMap();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(player->IsRestarting());
  EXPECT_TRUE(movement->cancelSprint);
  EXPECT_FALSE(Weapon()->shooting);
  Seconds(1.0f);
  // The label is made by the fixture, not the level file, so its disappearance marks the reload,
  // between 1.0 and 1.4 s. The fixture's object pointers must not be used after that.
  EXPECT_NE(GameObject::Find("Health Label"), nullptr) << "still fading out";
  Seconds(0.4f);
  EXPECT_EQ(GameObject::Find("Health Label"), nullptr) << "the level was loaded again";
  ASSERT_TRUE(SceneManager::GetActiveScene());
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 6);
}

TEST_F(PlayerRestartTest, RegenerationStartsAfterTheDelayAndStopsAtItsBound) {
  Build([](FPSPlayer& p) {
    p.regenerateHealth = true;
    p.maxRegenHealth = 100;
    p.healthRegenDelay = 7;
    p.healthRegenRate = 25;
  });
  Seconds(1.0f);
  player->ApplyDamage(60, nullptr, false);
  Seconds(6.9f);
  EXPECT_FLOAT_EQ(player->hitPoints, 40);
  Seconds(1.0f);  // about 0.9 s of regeneration
  // The hit leaves 40. By 7.9 s regeneration has run for 0.9 s, so 40 + 22.5 = 62.5, give or take
  // two frames.
  EXPECT_NEAR(player->hitPoints, 40 + 25 * 0.9f, 25 * 2 * kFrame);
  Seconds(3.0f);
  EXPECT_GE(player->hitPoints, 100);
  EXPECT_LT(player->hitPoints, 100 + 25 * kFrame + 1e-3f) << "the last step may overshoot by one frame's worth";
}

TEST_F(PlayerRestartTest, OutsideDamageArraysReachApplyDamage) {
  struct Case {
    std::vector<std::any> array;
    float left;
  };
  Build();
  GameObject* enemy = GameObject::Create("Enemy");
  // The cases share one player, so `left` is a running total: 100, 90, 80, then unchanged.
  const std::vector<Case> cases = {
      {{std::any(10.0f)}, 90},
      {{std::any(10.0f), std::any(enemy->transform()), std::any(true)}, 80},
      {{std::any(std::string("ten"))}, 80},  // not a number: no damage
      {{}, 80},
  };
  for (const Case& c : cases) {
    player->ApplyDamageEmerald(c.array);
    EXPECT_FLOAT_EQ(player->hitPoints, c.left);
  }
}

}  // namespace
}  // namespace fw::test
