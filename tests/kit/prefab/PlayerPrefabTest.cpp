// The kit's player prefab, placed by code: it stands on a floor, walks where the view
// points, holds the GameGunIndex weapon, fires automatic at a wall with recoil in its
// look, and every weapon of the designer data is in its inventory; its body turns with
// the view's heading only and shortens when it crouches.
#include <glm/geometric.hpp>

#include "engine/core/PrefabStore.h"
#include "kit/camera/KitMouseLook.h"
#include "kit/input/KitInputReader.h"
#include "kit/movement/FirstPersonBody.h"
#include "kit/movement/MovementController.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {
namespace {

class PlayerPrefabTest : public KitFixture {
 protected:
  void SetUp() override {
    Floor();
    Box("Wall", {0, 2, 12}, {20, 4, 1});
    GameObject* tmpl = engine().Service<PrefabStore>().Get("prefabs/kit/Player.json");
    ASSERT_NE(tmpl, nullptr);
    hero = GameObject::Instantiate(tmpl, glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
    // Drive the input record by hand: the reader stays off so it does not overwrite it.
    reader = hero->GetComponent<KitInputReader>();
    reader->set_enabled(false);
    inv = hero->GetComponentInChildren<WeaponInventory>();
    mouse = hero->GetComponentInChildren<KitMouseLook>();
  }
  GameObject* hero = nullptr;
  KitInputReader* reader = nullptr;
  WeaponInventory* inv = nullptr;
  KitMouseLook* mouse = nullptr;
};

TEST_F(PlayerPrefabTest, HoldsEveryWeaponAndStartsWithTheGameGun) {
  ASSERT_TRUE(inv);
  Frames(2);
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}) EXPECT_TRUE(inv->At(n)) << "weapon number " << n;
  EXPECT_EQ(inv->currentWeapon, 1);
  EXPECT_EQ(inv->aimTransform()->gameObject()->name(), "Main Camera");
}

TEST_F(PlayerPrefabTest, WalksWhereTheViewPoints) {
  Seconds(0.5f);
  mouse->rotationX = 90;  // face +x
  reader->moveY = 1;
  Seconds(1.0f);
  reader->moveY = 0;
  const glm::vec3 p = hero->transform()->position();
  EXPECT_NEAR(p.x, 4.0f, 0.3f);
  EXPECT_NEAR(p.z, 0.0f, 0.2f);
  EXPECT_TRUE(hero->GetComponent<MovementController>()->grounded);
}

TEST_F(PlayerPrefabTest, FiresAutomaticAtTheWallWithRecoil) {
  Seconds(2.2f);
  WeaponBehavior* ak = inv->Current();
  ASSERT_TRUE(ak);
  reader->fireHold = reader->firePress = true;
  Frames(1);
  reader->firePress = false;
  Seconds(0.5f);
  reader->fireHold = false;
  EXPECT_GE(ak->shotsFired, 5);
  EXPECT_EQ(ak->bulletsLeft, 30 - ak->shotsFired);
  EXPECT_GT(mouse->recoilY, 0.0f);
  Seconds(2.0f);
  EXPECT_NEAR(mouse->recoilY, 0.0f, 1e-3f);
}

TEST_F(PlayerPrefabTest, TheBodyTurnsWithTheHeadingAndShortensWhenCrouched) {
  auto* body = hero->GetComponentInChildren<FirstPersonBody>();
  ASSERT_NE(body, nullptr);
  struct Case {
    float yaw, pitch;
    bool crouch;
  };
  const Case cases[] = {{0, 0, false}, {90, -70, false}, {-135, 40, false}, {30, -80, true}};
  auto* move = hero->GetComponent<MovementController>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    mouse->rotationX = c.yaw;
    mouse->rotationY = c.pitch;
    reader->crouchHold = c.crouch;
    Seconds(0.6f);
    const glm::vec3 f = body->transform()->forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f) << "upright whatever the pitch";
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.yaw, 0.5f);
    const float expected = 1.0f - move->heightAdjustment / move->standHeight();
    EXPECT_NEAR(body->transform()->localScale.y, expected, 1e-4f);
    if (c.crouch) {
      EXPECT_LT(body->transform()->localScale.y, 0.9f);
    } else {
      EXPECT_NEAR(body->transform()->localScale.y, 1.0f, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace fw::test
