// The game's player prefab driven by the devices through its own input record and
// look: keys walk and request the injection, the mouse turns the head, the pad's
// trigger fires the weapon in hand.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "kit/camera/KitMouseLook.h"
#include "kit/input/KitInputReader.h"
#include "game/player/SmoothMouseLook.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

// These tests run on the player that PlayerFixture builds, with its own weapons, crosshair and
// camera, and feed it device events rather than setting controls. They check the outcome in the
// world: distance walked, head angles, kits used and shots fired.
class PlayerPrefabInputTest : public PlayerFixture {
 protected:
  void SetUp() override {
    Build();
    reader->set_enabled(true);  // the devices drive it here
    // The look sits on a child of the player, so the search has to go through the children.
    look = hero->GetComponentInChildren<SmoothMouseLook>(true);
    Seconds(2.5f);  // past the weapon inventory's load grace
  }
  SmoothMouseLook* look = nullptr;
};

TEST_F(PlayerPrefabInputTest, PrefabCarriesTheGameInputAndLook) {
  ASSERT_TRUE(look);
  EXPECT_EQ(look->gameObject()->name(), "Head");
  EXPECT_FALSE(hero->GetComponent<KitInputReader>()) << "the kit's reader is replaced";
  EXPECT_FALSE(hero->GetComponentInChildren<KitMouseLook>(true)) << "the kit's look is replaced";
}

// Walking is checked by distance and turning by angle. The key counts as held from the first event
// until the second, so the half second between them is the walk.
TEST_F(PlayerPrefabInputTest, WKeyWalksForwardAndTheMouseTurnsTheHead) {
  ASSERT_TRUE(look);
  const float startZ = hero->transform()->position().z;
  Input::Feed(Input::MakeKey("w", true));
  Seconds(0.5f);
  Input::Feed(Input::MakeKey("w", false));
  Frames(2);
  EXPECT_GT(hero->transform()->position().z - startZ, 0.5f);

  // 100 pixels right: 10 look units × sensitivity 3.
  Input::Feed(Input::MakeMouseMotion({740, 360}, {100, 0}));
  Frames(1);
  // rotationX is the target angle and takes the whole turn in one frame. The head follows it
  // smoothly, so its own angle is checked only after a second.
  EXPECT_NEAR(look->rotationX, 30.0f, 1e-3f);
  Seconds(1.0f);
  EXPECT_NEAR(look->transform()->eulerAngles().y, 30.0f, 0.5f);
}

TEST_F(PlayerPrefabInputTest, ThirdPersonStillTurnsAndOrbitsAndTogglesBackAtTheSameHeading) {
  ASSERT_TRUE(look && camera);
  // The release gets a frame of its own, so that the second call is a new press and not a
  // continued hold.
  auto toggle = [this] {
    Input::Feed(Input::MakeKey("v", true));
    Frames(1);
    Input::Feed(Input::MakeKey("v", false));
    Frames(1);
  };
  Transform* head = look->transform();
  Transform* cam = camera->transform();
  toggle();
  ASSERT_TRUE(camera->thirdPerson);
  // 100 pixels right, then 50 down: 30 degrees of yaw and 15 of pitch down.
  Input::Feed(Input::MakeMouseMotion({740, 360}, {100, 0}));
  Frames(1);
  Input::Feed(Input::MakeMouseMotion({740, 410}, {0, 50}));
  Seconds(0.5f);
  EXPECT_NEAR(head->eulerAngles().y, 30.0f, 0.5f) << "the look turns the player in third person";
  EXPECT_NEAR(head->eulerAngles().x, 15.0f, 0.5f);
  // Makes sure that the camera really has moved away from the head; at a distance near 0 the orbit
  // check below would pass in first person too.
  ASSERT_GT(camera->currentDistance, 0.5f);
  // The expected place uses the camera's own current distance, so the check does not depend on a
  // fixed orbit length.
  const glm::vec3 behind = head->position() - head->forward() * camera->currentDistance;
  EXPECT_NEAR(glm::distance(cam->position(), behind), 0.0f, 0.05f) << "the camera orbits behind the head";

  // The player walks along the new heading.
  const glm::vec3 start = hero->transform()->position();
  Input::Feed(Input::MakeKey("w", true));
  Seconds(0.5f);
  Input::Feed(Input::MakeKey("w", false));
  Frames(2);
  const glm::vec3 walked = hero->transform()->position() - start;
  // atan2(x, z) measures the heading from +z towards +x, and 57.29578 converts radians to degrees.
  // A walk of (0.5, 0.866) gives 30.
  EXPECT_NEAR(std::atan2(walked.x, walked.z) * 57.29578f, 30.0f, 2.0f);

  toggle();
  EXPECT_FALSE(camera->thirdPerson);
  Seconds(0.5f);
  EXPECT_NEAR(head->eulerAngles().y, 30.0f, 0.5f) << "first person again at the same heading";
  EXPECT_NEAR(camera->currentDistance, 0.0f, 1e-6f);
  EXPECT_NEAR(glm::distance(cam->position(), head->position()), 0.0f, 0.05f);
}

TEST_F(PlayerPrefabInputTest, HKeyInjectsOneHealthKitAndHidesTheCrosshairMeanwhile) {
  const int kits = player->healthKit;
  ASSERT_GT(kits, 0);
  ASSERT_TRUE(crosshair->activeSelf());
  Input::Feed(Input::MakeKey("h", true));
  Frames(1);
  EXPECT_FALSE(crosshair->activeSelf());
  Input::Feed(Input::MakeKey("h", false));
  // The key is already up here. The request stays in the record until the injection is done, so
  // its clearing marks the end, and only then is the kit count compared.
  ASSERT_TRUE(RunUntil([&] { return !reader->injectHold; }, 2.0f, "the injection"));
  EXPECT_EQ(player->healthKit, kits - 1);
}

TEST_F(PlayerPrefabInputTest, PadRightTriggerFiresTheWeaponInHand) {
  WeaponBehavior* weapon = Weapon();
  ASSERT_TRUE(weapon);
  // Only the increase is checked, so the test does not depend on the weapon's rate of fire.
  const int shots = weapon->shotsFired;
  Input::Feed(Input::MakeGamepadAxis(0, "righttrigger", 1.0f));
  Seconds(0.5f);
  Input::Feed(Input::MakeGamepadAxis(0, "righttrigger", 0.0f));
  EXPECT_GT(weapon->shotsFired, shots);
}

}  // namespace
}  // namespace fw::test
