// The small components around the player: the injection's animation hook bringing back
// the weapon it interrupted, the ledge trigger enabling its climbing collider, and the
// walker steered by the movement axes, and the weapon-gift panel at a gift box.
#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/UIManager.h"
#include "game/player/EdgeClimbTriggerActivate.h"
#include "game/player/Walker.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

// Checks small components by putting each in a scene and letting frames run until its effect
// shows. The injection and gift panel tests use the full player, with a UI manager made before it;
// the ledge and the walker need no player and build their own objects. Results that take a varying
// number of frames are awaited with a time limit, and a check before the wait shows that the
// effect was not there from the start.
class PlayerPartsTest : public PlayerFixture {};

TEST_F(PlayerPartsTest, AnInjectionHealsAndItsAnimationHookBringsTheWeaponBack) {
  SettingsKeys::HealthKit.Set(2);
  GameObject* hub = GameObject::Create("UI Manager");
  auto* ui = hub->AddComponent<UIManager>();
  Build();
  // The weapons object belongs to the player's copy, so it can only be assigned once Build has
  // made that copy.
  ui->playerWeapons = inventory->gameObject();
  Seconds(2.5f);  // past the inventory's load grace
  const int before = inventory->currentWeapon;
  player->hitPoints = 40;
  reader->injectHold = true;  // the HUD's injection button
  Frames(1);
  EXPECT_EQ(player->healthKit, 1);
  // The request is cleared within the frame that takes it, so one press uses one kit although the
  // reader is switched off.
  EXPECT_FALSE(reader->injectHold);
  // The injector has to be seen first: the earlier weapon is still in hand at this point, so
  // waiting for its return straight away could succeed before anything happened.
  ASSERT_TRUE(RunUntil([&] { return inventory->currentWeapon == WeaponInventory::kInjectorNumber; }, 1.0f,
                       "the injector in hand"));
  ASSERT_TRUE(RunUntil([&] { return inventory->currentWeapon == before && !inventory->switching; }, 3.0f,
                       "the weapon before it back"));
  ASSERT_TRUE(RunUntil([&] { return player->hitPoints == player->maximumHitPoints; }, 2.0f, "full health"));
  // A second injection plays the animation again.
  player->hitPoints = 40;
  reader->injectHold = true;
  Frames(1);
  ASSERT_TRUE(RunUntil([&] { return inventory->currentWeapon == WeaponInventory::kInjectorNumber; }, 1.0f,
                       "the injector in hand again"));
  ASSERT_TRUE(RunUntil([&] { return inventory->currentWeapon == before && !inventory->switching; }, 3.0f,
                       "the weapon back again"));
  EXPECT_EQ(player->healthKit, 0);
}

TEST_F(PlayerPartsTest, AnythingEnteringTheLedgeTriggerEnablesItsClimbingCollider) {
  GameObject* ledge = GameObject::Create("Ledge");
  ledge->transform()->localPosition = {5, 1, 0};
  auto* trigger = ledge->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {2, 2, 2};
  trigger->set_enabled(false);
  trigger->set_enabled(true);
  GameObject* climb = GameObject::Create("Climb Volume");
  climb->transform()->localPosition = {5, 3, 0};
  auto* climbBox = climb->AddComponent<BoxCollider>();
  // The climbing collider starts disabled, which also lets the ball fall through the place where
  // it sits.
  climbBox->set_enabled(false);
  ledge->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climbBox;
  GameObject* ball = GameObject::Create("Ball");
  // The trigger spans heights 0 to 2 and the ball starts at 4. Under ordinary gravity it falls
  // less than half a metre in 0.3 s, so the first check finds it still above the trigger.
  ball->transform()->localPosition = {5, 4, 0};
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  Seconds(0.3f);
  EXPECT_FALSE(climbBox->enabled()) << "not yet reached";
  ASSERT_TRUE(RunUntil([&] { return climbBox->enabled(); }, 2.0f, "the climbing collider enabled"));
}

// Full axes give 2 m and 100 degrees a second, and smaller readings scale them: -0.5 moves 1 m
// backwards, -0.3 turns 30 degrees the other way.
TEST_F(PlayerPartsTest, TheWalkerMovesAlongItsForwardAndTurnsByTheAxes) {
  struct Case {
    float vertical, horizontal;
    float metres, degrees;  // per second, once the axes have settled
  };
  const Case cases[] = {{1, 0, 2, 0}, {-0.5f, 0, -1, 0}, {0, 1, 0, 100}, {0, -0.3f, 0, -30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << ", " << c.horizontal);
    GameObject* g = GameObject::Create("Walker");
    g->AddComponent<Walker>();
    SetControlAxis("Vertical", c.vertical);
    SetControlAxis("Horizontal", c.horizontal);
    Seconds(1.0f);  // the axes ease in
    const glm::vec3 start = g->transform()->position();
    const float yaw0 = g->transform()->eulerAngles().y;
    Seconds(1.0f);
    // The inverse rotation turns the world displacement into the walker's own axes, so z is the
    // way forward and x must stay near zero whatever its heading.
    const glm::vec3 moved = glm::inverse(g->transform()->rotation()) * (g->transform()->position() - start);
    // The axes are released before the checks so that no reading carries over into the next case.
    SetControlAxis("Vertical", 0);
    SetControlAxis("Horizontal", 0);
    EXPECT_NEAR(moved.z, c.metres, 0.05f);
    EXPECT_NEAR(moved.x, 0.0f, 0.01f);
    float turned = g->transform()->eulerAngles().y - yaw0;
    // Yaw wraps at 360: a turn from 10 to 340 degrees gives 330, which becomes -30.
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    EXPECT_NEAR(turned, c.degrees, 2.0f);
    Object::DestroyImmediate(g);
  }
}

TEST_F(PlayerPartsTest, StandingAtAGiftBoxOpensTheGiftPanelAndHidesTheCrosshair) {
  GameObject* hub = GameObject::Create("UI Manager");
  auto* ui = hub->AddComponent<UIManager>();
  GameObject* panel = GameObject::Create("Gift Panel");
  GameObject* backdrop = GameObject::Create("Gift Backdrop");
  panel->SetActive(false);
  backdrop->SetActive(false);
  ui->weaponGiftPanel = panel;
  ui->weaponGiftPanelBG = backdrop;
  Build();
  GameObject* gift = GameObject::Create("Gift Box");
  gift->set_tag("WeaponGift");
  gift->set_layer(0);  // a layer the player does not ignore: ignored pairs raise no trigger events either
  // The box covers z from 3 to 5, so the hero at 0 is outside; moving to 4 enters it and moving to
  // -4 leaves it.
  gift->transform()->localPosition = {0, 1, 4};
  auto* box = gift->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {2, 2, 2};
  box->set_enabled(false);
  box->set_enabled(true);
  Seconds(0.5f);
  EXPECT_FALSE(panel->activeSelf());
  hero->transform()->set_position({0, 0.05f, 4});
  ASSERT_TRUE(RunUntil([&] { return panel->activeSelf(); }, 1.0f, "the gift panel"));
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_FALSE(crosshair->activeSelf());
  hero->transform()->set_position({0, 0.05f, -4});
  ASSERT_TRUE(RunUntil([&] { return !panel->activeSelf(); }, 1.0f, "the gift panel to close"));
  EXPECT_FALSE(backdrop->activeSelf());
  EXPECT_TRUE(crosshair->activeSelf());
  hero->transform()->set_position({0, 0.05f, 4});
  ASSERT_TRUE(RunUntil([&] { return panel->activeSelf(); }, 1.0f, "the gift panel again"));
  // The hero still stands in the box here, so the panel closes by the call alone and the crosshair
  // returns without the trigger being left.
  player->HideWeaponsGiftPanel();  // the panel's close control
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(crosshair->activeSelf());
}

}  // namespace
}  // namespace fw::test
