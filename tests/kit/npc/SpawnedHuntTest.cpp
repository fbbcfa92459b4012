// Spawned soldiers that hunt the player walk around a wall to reach the player.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"

namespace fw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SpawnedHuntTest, SpawnedHuntersReachThePlayerAroundAWall) {
  Log::SetTerminal(false);
  Engine engine;
  std::vector<NavShape> shapes;
  auto box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool ground) {
    GameObject* g = GameObject::Create(name);
    g->transform()->localPosition = at;
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    c->set_enabled(false);  // a new size takes effect when the collider is enabled again
    c->set_enabled(true);
    shapes.push_back(NavShape::Box(at, size * 0.5f, ground));
  };
  box("Floor", {0, -0.5f, 0}, {30, 1, 30}, true);
  box("Wall", {0, 1.5f, 0}, {12, 3, 0.5f}, false);  // across the straight way, open at both ends
  engine.Service<NavService>().Bake(shapes);
  GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
  GameObject* player = GameObject::Create("Player");
  player->set_tag("Player");
  player->set_layer(8);
  player->transform()->set_position({0, 0, 6});
  auto* cap = player->AddComponent<CapsuleCollider>();
  cap->height = 1.8f;
  cap->center = {0, 0.9f, 0};

  GameObject* soldier = engine.Service<PrefabStore>().Get("prefabs/npc/EnemySoldier.json");
  auto* tb = soldier->GetComponent<NPCBrain>();
  tb->huntPlayer = true;
  tb->attackRange = 2.0f;  // close in instead of shooting from afar
  GameObject* s = GameObject::Create("Spawner");
  s->transform()->set_position({0, 0.05f, -6});
  auto* spawner = s->AddComponent<NPCSpawner>();
  spawner->NPCPrefab = soldier;
  spawner->NPCCount = 2;
  spawner->spawnDelay = 1;
  spawner->maxActiveNPCs = 2;

  auto reached = [&] {
    NPCRegistry* r = NPCRegistry::Find();
    if (r->Npcs.size() < 2) return false;
    for (NPCBrain* b : r->Npcs)
      if (glm::distance(b->transform()->position(), player->transform()->position()) > 3.0f) return false;
    return true;
  };
  bool ok = false;
  for (int i = 0; i < 60 * 40 && !ok; ++i) {
    engine.Step(kFrame);
    ok = reached();
  }
  EXPECT_TRUE(ok) << "both hunters within 3 m of the player in 40 s";
  for (NPCBrain* b : NPCRegistry::Find()->Npcs) {
    EXPECT_EQ(b->target.Get(), player);
    EXPECT_GT(b->transform()->position().z, 0.25f);  // on the player's side of the wall
    EXPECT_GT(b->transform()->position().y, -0.1f);  // on the floor
  }
  Log::SetTerminal(true);
}

}  // namespace
}  // namespace fw::test
