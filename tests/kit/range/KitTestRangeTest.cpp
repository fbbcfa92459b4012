// The kit test range as a player meets it: a shot knocks a target down and the
// scoreboard counts it, the target stands up again after its reset time; a shot
// barrel blows up and hurts the range's player standing next to it.
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "kit/explosives/ExplosiveObject.h"
#include "kit/range/RangePlayer.h"
#include "kit/range/RangeShooter.h"
#include "kit/range/RangeTarget.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

class KitTestRangeTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadScene(BuildIndexOf("scenes/KitTestRange.json"));
    Frames(2);
    shooter_ = Find("Player/Main Camera")->GetComponent<RangeShooter>();
    ASSERT_NE(shooter_, nullptr);
  }
  // Points the camera at `target` (world) and fires one rifle shot.
  void ShootAt(glm::vec3 target) {
    Transform* cam = shooter_->transform();
    const glm::vec3 d = glm::normalize(target - cam->position());
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = -glm::degrees(std::asin(d.y));
    cam->set_rotation(Transform::FromEuler({pitch, yaw, 0}));
    shooter_->FireShot();
  }
  RangeShooter* shooter_ = nullptr;
};

TEST_F(KitTestRangeTest, AShotTargetFallsCountsAndStandsUpAgain) {
  auto* target = Find("Target 3")->GetComponent<RangeTarget>();
  ShootAt(Find("Target 3/Board")->transform()->position());
  EXPECT_TRUE(target->down());
  EXPECT_EQ(target->hits(), 1);
  Frames(2);
  EXPECT_EQ(LabelText("Canvas/Scoreboard"), "Hits: 1");
  Seconds(1.0f);
  EXPECT_LT(Find("Target 3/Board")->transform()->position().y, 0.5f) << "lying down";
  ShootAt(Find("Target 3/Board")->transform()->position());
  EXPECT_EQ(target->hits(), 1) << "a target on the ground does not count";
  Seconds(2.5f);
  EXPECT_FALSE(target->down());
  EXPECT_NEAR(Find("Target 3/Board")->transform()->position().y, 1.1f, 1e-3f);
  ShootAt(Find("Target 3/Board")->transform()->position());
  Frames(1);
  EXPECT_EQ(LabelText("Canvas/Scoreboard"), "Hits: 2");
}

TEST_F(KitTestRangeTest, AShotBarrelBlowsUpAndHurtsThePlayerBesideIt) {
  GameObject* barrel = Find("Barrel 1");
  Ref<GameObject> alive(barrel);
  auto* player = Find("Player")->GetComponent<RangePlayer>();
  Find("Player")->transform()->set_position(barrel->transform()->position() + glm::vec3(-3, -0.55f, 0));
  Frames(2);
  for (int i = 0; i < 3 && alive; ++i) {
    ShootAt(barrel->transform()->position());
    Frames(1);
  }
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 2.0f, "the barrel to blow up"));
  EXPECT_LT(player->health, 100.0f);
  EXPECT_GT(player->health, 0.0f);
}

}  // namespace
}  // namespace fw::test
