// Weapon behaviour: the fire interval by fire mode, magazine, reserve and reload
// arithmetic, a hit-scan shot passing its damage to the hit zone and calling the
// player's UpdateHitTime() once, pushes on loose bodies, recoil in the mouse look.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/SphereCollider.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {
namespace {

class WeaponBehaviorTest : public KitFixture {
 protected:
  void SetUp() override {
    Floor();
    Player();
  }
  // Ready to shoot: armed with `d`, past the load grace, the weapon up.
  WeaponBehavior* Ready(const std::shared_ptr<WeaponData>& d) {
    Prefs::SetInt("GameGunIndex", d->weaponNumber);
    Arm({d});
    Seconds(2.2f);
    return Weapon(d->weaponNumber);
  }
  void Hold(float seconds) {
    input->fireHold = true;
    input->firePress = true;
    Frames(1);
    input->firePress = false;
    Seconds(seconds - kFrame);
    input->fireHold = false;
    Frames(1);
  }
  // Presses fire `n` times, one press every `gap` seconds.
  void Presses(int n, float gap) {
    for (int i = 0; i < n; ++i) {
      input->fireHold = input->firePress = true;
      Frames(1);
      input->firePress = false;
      Seconds(gap - kFrame);
      input->fireHold = false;
    }
  }
};

TEST_F(WeaponBehaviorTest, ShotsFollowTheFireIntervalByMode) {
  struct Case {
    const char* name;
    FireMode mode;
    bool hold;  // hold for 0.35 s, else three presses 0.05 s apart
    int shots;
  };
  const Case cases[] = {
      {"auto held 0.35 s: at 0, 0.1, 0.2, 0.3", FireMode::Auto, true, 4},
      {"semi held: one", FireMode::Semi, true, 1},
      {"semi pressed faster than the interval", FireMode::Semi, false, 2},
      {"burst: three a press", FireMode::Burst, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (GameObject* g = GameObject::Find("Weapons")) Object::DestroyImmediate(g);
    auto d = Gun(1, c.mode);
    d->bulletsPerClip = d->bulletsToReload = 30;
    WeaponBehavior* w = Ready(d);
    if (c.hold) Hold(0.35f); else Presses(3, 0.05f);
    Seconds(0.5f);
    EXPECT_EQ(w->shotsFired, c.shots);
    EXPECT_EQ(w->bulletsLeft, 30 - c.shots);
    EXPECT_EQ(effects->flashes, c.shots);
  }
}

TEST_F(WeaponBehaviorTest, MagazineReserveAndReloadArithmetic) {
  WeaponBehavior* w = Ready(Gun(1));  // 5 in the magazine, 7 in reserve, 1 s reload
  Hold(0.75f);                        // empties the magazine; the dry trigger starts a reload
  EXPECT_EQ(w->shotsFired, 5);
  EXPECT_EQ(w->bulletsLeft, 0);
  EXPECT_TRUE(w->reloading);
  EXPECT_TRUE(w->lastReload);
  Seconds(0.5f);
  EXPECT_EQ(w->bulletsLeft, 0) << "still reloading";
  Seconds(0.6f);
  EXPECT_FALSE(w->reloading);
  EXPECT_EQ(w->bulletsLeft, 5);
  EXPECT_EQ(w->ammo, 2);
  // Two shots, then a reload tops up from the last two in reserve.
  w->fireMode = FireMode::Semi;
  Presses(2, 0.15f);
  EXPECT_EQ(w->bulletsLeft, 3);
  input->reloadPress = true;
  Frames(1);
  input->reloadPress = false;
  Seconds(1.1f);
  EXPECT_EQ(w->bulletsLeft, 5);
  EXPECT_EQ(w->ammo, 0);
  // A full magazine, or an empty reserve, runs no reload.
  EXPECT_FALSE(w->StartReload());
  Presses(1, 0.15f);
  EXPECT_FALSE(w->StartReload());
  EXPECT_EQ(w->bulletsLeft, 4);
}

TEST_F(WeaponBehaviorTest, ShellByShellReloadAddsOneRoundPerReloadTime) {
  auto d = Gun(1, FireMode::Semi);
  d->bulletsToReload = 1;
  d->reloadTime = 0.5f;
  WeaponBehavior* w = Ready(d);
  Presses(3, 0.15f);
  ASSERT_EQ(w->bulletsLeft, 2);
  ASSERT_TRUE(w->StartReload());
  EXPECT_FALSE(w->lastReload);
  Seconds(0.55f);
  EXPECT_EQ(w->bulletsLeft, 3);
  Seconds(1.0f);
  EXPECT_EQ(w->bulletsLeft, 5);
  EXPECT_FALSE(w->reloading);
  EXPECT_EQ(w->ammo, 4);
}

TEST_F(WeaponBehaviorTest, AHitOnAZonePassesTheDamageAndCallsUpdateHitTimeOnce) {
  // An NPC with its damage component on the root and a zone on layer 13 below it.
  GameObject* npc = Make("NPC", {0, 0, 10});
  auto* damage = npc->AddComponent<RecordingDamageable>();
  GameObject* zone = Make("Chest", {0, 1.6f, 0}, npc->transform());
  zone->set_layer(13);
  zone->set_tag("Flesh");
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {0.6f, 0.6f, 0.6f};
  box->set_enabled(false);
  box->set_enabled(true);
  WeaponBehavior* w = Ready(Gun(1, FireMode::Semi));
  Presses(1, 0.15f);
  ASSERT_EQ(damage->hits.size(), 1u);
  EXPECT_FLOAT_EQ(damage->hits[0].damage, 25.0f);
  EXPECT_TRUE(damage->hits[0].isPlayer);
  EXPECT_FALSE(damage->hits[0].isExplosion);
  EXPECT_NEAR(damage->hits[0].dir.z, 1.0f, 1e-3f);
  EXPECT_EQ(player->hitTimes, 1);
  ASSERT_EQ(effects->impacts.size(), 1u);
  EXPECT_EQ(effects->impacts[0], "Flesh");
  // The same zone on a layer the weapon's mask leaves out is not hit.
  zone->set_layer(2);
  Presses(1, 0.15f);
  EXPECT_EQ(damage->hits.size(), 1u);
  EXPECT_EQ(player->hitTimes, 1);
  EXPECT_EQ(w->shotsFired, 2);
}

TEST_F(WeaponBehaviorTest, NpcsWithinHearingGoToLookAtAShot) {
  Make(NPCRegistry::kObjectName, {0, 0, 0})->AddComponent<NPCRegistry>();
  auto npc = [&](const char* name, float z) {
    GameObject* g = Make(name, {0, 0, z});
    g->transform()->set_rotation(Transform::FromEuler({0, 180, 0}));  // its back to the player
    return g->AddComponent<NPCBrain>();
  };
  NPCBrain* near = npc("Near", -20);  // hearing range 25 m
  NPCBrain* far = npc("Far", -40);
  WeaponBehavior* w = Ready(Gun(1, FireMode::Semi));
  w->noiseLoudness = 0;  // a silent weapon first
  Presses(1, 0.15f);
  EXPECT_EQ(static_cast<int>(near->state), static_cast<int>(NPCBrain::State::Idle));
  w->noiseLoudness = 1;
  Presses(1, 0.15f);
  EXPECT_EQ(w->shotsFired, 2);
  EXPECT_EQ(static_cast<int>(near->state), static_cast<int>(NPCBrain::State::Alerted));
  EXPECT_EQ(static_cast<int>(far->state), static_cast<int>(NPCBrain::State::Idle));
}

TEST_F(WeaponBehaviorTest, ALooseBodyGetsAPushAndNoHitTime) {
  GameObject* ball = Make("Ball", {0, 1.65f, 6});
  auto* s = ball->AddComponent<SphereCollider>();
  s->radius = 0.3f;
  s->set_enabled(false);
  s->set_enabled(true);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->set_useGravity(false);
  Ready(Gun(1, FireMode::Semi));
  Presses(1, 0.05f);
  Frames(2);
  EXPECT_GT(rb->velocity().z, 0.1f);
  EXPECT_EQ(player->hitTimes, 0);
}

TEST_F(WeaponBehaviorTest, ALauncherLaunchesInsteadOfCastingARay) {
  GameObject* npc = Make("NPC", {0, 1.65f, 6});
  npc->set_layer(13);
  auto* damage = npc->AddComponent<RecordingDamageable>();
  auto* box = npc->AddComponent<BoxCollider>();
  box->size = {1, 1, 1};
  box->set_enabled(false);
  box->set_enabled(true);
  auto d = Gun(8, FireMode::Semi);
  d->isLauncher = true;
  d->displayName = "Rocket";
  d->bulletsPerClip = d->bulletsToReload = 1;
  WeaponBehavior* w = Ready(d);
  Presses(1, 0.15f);
  EXPECT_EQ(launcher->launched, std::vector<std::string>{"Rocket"});
  EXPECT_TRUE(damage->hits.empty());
  EXPECT_EQ(w->bulletsLeft, 0);
  EXPECT_GT(look->recoilY, 0.0f);
}

TEST_F(WeaponBehaviorTest, RecoilKicksTheMouseLookAndSettlesBack) {
  auto d = Gun(1, FireMode::Semi);
  Ready(d);
  Presses(1, kFrame);
  EXPECT_FLOAT_EQ(look->recoilY, 1.5f);
  EXPECT_LE(std::abs(look->recoilX), 0.5f);
  player->zoomed = true;  // zoomed: half the kick (the data's zoomRecoilFactor)
  Seconds(1.0f);
  EXPECT_NEAR(look->recoilY, 0.0f, 1e-4f) << "settled while the trigger rests";
  EXPECT_NEAR(look->recoilX, 0.0f, 1e-4f);
  Presses(1, kFrame);
  EXPECT_FLOAT_EQ(look->recoilY, 0.75f);
}

TEST_F(WeaponBehaviorTest, SpreadNarrowsWhileZoomed) {
  auto d = Gun(1);
  d->spread = 2.0f;
  d->zoomSpreadFactor = 0.25f;
  d->moveSpreadFactor = 3.0f;
  WeaponBehavior* w = Ready(d);
  EXPECT_FLOAT_EQ(w->CurrentSpread(), 2.0f);
  player->zoomed = true;
  EXPECT_FLOAT_EQ(w->CurrentSpread(), 0.5f);
}

TEST_F(WeaponBehaviorTest, AMeleeSwingHitsAfterItsDelayWithinReach) {
  struct Case {
    float distance;
    bool hits;
  };
  for (const Case c : {Case{1.2f, true}, Case{3.0f, false}}) {
    SCOPED_TRACE(c.distance);
    for (const char* n : {"Weapons", "Dummy"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    GameObject* dummy = Make("Dummy", {0, 1.65f, c.distance});
    auto* damage = dummy->AddComponent<RecordingDamageable>();
    dummy->set_layer(13);
    auto* box = dummy->AddComponent<BoxCollider>();
    box->size = {0.5f, 0.5f, 0.5f};
    box->set_enabled(false);
    box->set_enabled(true);
    auto d = Gun(7, FireMode::Semi);
    d->meleeSwingDelay = 0.2f;
    d->meleeRange = 1.8f;
    d->fireRate = 0.5f;
    WeaponBehavior* w = Ready(d);
    input->firePress = true;
    Frames(1);
    input->firePress = false;
    EXPECT_TRUE(w->meleeActive);
    Seconds(0.1f);
    EXPECT_TRUE(damage->hits.empty()) << "not before the swing lands";
    Seconds(0.2f);
    EXPECT_FALSE(w->meleeActive);
    EXPECT_EQ(damage->hits.size(), c.hits ? 1u : 0u);
    EXPECT_EQ(w->bulletsLeft, 5) << "a swing uses no rounds";
  }
}

}  // namespace
}  // namespace fw::test
