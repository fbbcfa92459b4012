// The one explosion routine on the kit test range, away from the range's own objects:
// damage falling off with distance, a wall sheltering what is behind it, the player
// hit without an attacker, an NPC hit once however many zones it has, rigid bodies
// pushed away, and the barrels, mine and grenade that use it, in simulated time.
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "kit/IDamageable.h"
#include "kit/IKitPlayer.h"
#include "kit/explosives/ExplosiveObject.h"
#include "kit/explosives/Explosion.h"
#include "kit/explosives/Grenade.h"
#include "kit/explosives/Mine.h"
#include "kit/explosives/Missile.h"
#include "kit/explosives/ProjectileLauncher.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/PrefabStore.h"
#include "kit/weapons/WeaponData.h"
#include "tests/kit/NullKitPlayer.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

// Sets off blasts beside recording targets and checks what each one was dealt. The first tests
// call Explosion::Detonate directly and read its Result; the later ones give the same Blast
// settings to barrels, a mine, a grenade and a missile and step simulated time until they go off,
// and the last one checks what the launcher sends out. Targets are placed and time is stepped
// before a blast, and objects that vanish when they explode are watched through a Ref, since their
// plain pointers are dead afterwards.
struct Hit {
  float damage;
  bool isExplosion;
  bool isPlayer;
  glm::vec3 attackDir;
};

class RecordingDamageable : public Behaviour, public IDamageable {
 public:
  std::vector<Hit> hits;
  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3, Transform*, bool isPlayer, bool isExplosion, bool,
                   Rigidbody*, float, bool) override {
    // The braces follow the order of Hit's fields, where isExplosion comes before isPlayer, the
    // reverse of the parameters. Both are bool, so a swap would compile unnoticed.
    hits.push_back({damage, isExplosion, isPlayer, attackDir});
  }
};

// Keeps two lists in step: the same index in damage and attackers belongs to the same call. The
// remaining calls keep the base's empty answers.
class RecordingPlayer : public NullKitPlayer {
 public:
  std::vector<float> damage;
  std::vector<Transform*> attackers;
  void ApplyDamage(float d, Transform* attacker, bool) override {
    damage.push_back(d);
    attackers.push_back(attacker);
  }
  int HealthKitCount() const override { return 0; }
};

// Far from the range's objects (it is 60 m across around the origin).
const glm::vec3 kCentre(200.0f, 1.0f, 0.0f);

class ExplosionTest : public GameFixture {
 protected:
  void SetUp() override { LoadScene(BuildIndexOf("scenes/KitTestRange.json")); }

  // Builds a target from a sphere collider and a T, in that order, so the collider is already
  // there when T is added.
  template <class T>
  T* Place(const std::string& name, glm::vec3 at, float radius = 0.3f) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(at);
    g->AddComponent<SphereCollider>()->radius = radius;
    return g->AddComponent<T>();
  }
  GameObject* Wall(glm::vec3 at, glm::vec3 size) {
    GameObject* g = GameObject::Create("Wall");
    g->transform()->set_position(at);
    g->transform()->localScale = size;
    g->AddComponent<BoxCollider>();
    return g;
  }
  // Damage falls in a straight line from 120 at the centre to 0 at 6 m, so a target at distance d
  // expects 120 * (1 - d / 6).
  static ExplosionSettings Blast() {
    ExplosionSettings s;
    s.radius = 6.0f;
    s.damage = 120.0f;
    s.force = 10.0f;
    s.shakeRadius = 0.0f;
    return s;
  }
};

TEST_F(ExplosionTest, DamageFallsOffWithDistanceAndAWallShelters) {
  struct Case {
    const char* name;
    glm::vec3 offset;
    float expected;  // 0: untouched
  };
  // Each target lies in a direction of its own, so none stands in front of another. The distance
  // is taken to the target's centre and not to its 0.3 m sphere: 1 m gives 100, 3 m gives 60 and 5
  // m gives 20.
  const Case cases[] = {
      {"at 1 m", {1, 0, 0}, 120.0f * (1 - 1.0f / 6)},
      {"at 3 m", {0, 0, 3}, 120.0f * (1 - 3.0f / 6)},
      {"at 5 m", {-5, 0, 0}, 120.0f * (1 - 5.0f / 6)},
      {"at 7 m, outside", {0, 0, -7}, 0.0f},
      {"3 m behind the wall", {0, 3, 0}, 0.0f},
  };
  // A flat slab 1.5 m above the blast. It covers only the target 3 m overhead; the others are
  // level with the centre and in the open.
  Wall(kCentre + glm::vec3(0, 1.5f, 0), {4, 0.3f, 4});
  std::vector<RecordingDamageable*> targets;
  for (const Case& c : cases) targets.push_back(Place<RecordingDamageable>(c.name, kCentre + c.offset));
  Frames(1);

  const Explosion::Result r = Explosion::Detonate(Blast(), kCentre);

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    if (cases[i].expected == 0.0f) {
      EXPECT_TRUE(targets[i]->hits.empty());
      continue;
    }
    ASSERT_EQ(targets[i]->hits.size(), 1u);
    EXPECT_NEAR(targets[i]->hits[0].damage, cases[i].expected, 0.01f);
    EXPECT_TRUE(targets[i]->hits[0].isExplosion);
    EXPECT_FALSE(targets[i]->hits[0].isPlayer);
    // The attack direction points from the blast to the target, so it must match the normalized
    // offset.
    EXPECT_NEAR(glm::dot(targets[i]->hits[0].attackDir, glm::normalize(cases[i].offset)), 1.0f, 1e-3f);
  }
  EXPECT_EQ(r.damaged, 3);
  // The target at 7 m is in neither count, as sheltered covers only those in reach but behind
  // something.
  EXPECT_EQ(r.sheltered, 1);
}

TEST_F(ExplosionTest, ThePlayerIsHitWithoutAttackerAndAnNpcOnceForAllItsZones) {
  auto* player = Place<RecordingPlayer>("Player Stand-in", kCentre + glm::vec3(2, 0, 0));
  auto* npc = Place<RecordingDamageable>("NPC", kCentre + glm::vec3(0, 0, 3));
  std::vector<RecordingDamageable*> zones;
  for (int i = 0; i < 3; ++i) {
    GameObject* zone = GameObject::Create("Zone", npc->transform());
    // Set in world space after parenting. All three zones are well within the 6 m radius, so each
    // would be hit if it counted as a target of its own.
    zone->transform()->set_position(kCentre + glm::vec3(0.3f * static_cast<float>(i), 0.5f, 3.0f));
    zone->AddComponent<SphereCollider>()->radius = 0.15f;
    zones.push_back(zone->AddComponent<RecordingDamageable>());
  }
  Frames(1);
  Explosion::Source source;
  source.attacker = npc->transform();  // whoever threw it, the player's own hit has none
  source.isPlayer = true;
  Explosion::Detonate(Blast(), kCentre, source);

  ASSERT_EQ(player->damage.size(), 1u);
  // At 2 m this is 120 * (1 - 2 / 6) = 80, the same falloff as for other targets.
  EXPECT_NEAR(player->damage[0], 120.0f * (1 - 2.0f / 6), 0.01f);
  EXPECT_EQ(player->attackers[0], nullptr);
  ASSERT_EQ(npc->hits.size(), 1u) << "one hit for the NPC, however many zones were in the blast";
  EXPECT_TRUE(npc->hits[0].isPlayer);
  for (auto* z : zones) EXPECT_TRUE(z->hits.empty());
}

TEST_F(ExplosionTest, NpcsHearABlastFartherThanAShot) {
  // The scene may already hold a registry, so one is made only if none is found, and before the
  // brains are added.
  if (!NPCRegistry::Find()) GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
  auto npc = [&](const char* name, float dx) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(kCentre + glm::vec3(dx, -1, 0));
    // A yaw of 90 degrees faces it along +x, away from the centre, so hearing and not sight has to
    // alert it.
    g->transform()->set_rotation(Transform::FromEuler({0, 90, 0}));  // its back to the blast
    return g->AddComponent<NPCBrain>();
  };
  NPCBrain* near = npc("Near", 40);  // hearing range 25 m; a blast carries twice as far
  NPCBrain* far = npc("Far", 60);
  Frames(1);
  Explosion::Detonate(Blast(), kCentre, Explosion::Source());
  Frames(1);
  // 40 m is past the plain hearing range of 25 m but inside the doubled 50 m; the other NPC at 60
  // m is outside both.
  EXPECT_EQ(static_cast<int>(near->state), static_cast<int>(NPCBrain::State::Alerted));
  EXPECT_EQ(static_cast<int>(far->state), static_cast<int>(NPCBrain::State::Idle));
}

TEST_F(ExplosionTest, RigidBodiesArePushedAwayUnlessSheltered) {
  auto* open = Place<Rigidbody>("Open Crate", kCentre + glm::vec3(2, 0, 0));
  auto* hidden = Place<Rigidbody>("Hidden Crate", kCentre + glm::vec3(-3, 0, 0));
  // Stands halfway between the centre and the hidden crate, on the -x side only, so the open crate
  // at +2 keeps a free line.
  Wall(kCentre + glm::vec3(-1.5f, 0, 0), {0.3f, 4, 4});
  // Without gravity, whatever velocity is found below comes from the blast.
  for (Rigidbody* b : {open, hidden}) b->set_useGravity(false);
  Frames(1);
  const Explosion::Result r = Explosion::Detonate(Blast(), kCentre);
  // The velocities are read after a physics step, so that the push has taken effect.
  FixedSteps(1);
  EXPECT_EQ(r.pushed, 1);
  EXPECT_GT(open->velocity().x, 0.5f);
  // The crate is level with the centre, so a push straight outward would have no upward part; the
  // lift is added by the blast.
  EXPECT_GT(open->velocity().y, 0.0f) << "thrown up and out";
  EXPECT_NEAR(glm::length(hidden->velocity()), 0.0f, 1e-4f);
}

TEST_F(ExplosionTest, ShotBarrelGoesOffAfterItsFuseAndSetsOffItsNeighbourALittleLater) {
  auto* first = Place<ExplosiveObject>("Barrel A", kCentre);
  auto* second = Place<ExplosiveObject>("Barrel B", kCentre + glm::vec3(1.5f, 0, 0));
  auto* victim = Place<RecordingDamageable>("Bystander", kCentre + glm::vec3(0, 0, 2));
  for (auto* b : {first, second}) {
    b->fuse = 0.5f;
    b->chainDelay = 0.2f;
    b->hitPoints = 30.0f;
    b->explosion = Blast();
  }
  Frames(1);
  first->ApplyDamage(20, {0, 0, 1}, {}, nullptr, true, false, false, nullptr, 0, false);
  EXPECT_FALSE(first->armed()) << "30 hit points survive 20";
  // The damage adds up: the first 20 leaves 10 of the 30 points, and the second uses them up and
  // lights the fuse.
  first->ApplyDamage(20, {0, 0, 1}, {}, nullptr, true, false, false, nullptr, 0, false);
  EXPECT_TRUE(first->armed());
  Ref<ExplosiveObject> firstAlive(first), secondAlive(second);
  // Counted from the second shot, the first barrel blows at about 0.5 s and the second 0.2 s
  // later, at about 0.7 s. The checks at 0.45, 0.55, 0.65 and 0.80 s fall on either side of both.
  Seconds(0.45f);
  EXPECT_TRUE(firstAlive) << "a shot barrel waits for its fuse";
  Seconds(0.1f);
  EXPECT_FALSE(firstAlive);
  ASSERT_TRUE(secondAlive);
  // At 1.5 m the blast deals 120 * (1 - 1.5 / 6) = 90, far more than the neighbour's 30 hit
  // points.
  EXPECT_TRUE(second->armed()) << "caught in the blast";
  Seconds(0.1f);
  EXPECT_TRUE(secondAlive) << "a barrel caught in a blast waits the chain delay";
  Seconds(0.15f);
  EXPECT_FALSE(secondAlive);
  // The bystander is 2 m from the first barrel and 2.5 m from the second, within reach of both.
  EXPECT_EQ(victim->hits.size(), 2u) << "one hit from each barrel";
}

TEST_F(ExplosionTest, MineGoesOffItsDelayAfterABodyLandsOnIt) {
  // Trigger contacts need something that moves: a falling body on the NPC layer.
  GameObject* m = GameObject::Create("Test Mine");
  m->transform()->set_position(kCentre + glm::vec3(0, -1, 0));
  auto* box = m->AddComponent<BoxCollider>();
  box->isTrigger = true;
  // Reaches 0.2 above and below the mine, from -1.2 to -0.8 relative to kCentre. The slab's top is
  // also at -1.2, so the falling body enters the trigger before it can land.
  box->size = {1, 0.4f, 1};
  Wall(kCentre + glm::vec3(0, -1.3f, 0), {4, 0.2f, 4});
  auto* mine = m->AddComponent<Mine>();
  mine->delay = 0.3f;
  // No arming time, so only the delay stands between the contact and the blast.
  mine->armTime = 0.0f;
  mine->explosion = Blast();
  auto* victim = Place<RecordingDamageable>("Walker", kCentre + glm::vec3(0, 0.5f, 0));
  victim->gameObject()->set_layer(9);
  victim->gameObject()->AddComponent<Rigidbody>();
  ASSERT_TRUE(RunUntil([&] { return mine->triggered(); }, 3.0f, "the body to land on the mine"));
  // Taken once the contact is seen, so the fall is not counted in the measured delay.
  const float setOff = Time::time();
  Ref<Mine> alive(mine);
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 2.0f, "the mine to go off"));
  EXPECT_NEAR(Time::time() - setOff, 0.3f, 0.02f);
  EXPECT_EQ(victim->hits.size(), 1u);
}

TEST_F(ExplosionTest, ThrownGrenadeBouncesAndExplodesAtTheEndOfItsFuse) {
  // The floor's top is 1 m below the throw, so at 4 m/s downward the grenade strikes it long
  // before the 2 s fuse ends.
  Wall(kCentre + glm::vec3(0, -1.5f, 0), {20, 1, 20});
  auto* victim = Place<RecordingDamageable>("Near", kCentre + glm::vec3(3, -0.6f, 0));
  GameObject* g = GameObject::Create("Test Grenade");
  g->transform()->set_position(kCentre);
  g->AddComponent<SphereCollider>()->radius = 0.07f;
  g->AddComponent<Rigidbody>()->set_mass(0.4f);
  auto* grenade = g->AddComponent<Grenade>();
  grenade->fuseTime = 2.0f;
  grenade->explosion = Blast();
  Frames(1);
  grenade->Throw({0, -4, 0});
  const float thrown = Time::time();
  Ref<GameObject> alive(g);
  int bounces = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Read only while the grenade exists. The last value seen is kept for the check after the
        // explosion, when the pointer is no longer valid.
        if (alive) bounces = grenade->bounces();
        return !alive;
      },
      3.0f, "the grenade to explode"));
  // The fuse runs from the throw; a bounce neither sets it off nor starts it again.
  EXPECT_NEAR(Time::time() - thrown, 2.0f, 0.05f);
  EXPECT_GE(bounces, 1) << "it struck the floor";
  ASSERT_EQ(victim->hits.size(), 1u);
  EXPECT_TRUE(victim->hits[0].isPlayer) << "a thrown grenade is the player's";
}

TEST_F(ExplosionTest, MissileFliesAtItsSpeedExplodesAtTheWallAndLeavesItsSmoke) {
  Wall(kCentre + glm::vec3(0, 0, 20), {6, 6, 0.5f});
  // Stands 2 m beside the flight line, so the missile passes it by, yet close enough to the point
  // of impact to be in the blast.
  auto* victim = Place<RecordingDamageable>("By The Wall", kCentre + glm::vec3(2, 0, 19));
  GameObject* m = GameObject::Create("Test Missile");
  m->transform()->set_position(kCentre);
  auto* missile = m->AddComponent<Missile>();
  missile->speed = 40.0f;
  // Equal to speed, so the missile neither gains nor loses on the way and the distance flown is
  // simply 40 * t.
  missile->launchSpeed = 40.0f;
  missile->explosion = Blast();
  GameObject* smoke = GameObject::Create("Smoke", m->transform());
  smoke->AddComponent<ParticleSystem>();
  Ref<GameObject> alive(m), smokeAlive(smoke);
  Frames(1);
  const float launched = Time::time();
  Frames(15);  // a quarter second at 40 m/s
  ASSERT_TRUE(alive);
  EXPECT_NEAR(m->transform()->position().z - kCentre.z, 40.0f * (Time::time() - launched), 0.8f);
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 2.0f, "the missile to strike the wall"));
  // The wall is 0.5 thick and centred at 20, so its near face is at 19.75, reached after 19.75 /
  // 40, about 0.49 s.
  EXPECT_NEAR(Time::time() - launched, 19.75f / 40.0f, 0.05f);
  ASSERT_EQ(victim->hits.size(), 1u);
  EXPECT_TRUE(victim->hits[0].isPlayer);
  ASSERT_TRUE(smokeAlive) << "the trail stays to fade";
  // The smoke has to be unparented before the missile is destroyed, or it would go with it.
  EXPECT_EQ(smoke->transform()->parent(), nullptr);
  EXPECT_NEAR(smoke->transform()->position().z, kCentre.z + 19.7f, 0.1f) << "where the missile struck";
  // The loose trail must also clean itself up, within 2.1 s of the strike.
  Seconds(2.1f);
  EXPECT_FALSE(smokeAlive);
}

TEST_F(ExplosionTest, TheLauncherThrowsAGrenadeOrFiresAMissileAlongTheAim) {
  PrefabStore& prefabs = Engine::Current().Service<PrefabStore>();
  GameObject* weapon = GameObject::Create("Launcher Weapon");
  auto* launcher = weapon->AddComponent<ProjectileLauncher>();
  launcher->grenade = prefabs.Get("prefabs/kit/Grenade.json");
  launcher->missile = prefabs.Get("prefabs/kit/Missile.json");
  Frames(1);
  WeaponData grenadeWeapon;
  // Both flags are set here, so isGrenade has to win over isLauncher; the rocket further down sets
  // isLauncher alone and gets the missile.
  grenadeWeapon.isGrenade = true;
  grenadeWeapon.isLauncher = true;
  // The aim has length 2 on purpose: the grenade must still appear just spawnAhead in front and
  // leave at throwSpeed, so the direction has to be normalized.
  launcher->Launch(grenadeWeapon, kCentre, {0, 0, 2}, weapon->transform());
  ASSERT_NE(launcher->last(), nullptr);
  auto* grenade = launcher->last()->GetComponent<Grenade>();
  ASSERT_NE(grenade, nullptr);
  EXPECT_TRUE(grenade->lit());
  EXPECT_NEAR(launcher->last()->transform()->position().z, kCentre.z + launcher->spawnAhead, 1e-4f);
  FixedSteps(1);
  const glm::vec3 v = launcher->last()->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.z, launcher->throwSpeed, 0.2f);
  // The aim is level, so the upward speed is what the launcher adds to a throw.
  EXPECT_GT(v.y, 1.5f) << "thrown up a little";

  WeaponData rocket;
  rocket.isLauncher = true;
  // Aimed along +x while the weapon is unrotated, so the missile's heading can only come from the
  // aim. From here last() refers to the missile.
  launcher->Launch(rocket, kCentre, {1, 0, 0}, weapon->transform());
  ASSERT_NE(launcher->last(), nullptr);
  ASSERT_NE(launcher->last()->GetComponent<Missile>(), nullptr);
  EXPECT_NEAR(glm::dot(launcher->last()->transform()->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace fw::test
