// NPCRegistry: brains register when they first run and leave when they die or are
// destroyed; every unregister sets the enemy-died flag; move orders reach only the
// NPCs that follow the player, and only allies that follow on use take the command.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"

namespace fw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NPCRegistryTest : public ::testing::Test {
 protected:
  NPCRegistryTest() { registry = GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>(); }
  NPCBrain* Npc(int faction, bool followOnUse = false) {
    auto* b = GameObject::Create("Soldier")->AddComponent<NPCBrain>();
    b->faction = faction;
    b->followOnUse = followOnUse;
    return b;
  }
  Engine engine;
  NPCRegistry* registry = nullptr;
};

TEST_F(NPCRegistryTest, FindFollowsTheSceneObjectThatCarriesIt) {
  EXPECT_EQ(NPCRegistry::Find(), registry);
  registry->gameObject()->SetActive(false);
  EXPECT_EQ(NPCRegistry::Find(), nullptr);
  registry->gameObject()->SetActive(true);
  EXPECT_EQ(NPCRegistry::Find(), registry);
  registry->gameObject()->set_name("Old Manager");
  EXPECT_EQ(NPCRegistry::Find(), nullptr);
  auto* next = GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
  EXPECT_EQ(NPCRegistry::Find(), next);
  Object::Destroy(next->gameObject());
  engine.Step(kFrame);
  EXPECT_EQ(NPCRegistry::Find(), nullptr);
}

TEST_F(NPCRegistryTest, LiveListAndTheEnemyDiedFlag) {
  EXPECT_EQ(NPCRegistry::Find(), registry);
  NPCBrain* a = Npc(2);
  NPCBrain* b = Npc(1);
  EXPECT_TRUE(registry->Npcs.empty());  // registration waits for Start
  engine.Step(kFrame);
  ASSERT_EQ(registry->Npcs.size(), 2u);
  registry->Register(a);  // twice changes nothing
  EXPECT_EQ(registry->Npcs.size(), 2u);
  EXPECT_FALSE(registry->enemyDied);

  a->LeaveRegistry();  // a death
  EXPECT_TRUE(registry->enemyDied);
  EXPECT_FALSE(registry->Contains(a));
  EXPECT_TRUE(registry->Contains(b));

  registry->enemyDied = false;  // the reader clears it
  a->LeaveRegistry();           // a second call of one death unregisters nothing more
  EXPECT_FALSE(registry->enemyDied);

  registry->Unregister(a);  // every unregister sets the flag, listed or not
  EXPECT_TRUE(registry->enemyDied);

  registry->enemyDied = false;
  Object::Destroy(b->gameObject());  // removed alive: it leaves the list too
  engine.Step(kFrame);
  EXPECT_TRUE(registry->Npcs.empty());
  EXPECT_TRUE(registry->enemyDied);
}

TEST_F(NPCRegistryTest, ABrainThatDiesBeforeItsFirstFrameIsNeverListed) {
  NPCBrain* early = Npc(2);
  early->LeaveRegistry();  // killed in the frame it appeared, before its Start
  NPCBrain* other = Npc(2);
  engine.Step(kFrame);
  EXPECT_FALSE(registry->Contains(early));
  ASSERT_TRUE(registry->Contains(other));

  // Once destroyed, neither may stay in the list the target search walks.
  Object::Destroy(early->gameObject());
  Object::Destroy(other->gameObject());
  engine.Step(kFrame);
  EXPECT_TRUE(registry->Npcs.empty());
}

TEST_F(NPCRegistryTest, FollowCommandAndMoveOrders) {
  struct Case {
    int faction;
    bool followOnUse;
    bool follows;  // after one CommandNPC
  };
  const Case cases[] = {{1, true, true}, {1, false, false}, {2, true, false}, {3, false, false}};
  std::vector<NPCBrain*> npcs;
  for (const Case& c : cases) {
    npcs.push_back(Npc(c.faction, c.followOnUse));
    npcs.back()->CommandNPC();
  }
  engine.Step(kFrame);
  registry->MoveFolowingNpcs({4, 0, -2});
  for (size_t i = 0; i < npcs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(npcs[i]->followPlayer, cases[i].follows);
    EXPECT_EQ(npcs[i]->hasCommandedPoint, cases[i].follows);
  }
  EXPECT_EQ(npcs[0]->commandedPoint, glm::vec3(4, 0, -2));
  npcs[0]->CommandNPC();  // a second use: it stays
  EXPECT_FALSE(npcs[0]->followPlayer);
  registry->MoveFolowingNpcs({9, 0, 9});
  EXPECT_FALSE(npcs[0]->hasCommandedPoint);
}

}  // namespace
}  // namespace fw::test
