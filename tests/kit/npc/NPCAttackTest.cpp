// NPCAttack: reaction time and bursts in simulated time, the hit chance by distance and
// target speed, melee at close range, damage to the player through IKitPlayer, no
// friendly fire, a muzzle flash that shows per shot until disabled, and tracers,
// impacts and a pooled flash through the scene's weapon effects.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "kit/effects/ObjectPool.h"
#include "kit/effects/PoolItem.h"
#include "kit/effects/WeaponEffects.h"
#include "kit/IDamageable.h"
#include "kit/npc/NPCAttack.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/kit/npc/RecordingKitPlayer.h"

namespace fw {

class CountingDamage : public Behaviour, public IDamageable {
 public:
  int hits = 0;
  void ApplyDamage(float, glm::vec3, glm::vec3, Transform*, bool, bool, bool, Rigidbody*, float, bool) override {
    ++hits;
  }
};
FW_COMPONENT(CountingDamage);

namespace test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NPCAttackTest : public ::testing::Test {
 protected:
  NPCAttackTest() {
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    GameObject* p = Body("Player", {0, 0, 10}, 8);
    p->set_tag("Player");
    player = p->AddComponent<RecordingKitPlayer>();
    GameObject* npc = Body("Soldier", {0, 0, 0}, 13);
    brain = npc->AddComponent<NPCBrain>();
    attack = npc->AddComponent<NPCAttack>();
    attack->accuracy = 1;
    attack->accuracyFalloff = 0;
    attack->movingPenalty = 0;
    attack->reactionTime = 0.5f;
    attack->fireInterval = 0.1f;
    attack->burstCount = 3;
    attack->burstPause = 1.0f;
    flash = GameObject::Create("Flash", npc->transform());
    flash->transform()->localScale = {0.1f, 0.1f, 0.2f};
    flash->SetActive(false);
    attack->muzzleFlash = flash;
    attack->Awake();  // set after AddComponent ran it: take the flash as a scene file would give it
  }
  GameObject* Body(const char* name, const glm::vec3& at, int layer) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(at);
    g->set_layer(layer);
    auto* cap = g->AddComponent<CapsuleCollider>();
    cap->height = 1.8f;
    cap->center = {0, 0.9f, 0};
    return g;
  }
  // Runs until `t` seconds after the first frame.
  void RunTo(float t) {
    if (start < 0) {
      engine.Step(kFrame);
      start = Time::time();
    }
    while (Time::time() - start < t - 1e-4f) engine.Step(kFrame);
  }
  Engine engine;
  RecordingKitPlayer* player = nullptr;
  NPCBrain* brain = nullptr;
  NPCAttack* attack = nullptr;
  GameObject* flash = nullptr;
  float start = -1;
};

TEST_F(NPCAttackTest, ReactionThenBurstsInGameTime) {
  struct Check {
    float at;
    int shots;
  };
  // Reaction 0.5 s, then shots at 0.5, 0.6, 0.7, a pause of 1 s, then 1.7, 1.8, 1.9.
  const Check checks[] = {{0.45f, 0}, {0.55f, 1}, {0.65f, 2}, {0.78f, 3}, {1.6f, 3}, {1.75f, 4}, {2.0f, 6}};
  for (const Check& c : checks) {
    SCOPED_TRACE(c.at);
    RunTo(c.at);
    EXPECT_EQ(attack->shotsFired(), c.shots);
  }
  EXPECT_EQ(static_cast<int>(brain->state), static_cast<int>(NPCBrain::State::Attack));
  ASSERT_EQ(player->hits.size(), 6u);  // every shot aimed true reached the player
  for (const auto& h : player->hits) {
    EXPECT_FLOAT_EQ(h.damage, attack->damage);
    EXPECT_EQ(h.attacker, brain->transform());
    EXPECT_FALSE(h.isMelee);
  }
}

TEST_F(NPCAttackTest, HitChanceFallsWithDistanceAndTargetSpeed) {
  attack->accuracy = 0.9f;
  attack->accuracyFalloff = 0.02f;
  attack->movingPenalty = 0.1f;
  attack->minAccuracy = 0.05f;
  struct Case {
    float distance, speed, chance;
  };
  const Case cases[] = {{0, 0, 0.9f}, {10, 0, 0.7f}, {10, 3, 0.4f}, {30, 0, 0.3f}, {40, 5, 0.05f}, {100, 0, 0.05f}};
  for (const Case& c : cases) EXPECT_NEAR(attack->HitChance(c.distance, c.speed), c.chance, 1e-5f);
}

TEST_F(NPCAttackTest, MeleeAtCloseRange) {
  player->transform()->set_position({0, 0, 1.2f});
  attack->meleeDamage = 25;
  attack->meleeInterval = 1.0f;
  RunTo(2.2f);  // strikes at 0.5 and 1.5
  ASSERT_EQ(player->hits.size(), 2u);
  EXPECT_TRUE(player->hits[0].isMelee);
  EXPECT_FLOAT_EQ(player->hits[0].damage, 25.0f);
  EXPECT_EQ(attack->shotsFired(), 0);
}

TEST_F(NPCAttackTest, NoFriendlyFireAndAFlashPerShotUntilDisabled) {
  // A soldier of the same side stands in the line of fire: it takes nothing, and it
  // covers the player.
  GameObject* friendObj = Body("Friend", {0, 0, 5}, 13);
  friendObj->AddComponent<NPCBrain>()->faction = brain->faction;
  auto* friendDamage = friendObj->AddComponent<CountingDamage>();
  brain->fieldOfView = 170;
  player->transform()->set_position({0.3f, 0, 10});
  RunTo(0.55f);
  EXPECT_EQ(attack->shotsFired(), 0);  // it does not see the player through its friend
  friendObj->transform()->set_position({0, 0, 5});
  // Let it see the player past the friend's shoulder but shoot through the friend's body.
  brain->sightMask = LayerMask::Of(8);
  RunTo(1.2f);
  EXPECT_GT(attack->shotsFired(), 0);
  EXPECT_EQ(friendDamage->hits, 0);
  EXPECT_TRUE(player->hits.empty());
  const int before = attack->shotsFired();
  bool sawFlash = false;
  for (int i = 0; i < 120 && !sawFlash; ++i) {
    engine.Step(kFrame);
    sawFlash = attack->flashShown();
    if (sawFlash) {
      EXPECT_EQ(flash->transform()->localScale, glm::vec3(0.1f, 0.1f, 0.2f));
    }
  }
  EXPECT_TRUE(sawFlash);
  attack->DisableMuzzleFlash();
  for (int i = 0; i < 150; ++i) {
    engine.Step(kFrame);
    EXPECT_FALSE(attack->flashShown());
  }
  EXPECT_GT(attack->shotsFired(), before);
}

TEST_F(NPCAttackTest, TracersImpactsAndAPooledFlashThroughTheSceneEffects) {
  GameObject::Create("Pool")->AddComponent<ObjectPool>();
  auto prefab = [](const char* name) {
    GameObject* p = GameObject::Create(name);
    p->AddComponent<PoolItem>()->lifetime = 5.0f;  // out for the whole test
    p->SetActive(false);
    return p;
  };
  auto* fx = GameObject::Create("Effects")->AddComponent<WeaponEffects>();
  fx->tracer = prefab("Tracer");
  fx->defaultImpact = prefab("Impact");
  fx->muzzleFlash = prefab("Pooled Flash");
  GameObject* wall = GameObject::Create("Wall");  // behind the player, where misses land
  wall->transform()->set_position({0, 2, 14});
  auto* box = wall->AddComponent<BoxCollider>();
  box->size = {30, 4, 0.5f};
  box->set_enabled(false);  // a new size takes effect when the collider is enabled again
  box->set_enabled(true);
  GameObject* muzzle = GameObject::Create("Muzzle", brain->transform());
  muzzle->transform()->localPosition = {0, 1.5f, 0.4f};
  attack->muzzle = muzzle;
  attack->muzzleFlash = nullptr;  // no flash of its own: the pool's is used
  ObjectPool* pool = ObjectPool::Instance.Get();

  RunTo(0.55f);  // one shot, aimed true: it reaches the player
  ASSERT_EQ(attack->shotsFired(), 1);
  ASSERT_EQ(player->hits.size(), 1u);
  EXPECT_EQ(pool->CountOut(fx->tracer.Get()), 1);
  EXPECT_EQ(pool->CountOut(fx->muzzleFlash.Get()), 1);
  EXPECT_EQ(pool->CountOut(fx->defaultImpact.Get()), 0);  // none on the player
  // The tracer runs from the muzzle to the player's capsule.
  float length = 0;
  for (Transform* t : pool->transform()->children())
    if (auto* item = t->gameObject()->GetComponent<PoolItem>(); item && !item->parked() && t->localScale.z > 1)
      length = t->localScale.z;  // only the tracer is stretched along the shot
  const float toPlayer = 10.0f - 0.4f - 0.5f;  // muzzle to the capsule's front (radius 0.5)
  EXPECT_NEAR(length, toPlayer, 0.3f);

  attack->accuracy = 0;  // every further shot passes beside the player into the wall
  attack->minAccuracy = 0;
  RunTo(0.68f);
  ASSERT_EQ(attack->shotsFired(), 2);
  EXPECT_EQ(player->hits.size(), 1u);
  EXPECT_EQ(pool->CountOut(fx->tracer.Get()), 2);
  EXPECT_EQ(pool->CountOut(fx->defaultImpact.Get()), 1);

  attack->showEffects = false;
  RunTo(0.78f);
  ASSERT_EQ(attack->shotsFired(), 3);
  EXPECT_EQ(pool->CountOut(fx->tracer.Get()), 2);
}

}  // namespace
}  // namespace test
}  // namespace fw
