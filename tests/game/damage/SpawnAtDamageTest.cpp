// SpawnAtDamage on the mission soldier: one blood effect from the pool in each frame
// whose hits took hit points, at the weapon effects' last flesh hit, none in a frame
// without a loss.
#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "game/player/SpawnAtDamage.h"
#include "kit/effects/ObjectPool.h"
#include "kit/effects/WeaponEffects.h"
#include "tests/game/damage/DamageFixture.h"

namespace fw::test {
namespace {

class SpawnAtDamageTest : public DamageFixture {};

TEST_F(SpawnAtDamageTest, OneEffectPerFrameThatLostHitPoints) {
  auto* pool = Make("Object Pool", {0, 0, 0})->AddComponent<ObjectPool>();
  GameObject* fx = Make("Weapon Effects", {0, 0, 0});
  fx->SetActive(false);
  auto* effects = fx->AddComponent<WeaponEffects>();
  effects->fleshImpact = Make("Flesh Impact", {0, 0, 0});
  fx->SetActive(true);
  CharacterDamage* npc = Soldier(kEnemy, {0, 0, 4}, 180);
  auto* spawner = npc->GetComponent<SpawnAtDamage>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_TRUE(spawner->effect);
  Frames(1);
  EXPECT_EQ(spawner->characterDamage.Get(), npc);
  Collider* chest = npc->transform()->Find("Pelvis/Chest")->gameObject()->GetComponent<Collider>();

  struct Frame {
    std::vector<float> hits;
    int out;  // effects out of the pool after the frame
  };
  const Frame frames[] = {{{}, 0}, {{10, 5}, 1}, {{}, 1}, {{0}, 1}, {{7}, 2}};
  glm::vec3 flesh{0.3f, 1.4f, 3.8f};
  for (const Frame& f : frames) {
    SCOPED_TRACE(testing::Message() << "hits " << f.hits.size() << ", out " << f.out);
    flesh.x += 0.1f;
    effects->Impact(chest, flesh, {0, 0, -1}, "Flesh");
    for (float h : f.hits) PlainHit(npc, h);
    Frames(1);
    EXPECT_EQ(pool->CountOut(spawner->effect.Get()), f.out);
    EXPECT_FLOAT_EQ(spawner->lastHitPoints, npc->hitPoints);
  }
  int near = 0;
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Untagged"))
    if (g->name().find("Blood") != std::string::npos && g->activeInHierarchy() &&
        glm::distance(g->transform()->position(), flesh) < 1e-4f)
      ++near;
  EXPECT_EQ(near, 1);  // the last one where the last flesh hit was
}

}  // namespace
}  // namespace fw::test
