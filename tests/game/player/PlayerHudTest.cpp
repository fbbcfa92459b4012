// The hit marker's 0.3 s with one click per hit, never for a melee weapon, and the
// crosshair at the screen's centre without deadzone aiming or raycastCrosshair, and
// where the weapon aims with it.
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

class PlayerHudTest : public PlayerFixture {
 protected:
  bool MarkerShown() { return hitmarker->GetComponent<ui::Image>()->enabled(); }
};

TEST_F(PlayerHudTest, EachHitClicksOnceAndKeepsTheMarkerUpForAThirdOfASecond) {
  Build();
  Seconds(2.5f);
  EXPECT_FALSE(MarkerShown());
  player->UpdateHitTime();
  Frames(1);
  EXPECT_TRUE(MarkerShown());
  EXPECT_EQ(Played("hitMarker"), 1);
  Seconds(0.1f);
  player->UpdateHitTime();
  const float second = Time::time();
  Frames(1);
  EXPECT_EQ(Played("hitMarker"), 2);
  ASSERT_TRUE(RunUntil([&] { return !MarkerShown(); }, 1.0f, "the marker to go"));
  EXPECT_NEAR(Time::time() - second, 0.3f, kFrame + 1e-4f);
  EXPECT_EQ(Played("hitMarker"), 2);
}

TEST_F(PlayerHudTest, AMeleeWeaponNeverShowsTheHitMarker) {
  Build();
  Seconds(2.5f);
  Weapon()->meleeSwingDelay = 0.4f;
  player->UpdateHitTime();
  Seconds(0.2f);
  EXPECT_FALSE(MarkerShown());
  EXPECT_EQ(Played("hitMarker"), 0);
}

TEST_F(PlayerHudTest, TheCrosshairStaysAtTheCentreWithoutAimFollowing) {
  Build();
  hero->GetComponentInChildren<Transform>();
  Seconds(0.5f);
  for (GameObject* g : {crosshair, hitmarker}) {
    auto* rect = g->GetComponent<ui::RectTransform>();
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(rect->anchorMax, glm::vec2(0.5f, 0.5f));
  }
  EXPECT_FLOAT_EQ(hitmarker->GetComponent<ui::Image>()->color.a, 0.7f);
}

TEST_F(PlayerHudTest, AFollowingCrosshairSitsBelowTheCentreWhereTheWeaponAimsLow) {
  Build();
  Seconds(2.5f);
  player->raycastCrosshair = true;
  WeaponBehavior* weapon = Weapon();
  ASSERT_NE(weapon, nullptr);
  weapon->set_enabled(false);  // holds the aim set here
  weapon->weaponLookDirection = glm::normalize(glm::vec3(0.0f, -0.2f, 1.0f));
  Frames(2);
  for (GameObject* g : {crosshair, hitmarker}) {
    auto* rect = g->GetComponent<ui::RectTransform>();
    EXPECT_GT(rect->anchorMin.y, 0.5f) << "UI anchors count down: a low aim is below the centre";
    EXPECT_LT(rect->anchorMin.y, 0.9f);
  }
}

}  // namespace
}  // namespace fw::test
