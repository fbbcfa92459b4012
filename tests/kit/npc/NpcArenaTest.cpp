// The NPC test arena (scene 10): it loads with its seven soldiers registered, the enemies patrol,
// the two groups find each other across the cover and fight, and the spawners send
// reinforcements by their delay and cap.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

class NpcArenaTest : public GameFixture {
 protected:
  void SetUp() override { LoadScene(BuildIndexOf("scenes/NpcArena.json")); }
};

TEST_F(NpcArenaTest, GroupsPatrolFindEachOtherAndFightWhileSpawnersReinforce) {
  Frames(2);
  NPCRegistry* registry = NPCRegistry::Find();
  ASSERT_NE(registry, nullptr);
  // Seven placed soldiers and the first reinforcement of each spawner.
  EXPECT_EQ(registry->Npcs.size(), 9u);
  auto* enemy = Find("Enemy 1")->GetComponent<NPCBrain>();
  EXPECT_EQ(static_cast<int>(enemy->state), static_cast<int>(NPCBrain::State::Patrol));
  const glm::vec3 start = enemy->transform()->position();
  auto engaged = [&] {
    int enemies = 0, allies = 0;
    for (NPCBrain* b : registry->Npcs) {
      const bool fighting = b->state == NPCBrain::State::Attack && b->target;
      if (fighting && b->IsFriendly() && b->targetNPC && !b->targetNPC->IsFriendly()) ++allies;
      if (fighting && !b->IsFriendly() && b->targetNPC && b->targetNPC->IsFriendly()) ++enemies;
    }
    return enemies > 0 && allies > 0;
  };
  EXPECT_TRUE(RunUntil(engaged, 60, "an ally and an enemy attacking each other"));
  EXPECT_GT(glm::distance(enemy->transform()->position(), start), 1.0f);  // it moved from its post
  auto* spawner = Find("Spawner 1")->GetComponent<NPCSpawner>();
  Seconds(20);
  EXPECT_EQ(spawner->spawnedNPCs(), 2);  // capped at two alive: nobody dies without the game's damage
  EXPECT_LE(spawner->activeNPCs(), 2);
}

}  // namespace
}  // namespace fw::test
