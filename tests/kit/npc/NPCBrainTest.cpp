// NPCBrain: the state rule as a table, and sight in a small world: the player in the
// cone and range is hunted or attacked, a wall or its back hides the player, the
// player behind it is reported for backstabs, and enemies and allies engage each other.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"

namespace fw::test {
namespace {

using S = NPCBrain::State;
constexpr float kFrame = 1.0f / 60.0f;

TEST(NPCBrainRuleTest, TransitionTable) {
  struct Case {
    const char* what;
    S from;
    bool sees, inRange, heard, damaged;
    float lostFor;
    bool follow, waypoints;
    S to;
  };
  const Case cases[] = {
      {"idle sees the player far off: hunts", S::Idle, true, false, false, false, 0, false, false, S::Hunt},
      {"patrol sees the player close: attacks", S::Patrol, true, true, false, false, 0, false, true, S::Attack},
      {"hunt comes into range: attacks", S::Hunt, true, true, false, false, 0, false, false, S::Attack},
      {"attack, target backs off: hunts", S::Attack, true, false, false, false, 0, false, false, S::Hunt},
      {"attack loses sight: searches", S::Attack, false, false, false, false, 0.1f, false, false, S::Search},
      {"hunt loses sight: searches", S::Hunt, false, false, false, false, 0.1f, false, true, S::Search},
      {"search keeps looking", S::Search, false, false, false, false, 3, false, true, S::Search},
      {"search gives up: patrols", S::Search, false, false, false, false, 6, false, true, S::Patrol},
      {"search gives up: idles", S::Search, false, false, false, false, 6, false, false, S::Idle},
      {"search sees it again: hunts", S::Search, true, false, false, false, 3, false, false, S::Hunt},
      {"idle hears a shot: alerted", S::Idle, false, false, true, false, 99, false, false, S::Alerted},
      {"patrol hit by an unseen attacker: alerted", S::Patrol, false, false, false, true, 99, false, true, S::Alerted},
      {"alerted looks on", S::Alerted, false, false, false, false, 2, false, false, S::Alerted},
      {"alerted gives up", S::Alerted, false, false, false, false, 6, false, true, S::Patrol},
      {"ally told to follow", S::Idle, false, false, false, false, 99, true, false, S::Follow},
      {"following ally sees an enemy: attacks", S::Follow, true, true, false, false, 0, true, false, S::Attack},
      {"following ally after the fight: follows again", S::Search, false, false, false, false, 6, true, false,
       S::Follow},
      {"idle with waypoints: patrols", S::Idle, false, false, false, false, 99, false, true, S::Patrol},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NPCBrain::Percept p;
    p.seesTarget = c.sees;
    p.inAttackRange = c.inRange;
    p.heard = c.heard;
    p.damaged = c.damaged;
    p.lostFor = c.lostFor;
    p.searchTime = 5;
    p.followPlayer = c.follow;
    p.hasWaypoints = c.waypoints;
    EXPECT_EQ(static_cast<int>(NPCBrain::Next(c.from, p)), static_cast<int>(c.to));
  }
}

class NPCBrainSightTest : public ::testing::Test {
 protected:
  NPCBrainSightTest() {
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    player = GameObject::Create("Player");
    player->set_tag("Player");
    player->set_layer(8);
    auto* cap = player->AddComponent<CapsuleCollider>();
    cap->height = 1.8f;
    cap->center = {0, 0.9f, 0};
  }
  NPCBrain* Npc(const glm::vec3& at, float yaw, int faction) {
    GameObject* g = GameObject::Create("Soldier");
    g->transform()->set_position(at);
    g->transform()->set_rotation(Transform::FromEuler({0, yaw, 0}));
    g->set_layer(13);
    auto* cap = g->AddComponent<CapsuleCollider>();
    cap->height = 1.8f;
    cap->center = {0, 0.9f, 0};
    auto* b = g->AddComponent<NPCBrain>();
    b->faction = faction;
    return b;
  }
  Engine engine;
  GameObject* player = nullptr;
};

TEST_F(NPCBrainSightTest, SeesThePlayerOnlyInItsConeRangeAndLine) {
  struct Case {
    const char* what;
    glm::vec3 playerAt;
    bool wall;  // a wall halfway along +z
    S state;
    bool behind;
  };
  const Case cases[] = {
      {"ahead in attack range", {0, 0, 10}, false, S::Attack, false},
      {"ahead beyond attack range", {0, 0, 25}, false, S::Hunt, false},
      {"beyond sight", {0, 0, 40}, false, S::Idle, false},
      {"behind a wall", {0, 0, 10}, true, S::Idle, false},
      {"behind its back", {0, 0, -4}, false, S::Idle, true},
      {"at its side, inside the cone", {8, 0, 5}, false, S::Attack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform()->set_position(c.playerAt);
    GameObject* wall = nullptr;
    if (c.wall) {
      wall = GameObject::Create("Wall");
      wall->transform()->set_position({0, 1.5f, 5});
      auto* box = wall->AddComponent<BoxCollider>();
      box->size = {6, 3, 0.4f};
      box->set_enabled(false);  // a new size takes effect when the collider is enabled again
      box->set_enabled(true);
    }
    NPCBrain* b = Npc({0, 0, 0}, 0, 2);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(static_cast<int>(b->state), static_cast<int>(c.state));
    EXPECT_EQ(b->playerIsBehind, c.behind);
    if (c.state == S::Attack || c.state == S::Hunt) {
      EXPECT_EQ(b->target.Get(), player);
    }
    Object::Destroy(b->gameObject());
    if (wall) Object::Destroy(wall);
    engine.Step(kFrame);
  }
}

TEST_F(NPCBrainSightTest, EnemiesAndAlliesEngageAndTheAllyIgnoresThePlayer) {
  player->transform()->set_position({3, 0, 6});  // nearer the enemy, off the line between them
  NPCBrain* enemy = Npc({0, 0, 10}, 180, 2);
  NPCBrain* ally = Npc({0, 0, 0}, 0, 1);
  engine.Step(kFrame);
  engine.Step(kFrame);
  // The enemy's nearest hostile is the player; the ally's is the enemy.
  EXPECT_EQ(enemy->target.Get(), player);
  EXPECT_EQ(ally->target.Get(), enemy->gameObject());
  EXPECT_EQ(ally->targetNPC.Get(), enemy);
  EXPECT_EQ(static_cast<int>(ally->state), static_cast<int>(S::Attack));
  player->transform()->set_position({30, 0, -30});  // the player walks off
  engine.Step(kFrame);
  EXPECT_EQ(enemy->target.Get(), ally->gameObject());
  EXPECT_EQ(enemy->targetNPC.Get(), ally);
  ally->LeaveRegistry();  // the ally dies: the enemy stops seeing a target
  engine.Step(kFrame);
  EXPECT_EQ(static_cast<int>(enemy->state), static_cast<int>(S::Search));
}

}  // namespace
}  // namespace fw::test
