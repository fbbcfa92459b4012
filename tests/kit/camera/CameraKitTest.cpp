// Ironsights and camera control: the effective sensitivity of the three zoom modes'
// zoomed and unzoomed states, the field of view easing, and the aim ray's auto-fire
// rule (setting, switch, tag, faction, death).
#include <cmath>
#include <tuple>

#include <glm/trigonometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "kit/IAimTarget.h"
#include "kit/camera/CameraControl.h"
#include "kit/camera/Ironsights.h"
#include "kit/camera/KitMouseLook.h"
#include "kit/explosives/Explosion.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {
namespace {

// Drives Ironsights, CameraControl and KitMouseLook on the kit fixture's player by writing state
// straight into the player, weapon and input, stepping frames, and reading back what the
// components made of it. CameraKitTest arms the player with one automatic gun and adds the first
// two components, while the mouse look test adds its own look to the head. Npc supplies the
// faction and death that the aim ray asks for. Results appear only after a frame has run, so each
// change is followed by a step before it is checked.
class Npc : public Behaviour, public IAimTarget {
 public:
  int faction = 2;
  bool dead = false;
  int Faction() const override { return faction; }
  bool IsDead() const override { return dead; }
};

class CameraKitTest : public KitFixture {
 protected:
  void SetUp() override {
    Floor();
    GameObject* p = Player();
    auto gun = Gun(1, FireMode::Auto);
    // A factor on the look's sensitivity of 3.0 set below: 3.0 * 0.4 gives the 1.2 that the zoomed
    // rows expect.
    gun->zoomSensitivity = 0.4f;
    gun->zoomFov = 30.0f;
    // The rows of the auto-fire test share this one weapon, so the clip has to last through all of
    // its bursts.
    gun->bulletsPerClip = gun->bulletsToReload = 100;
    Arm({gun});
    sights = p->AddComponent<Ironsights>();
    control = camera->gameObject()->AddComponent<CameraControl>();
    look->sensitivity = 3.0f;
  }
  Ironsights* sights = nullptr;
  CameraControl* control = nullptr;
};

TEST_F(CameraKitTest, EffectiveSensitivityFollowsTheZoomInEveryMode) {
  struct Case {
    const char* mode;
    bool zoomed, canZoom, block, reloading;
    float sensitivityAmt;
  };
  const Case cases[] = {
      {"hold", false, true, false, false, 3.0f},   {"hold", true, true, false, false, 1.2f},
      {"toggle", false, true, false, false, 3.0f}, {"toggle", true, true, false, false, 1.2f},
      {"both", false, true, false, false, 3.0f},   {"both", true, true, false, false, 1.2f},
      {"both", true, false, false, false, 3.0f},   // a weapon that does not zoom
      {"both", true, true, true, false, 3.0f},     // a block is no sight
      {"both", true, true, false, true, 3.0f},     // reloading
  };
  Seconds(0.1f);
  WeaponBehavior* w = Weapon(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.zoomed ? " zoomed" : " unzoomed"));
    sights->zoomMode = c.mode;
    player->zoomed = c.zoomed;
    w->canZoom = c.canZoom;
    w->zoomIsBlock = c.block;
    w->reloading = c.reloading;
    // Stamped with the current time in each row, so the reload in the last row has only just begun
    // when the frame runs.
    w->reloadStartTime = Time::time();
    // A single frame has to be enough: unlike the field of view, the sensitivity jumps to its new
    // value without easing.
    Frames(1);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, c.sensitivityAmt);
  }
}

TEST_F(CameraKitTest, ABlastNearbyShakesTheViewWhileTheControlIsEnabled) {
  Frames(1);
  EXPECT_EQ(control->shakeAmount(), 0.0f);
  Explosion::OnShake.Invoke(2.0f, glm::vec3(0, 0, 5));
  // Read with no frame in between, so the handler must store the amount during Invoke itself.
  EXPECT_EQ(control->shakeAmount(), 2.0f);
  Seconds(2.0f);
  EXPECT_LT(control->shakeAmount(), 0.01f) << "the shake decays";
  control->set_enabled(false);
  Frames(1);
  // A control still listening would jump back to 2.0 here, so the small remainder below shows that
  // the handler is detached.
  Explosion::OnShake.Invoke(2.0f, glm::vec3(0, 0, 5));
  EXPECT_LT(control->shakeAmount(), 0.01f) << "a disabled control does not listen";
}

TEST_F(CameraKitTest, TheFieldOfViewEasesToTheWeaponsZoomAndBack) {
  Seconds(0.1f);
  player->zoomed = true;
  Seconds(1.0f);
  // 30 is the gun's zoomFov from SetUp. Each second must cover the 30 degrees between it and the
  // unzoomed 60 to within 0.1.
  EXPECT_NEAR(sights->currentFov, 30.0f, 0.1f);
  player->zoomed = false;
  Seconds(1.0f);
  EXPECT_NEAR(sights->currentFov, 60.0f, 0.1f);
}

TEST_F(CameraKitTest, AutoFireShootsOnlyAtALiveEnemyWithTheSettingAndTheSwitchOn) {
  struct Case {
    const char* name;
    int setting;
    bool playerSwitch;
    const char* tag;
    int faction;
    bool dead;
    bool fires;
  };
  const Case cases[] = {
      {"enemy flesh", 1, true, "Flesh", 2, false, true},
      {"enemy gun", 1, true, "gun", 2, false, true},
      {"setting off", 0, true, "Flesh", 2, false, false},
      {"switch off", 1, false, "Flesh", 2, false, false},
      {"untagged part", 1, true, "Untagged", 2, false, false},
      {"an ally", 1, true, "Flesh", 1, false, false},
      {"a dead enemy", 1, true, "Flesh", 2, true, false},
  };
  Seconds(2.2f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroyed at once rather than at a later frame, so the ray and the next Find meet only this
    // row's NPC.
    if (GameObject* g = GameObject::Find("Npc")) Object::DestroyImmediate(g);
    GameObject* npc = Make("Npc", {0, 0, 8});
    auto* brain = npc->AddComponent<Npc>();
    brain->faction = c.faction;
    brain->dead = c.dead;
    // The collider sits on this child while the Npc component is on the root, so the aim ray has
    // to get from the struck part to its owner to learn the faction.
    GameObject* part = Make("Chest", {0, 1.65f, 0}, npc->transform());
    part->set_layer(13);
    part->set_tag(c.tag);
    auto* box = part->AddComponent<BoxCollider>();
    box->size = {0.6f, 0.6f, 0.6f};
    // Cycled once the size, layer and tag are set, so the collider is enabled with its final
    // values.
    box->set_enabled(false);
    box->set_enabled(true);
    Prefs::SetInt("AutoFire", c.setting);
    player->autoFire = c.playerSwitch;
    // The weapon's count runs on from row to row, so each row is judged by the difference.
    const int before = Weapon(1)->shotsFired;
    Seconds(0.5f);
    EXPECT_TRUE(control->aimHit);
    // The setting and the switch are left out on purpose: in the rows that turn one of them off
    // the aim still counts as on an enemy, and only the firing stops.
    EXPECT_EQ(control->aimOnEnemy, c.tag != std::string("Untagged") && c.faction != 1 && !c.dead);
    if (c.fires) EXPECT_GE(Weapon(1)->shotsFired - before, 4);
    else EXPECT_EQ(Weapon(1)->shotsFired, before);
  }
  // The last row leaves the setting at 1, which would carry over into later tests that read the
  // same key.
  Prefs::DeleteKey("AutoFire");
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// Does without the Ironsights that CameraKitTest adds, as the test sets sensitivityAmt by hand.
class KitMouseLookTest : public KitFixture {};

TEST_F(KitMouseLookTest, TurnsByLookTimesSensitivityAndShowsTheRecoil) {
  Floor();
  Player();
  auto* ml = head->gameObject()->AddComponent<KitMouseLook>();
  ml->sensitivityAmt = 2.0f;
  Frames(1);
  input->lookX = 5.0f;  // 10 degrees right
  input->lookY = 1.0f;  // 2 degrees up
  Frames(1);
  input->lookX = input->lookY = 0;
  ml->recoilY = 3.0f;
  Frames(1);
  // The recoil frame had no look input, so both rotations still hold the turn alone, and the
  // recoil of 3 shows only in the head's pitch: 2 + 3 = 5.
  EXPECT_NEAR(ml->rotationX, 10.0f, 1e-3f);
  EXPECT_NEAR(ml->rotationY, 2.0f, 1e-3f);
  const glm::vec3 f = head->forward();
  EXPECT_NEAR(glm::degrees(std::asin(f.y)), 5.0f, 0.01f) << "pitch = look + recoil";
  // Pitch is clamped; time scale 0 turns nothing.
  input->lookY = 100.0f;
  Frames(1);
  // The limit of 85 holds for look and recoil together. Unclamped, the look would reach 2 + 100 *
  // 2 = 202; with the recoil still at 3 it stops at 82.
  EXPECT_NEAR(ml->rotationY, 85.0f - 3.0f, 1e-3f);
  Time::set_timeScale(0);
  input->lookX = 5.0f;
  Frames(1);
  // The time scale is global, so it is restored before the check.
  Time::set_timeScale(1);
  EXPECT_NEAR(ml->rotationX, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace fw::test

#include "kit/npc/NPCBrain.h"

namespace fw::test {
namespace {

TEST_F(CameraKitTest, ABrainWithoutADamageSideIsJudgedByItsFactionAndTheToggleSwitchesView) {
  for (int faction : {2, 1}) {
    SCOPED_TRACE(faction);
    if (GameObject* g = GameObject::Find("Npc")) Object::DestroyImmediate(g);
    GameObject* npc = Make("Npc", {0, 0, 8});
    npc->AddComponent<NPCBrain>()->faction = faction;
    GameObject* part = Make("Head", {0, 1.65f, 0}, npc->transform());
    part->set_layer(13);
    part->set_tag("Flesh");
    auto* box = part->AddComponent<BoxCollider>();
    box->size = {0.4f, 0.4f, 0.4f};
    box->set_enabled(false);
    box->set_enabled(true);
    Frames(2);
    EXPECT_EQ(control->aimOnEnemy, faction != 1);
  }
  EXPECT_FALSE(control->thirdPerson);
  // Raised for a single frame, like a key press, so the view switches once; the control and the
  // look must agree on it.
  input->toggleCameraDown = true;
  Frames(1);
  input->toggleCameraDown = false;
  EXPECT_TRUE(control->thirdPerson);
  EXPECT_TRUE(look->thirdPerson);
}

}  // namespace
}  // namespace fw::test
