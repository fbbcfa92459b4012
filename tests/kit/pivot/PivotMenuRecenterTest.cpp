// The weapon pivot's sway and dead-zone aiming, the kit menu's toggle and time scale,
// and the world recenter: idle by default, moving the scene back past its distance.
#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "kit/menu/KitMenu.h"
#include "kit/pivot/WeaponPivot.h"
#include "kit/world/WorldRecenter.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {
namespace {

class PivotMenuRecenterTest : public KitFixture {};

TEST_F(PivotMenuRecenterTest, SwayLagsTheLookAndSettlesBack) {
  Floor();
  Player();
  auto* pivot = Make("Pivot", {0.2f, -0.2f, 0.3f}, camera)->AddComponent<WeaponPivot>();
  look->sensitivityAmt = 2.0f;
  Frames(1);
  input->lookX = 3.0f;  // 6 degrees a frame to the right
  Seconds(0.5f);
  EXPECT_LT(pivot->sway.x, -1.0f) << "the weapon trails to the left";
  // The lag is limited: however long the turn lasts, sway stays within maxSway.
  EXPECT_GE(pivot->sway.x, -pivot->maxSway);
  // The look input keeps its value until the test changes it, so it must be cleared before the
  // sway can settle.
  input->lookX = 0;
  Seconds(1.0f);
  EXPECT_NEAR(pivot->sway.x, 0.0f, 0.01f);
}

TEST_F(PivotMenuRecenterTest, DeadzoneAimingMovesTheWeaponFirstThenTheView) {
  Floor();
  Player();
  auto* pivot = Make("Pivot", {0.2f, -0.2f, 0.3f}, camera)->AddComponent<WeaponPivot>();
  pivot->deadzoneAngle = 5.0f;
  look->sensitivityAmt = 1.0f;
  Frames(1);
  input->deadzonePress = true;
  Frames(1);
  // A press lasts one frame. Left set, it would count as another press and switch the aiming off
  // again.
  input->deadzonePress = false;
  ASSERT_TRUE(look->dzAiming);
  input->lookX = 1.0f;
  Frames(3);  // 3 degrees: inside the cone
  EXPECT_NEAR(pivot->deadzoneAim.x, 3.0f, 1e-4f);
  EXPECT_EQ(look->recoilX, 0.0f);
  // The offset stops at the 5 degree edge, and the remaining 7 - 5 = 2 degrees go into the look's
  // recoilX, which turns the view.
  Frames(4);  // 7 degrees: 2 past the edge turn the view
  EXPECT_NEAR(pivot->deadzoneAim.x, 5.0f, 1e-4f);
  EXPECT_NEAR(look->recoilX, 2.0f, 1e-4f);
  input->lookX = 0;
  // A second press leaves dead-zone aiming.
  input->deadzonePress = true;
  Frames(1);
  EXPECT_FALSE(look->dzAiming);
}

TEST_F(PivotMenuRecenterTest, TheKitMenuShowsItsPanelAndFreezesTime) {
  GameObject* panel = Make("Menu Panel", {0, 0, 0});
  GameObject* holder = Make("Menu", {0, 0, 0});
  auto* menu = holder->AddComponent<KitMenu>();
  menu->menuRoot = Ref<GameObject>(panel);
  Frames(1);
  // The menu has switched itself off by now, so the Toggle message below must also reach a
  // disabled component.
  EXPECT_FALSE(menu->enabled());
  // A scale other than 1 tells restoring the earlier value apart from simply resetting it to
  // normal.
  Time::set_timeScale(0.5f);
  holder->SendMessage("Toggle");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  menu->Toggle();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.5f) << "the scale it found";
  // The time scale is global, so it is put back for the tests that follow.
  Time::set_timeScale(1);
}

TEST_F(PivotMenuRecenterTest, RecenterIsIdleByDefaultAndMovesTheSceneBackWhenAsked) {
  engine().LoadSceneFileNow("scenes/PhysicsSandbox.json", 6);
  GameObject* floor = GameObject::Find("Floor");
  ASSERT_TRUE(floor);
  const glm::vec3 floor0 = floor->transform()->position();
  GameObject* p = Make("Far Player", {300, 0, 0});
  auto* rc = p->AddComponent<WorldRecenter>();
  Frames(2);
  // With the default distance, even a player 300 out is left where it is.
  EXPECT_EQ(rc->recenters, 0);
  EXPECT_EQ(p->transform()->position().x, 300.0f);
  // Now 300 lies past the limit of 200. The whole scene shifts by -300 in x, which brings the
  // player to 0 and moves the floor by the same amount.
  rc->recenterDistance = 200.0f;
  Frames(1);
  EXPECT_EQ(rc->recenters, 1);
  EXPECT_NEAR(p->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(floor->transform()->position().x, floor0.x - 300.0f, 1e-3f);
  Frames(2);
  // The player is back within the distance, so further frames cause no second shift.
  EXPECT_EQ(rc->recenters, 1);
}

}  // namespace
}  // namespace fw::test
