// The kit test range as a player meets it, on the kit's player prefab with the kit's
// small player: a shot knocks a target down and the scoreboard counts it, the target
// stands up again after its reset time; a shot barrel blows up and hurts the player
// standing next to it; the zoom follows the ironsights' mode; a weapon dropped lies on
// the ground as a pickup that the use action gives back, and the hands go to the next
// gun carried.
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "kit/camera/Ironsights.h"
#include "kit/camera/KitMouseLook.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/range/RangePlayer.h"
#include "kit/range/RangeTarget.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

class KitTestRangeTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadScene(BuildIndexOf("scenes/KitTestRange.json"));
    Seconds(2.2f);  // past the inventory's load grace
    player_ = Find("Player")->GetComponent<RangePlayer>();
    inventory_ = Find("Player")->GetComponentInChildren<WeaponInventory>();
    look_ = Find("Player")->GetComponentInChildren<KitMouseLook>();
    ASSERT_NE(player_, nullptr);
    ASSERT_NE(inventory_, nullptr);
    ASSERT_NE(look_, nullptr);
  }
  // Turns the view to `target` (world), lets a frame apply it, and fires one shot of
  // the weapon in hand straight along the view.
  void ShootAt(glm::vec3 target) {
    look_->recoilX = look_->recoilY = 0;
    for (int i = 0; i < 2; ++i) {  // the second pass corrects for the head moving with the turn
      const glm::vec3 d = glm::normalize(target - inventory_->aimTransform()->position());
      look_->rotationX = glm::degrees(std::atan2(d.x, d.z));
      look_->rotationY = glm::degrees(std::asin(d.y));
      Frames(1);
    }
    WeaponBehavior* w = inventory_->Current();
    ASSERT_NE(w, nullptr);
    if (w->data->spread != 0) {
      w->data = std::make_shared<WeaponData>(*w->data);  // this gun only: no spread
      w->data->spread = 0;
    }
    w->shootStartTime = -100;
    if (w->bulletsLeft == 0) w->bulletsLeft = 1;
    EXPECT_TRUE(w->TryFire());
  }
  RangePlayer* player_ = nullptr;
  WeaponInventory* inventory_ = nullptr;
  KitMouseLook* look_ = nullptr;
};

TEST_F(KitTestRangeTest, TheKitPlayerPrefabIsThePlayerWithTheGameGunInHand) {
  EXPECT_EQ(Find("Player")->tag(), "Player");
  EXPECT_NE(Find("Player/Head/Main Camera"), nullptr);
  EXPECT_EQ(inventory_->player(), player_);
  EXPECT_EQ(inventory_->currentWeapon, 1);
}

TEST_F(KitTestRangeTest, AShotTargetFallsCountsAndStandsUpAgain) {
  auto* target = Find("Target 3")->GetComponent<RangeTarget>();
  ShootAt(Find("Target 3/Board")->transform()->position());
  EXPECT_TRUE(target->down());
  EXPECT_EQ(target->hits(), 1);
  EXPECT_EQ(player_->hitsLanded, 1);
  Frames(2);
  EXPECT_EQ(LabelText("Canvas/Scoreboard"), "Hits: 1");
  Seconds(1.0f);
  EXPECT_LT(Find("Target 3/Board")->transform()->position().y, 0.5f) << "lying down";
  ShootAt(Find("Target 3/Board")->transform()->position() + glm::vec3(0, 0.2f, 0));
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
  Find("Player")->transform()->set_position(barrel->transform()->position() + glm::vec3(-3, -0.55f, 0));
  Frames(2);
  for (int i = 0; i < 3 && alive; ++i) {
    ShootAt(barrel->transform()->position());
    Frames(1);
  }
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 2.0f, "the barrel to blow up"));
  EXPECT_LT(player_->health, 100.0f);
  EXPECT_GT(player_->health, 0.0f);
}

TEST_F(KitTestRangeTest, TheZoomFollowsTheIronsightsMode) {
  struct Step {
    float hold;  // seconds the zoom control is held, then released for 0.2 s
    bool zoomedWhileHeld, zoomedAfter;
  };
  struct Case {
    const char* mode;
    Step steps[3];
  };
  const Case cases[] = {
      {"hold", {{0.5f, true, false}, {0.1f, true, false}, {1.0f, true, false}}},
      {"toggle", {{0.1f, true, true}, {0.5f, false, false}, {1.0f, true, true}}},
      {"both", {{0.1f, true, true}, {0.1f, false, false}, {1.0f, true, false}}},
  };
  auto* sights = Find("Player")->GetComponent<Ironsights>();
  ASSERT_NE(sights, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    sights->zoomMode = c.mode;
    player_->zoomed = false;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.hold);
      ASSERT_TRUE(HoldControl("Zoom"));
      Seconds(s.hold);
      EXPECT_EQ(player_->IsZoomed(), s.zoomedWhileHeld);
      ReleaseControl("Zoom");
      Seconds(0.2f);
      EXPECT_EQ(player_->IsZoomed(), s.zoomedAfter);
    }
  }
}

TEST_F(KitTestRangeTest, ADroppedWeaponLiesOnTheGroundAndComesBackWithItsRounds) {
  ASSERT_EQ(inventory_->currentWeapon, 1);
  // The rifle is the only gun carried: dropping it leaves the hands empty.
  for (const Ref<GameObject>& g : inventory_->weaponOrder)
    if (auto* w = g ? g->GetComponent<WeaponBehavior>() : nullptr; w && w->weaponNumber > 1)
      w->haveWeapon = false;
  WeaponBehavior* gun = inventory_->Current();
  gun->bulletsLeft = 7;
  ASSERT_TRUE(PressControl("Drop Weapon"));
  EXPECT_FALSE(inventory_->HasWeapon(1));
  Seconds(0.6f);  // the switch lowers and raises
  EXPECT_EQ(inventory_->currentWeapon, 0);
  GameObject* dropped = TryFind("Dropped Weapon");
  ASSERT_NE(dropped, nullptr);
  auto* left = dropped->GetComponent<WeaponPickup>();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->weaponNumber, 1);
  const glm::vec3 at = dropped->transform()->position();
  EXPECT_NEAR(at.y, 0.0f, 0.05f) << "on the floor";
  EXPECT_NEAR(glm::length(glm::vec2(at.x, at.z)), inventory_->dropDistance, 0.2f) << "in front of the player";
  // Empty hands drop nothing.
  ASSERT_TRUE(PressControl("Drop Weapon"));
  Seconds(0.6f);
  EXPECT_EQ(inventory_->currentWeapon, 0);
  EXPECT_EQ(TryFind("Dropped Weapon"), dropped) << "still the one pickup";
  // Looking down at it and pressing use gives the same gun back, rounds and all.
  const glm::vec3 d = glm::normalize(at + glm::vec3(0, 0.2f, 0) - inventory_->aimTransform()->position());
  look_->rotationX = glm::degrees(std::atan2(d.x, d.z));
  look_->rotationY = glm::degrees(std::asin(d.y));
  Frames(1);
  ASSERT_TRUE(PressControl("Use"));
  Seconds(0.6f);
  EXPECT_TRUE(inventory_->HasWeapon(1));
  EXPECT_EQ(inventory_->currentWeapon, 1);
  EXPECT_EQ(gun->bulletsLeft, 7);
}

TEST_F(KitTestRangeTest, DroppingGoesToTheNextGunCarried) {
  int next = -1;
  for (int n = 2; n < static_cast<int>(inventory_->weaponOrder.size()) && next < 0; ++n)
    if (WeaponBehavior* w = inventory_->At(n); w && w->haveWeapon && w->selectable && !w->unarmed && n != inventory_->grenadeNumber &&
                                               n != WeaponInventory::kInjectorNumber)
      next = n;
  ASSERT_GT(next, 1) << "the prefab carries more than one gun";
  ASSERT_NE(inventory_->DropWeapon(), nullptr);
  Seconds(0.6f);
  EXPECT_EQ(inventory_->currentWeapon, next);
}

}  // namespace
}  // namespace fw::test
