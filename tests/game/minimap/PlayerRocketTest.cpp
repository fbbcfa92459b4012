// The rocket launcher on the game's player: each press of "Fire" that the kit's weapon
// shoots launches exactly one missile (the kit's own launcher slot is empty), and the
// kit's reload has the next round in the tube when the lock ends; the scene's fire
// buttons (one for each hand) are locked together.
#include <set>

#include <gtest/gtest.h>

#include "game/player/RocketLauncher.h"
#include "kit/explosives/Missile.h"
#include "packages/touch_controls/TouchButton.h"
#include "packages/touch_controls/TouchControls.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

class PlayerRocketTest : public PlayerFixture {
 protected:
  void Fire() {
    reader->firePress = reader->fireHold = true;
    TouchControls::Instance().SetButton(this, "Fire", true);
    Frames(1);
    reader->firePress = reader->fireHold = false;
    TouchControls::Instance().SetButton(this, "Fire", false);
    Frames(1);
  }
  TouchButton* Button(const std::string& name, const std::string& control) {
    GameObject* g = Ui(name);
    auto* b = g->AddComponent<TouchButton>();
    b->buttonName = control;
    return b;
  }
  static int MissilesInFlight() { return static_cast<int>(GameObject::FindObjectsOfType<Missile>().size()); }
};

TEST_F(PlayerRocketTest, EachShotLaunchesOneMissile) {
  Build();
  // The HUD's buttons, found by the launcher: both fire buttons lock, others do not.
  TouchButton* right = Button("Fire", "Fire");
  TouchButton* left = Button("FireLeft", "Fire");
  TouchButton* jump = Button("Jump", "Jump");
  inventory->SelectWeapon(8, false, true);
  ASSERT_TRUE(RunUntil([&] { return Weapon() && Weapon()->weaponNumber == 8 && !inventory->switching; }, 3,
                       "the rocket launcher in hand"));
  auto* launcher = Weapon()->GetComponent<RocketLauncher>();
  ASSERT_NE(launcher, nullptr);
  const int reserve = Weapon()->ammo;
  ASSERT_GT(reserve, 1);

  std::set<GameObject*> launched;
  Fire();
  launched.insert(launcher->lastMissile());
  EXPECT_EQ(MissilesInFlight(), 1);
  EXPECT_EQ(Weapon()->bulletsLeft, 0);
  EXPECT_TRUE(Weapon()->reloading);
  EXPECT_FALSE(right->enabled());
  EXPECT_FALSE(left->enabled());
  EXPECT_TRUE(jump->enabled());
  Seconds(1.5f);
  Fire();  // locked: the kit is reloading and the launcher waits
  EXPECT_EQ(MissilesInFlight(), 1);

  Seconds(1.6f);
  EXPECT_FALSE(launcher->isFire);
  EXPECT_TRUE(right->enabled());
  EXPECT_TRUE(left->enabled());
  EXPECT_EQ(Weapon()->bulletsLeft, 1);
  EXPECT_EQ(Weapon()->ammo, reserve - 1);
  Fire();
  launched.insert(launcher->lastMissile());
  EXPECT_EQ(launched.size(), 2u);
  EXPECT_EQ(MissilesInFlight(), 2);
  EXPECT_EQ(log().Count("no missile prefab"), 1) << "the kit's empty slot is reported once";
}

}  // namespace
}  // namespace fw::test
