// Enemy spawning: the target's shares among the first three spawners, exactly the
// target's NPCs with unlimited spawning off, every spawner as a place, the player's
// start point.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/mission/EnemySpawnHandler.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"
#include "tests/game/mission/MissionFixture.h"

namespace fw::test {
namespace {

// Drives the spawn handler through small missions built in code: a campaign supplies the target,
// spawners and start points are laid out, and the handler built last ties them together. The tests
// then run frames and read back the spawners' counts, the NPC copies and the player's pose.
// Campaign comes first in each test because the shares are worked out from its level's target.
// Objects are looked up and destroyed by name, so a test that builds several missions has to clear
// the old one before the next.
class EnemySpawnHandlerTest : public MissionFixture {
 protected:
  EnemySpawnHandlerTest() {
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    templ_ = GameObject::Create("Soldier");
    templ_->AddComponent<NPCBrain>();
    templ_->SetActive(false);
  }

  // Spawners with the given scene counts, "Spawner 0", "Spawner 1", ... 10 m apart on
  // x, one spawn every 0.25 s under a cap of 50.
  std::vector<NPCSpawner*> Spawners(const std::vector<int>& counts) {
    // Spawner i stands at x = 10 * i, so five spawners stand at 0, 10, 20, 30 and 40 and an NPC's
    // x can tell which place it appeared at.
    std::vector<NPCSpawner*> out;
    for (size_t i = 0; i < counts.size(); ++i) {
      Build("Spawner " + std::to_string(i), [&](GameObject* g) {
        g->transform()->set_position({10.0f * static_cast<float>(i), 0, 0});
        auto* s = g->AddComponent<NPCSpawner>();
        s->NPCPrefab = templ_;
        s->NPCCount = counts[i];
        s->spawnDelay = 0.25f;
        s->maxActiveNPCs = 50;
        out.push_back(s);
      });
    }
    return out;
  }

  GameObject* Point(const std::string& name, glm::vec3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(at);
    return g;
  }

  // The fields are filled while the object is still inactive, so the handler goes live with its
  // lists complete. The changes to the spawners and the player are read only after at least one
  // frame.
  EnemySpawnHandler* Handler(const std::vector<NPCSpawner*>& spawners, const std::vector<GameObject*>& points,
                             GameObject* player) {
    EnemySpawnHandler* h = nullptr;
    Build("Spawning", [&](GameObject* g) {
      h = g->AddComponent<EnemySpawnHandler>();
      for (NPCSpawner* s : spawners) h->NPCSpawners.emplace_back(s);
      for (GameObject* p : points) h->PlayerSpawnPoints.emplace_back(p);
      h->Player = player;
    });
    return h;
  }

  GameObject* Player() {
    GameObject* p = GameObject::Create("Player");
    // The pose is unlike any start point's and the object is inactive, so being moved, being
    // activated and keeping the 90 degree turn can each be told apart.
    p->transform()->set_position({0, 0, -50});
    p->transform()->set_rotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    p->SetActive(false);
    return p;
  }

  // The spawned NPCs (the template's copies).
  std::vector<NPCBrain*> Copies() const {
    std::vector<NPCBrain*> out;
    // The search includes inactive objects, so the template turns up as well and is left out by
    // its pointer.
    for (NPCBrain* b : GameObject::FindObjectsOfType<NPCBrain>(true))
      if (b->gameObject() != templ_) out.push_back(b);
    return out;
  }

  GameObject* templ_ = nullptr;
};

TEST_F(EnemySpawnHandlerTest, TheTargetIsSharedAmongTheFirstThreeSpawners) {
  struct Case {
    int target;
    std::vector<int> counts;  // of the first three spawners after the start
    bool error;
  };
  // The remainder goes to the later spawners: 10 is 3 each with 1 over, giving 3, 3, 4, and 11 has
  // 2 over, giving 3, 4, 4. A target of 2 is less than one each, so an error is logged and the
  // scene counts 5, 6, 7 stay.
  const Case cases[] = {{9, {3, 3, 3}, false}, {10, {3, 3, 4}, false}, {11, {3, 4, 4}, false}, {2, {5, 6, 7}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Campaign(c.target, 120);
    // Drops what earlier cases logged, so the error check covers this case alone.
    log().Clear();
    std::vector<NPCSpawner*> s = Spawners({5, 6, 7, 8});
    // Paused spawners spend none of their count, so NPCCount still holds the share when it is
    // read, and no NPC copies are left over for the next case.
    for (NPCSpawner* each : s) each->pauseSpawning = true;
    Handler(s, {Point("Start", {0, 0, 0})}, Player());
    Frames(1);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s[i]->NPCCount, c.counts[i]) << i;
    EXPECT_EQ(s[3]->NPCCount, 8) << "a further spawner keeps its scene count";
    EXPECT_EQ(log().Contains(LogLevel::Error, "Error"), c.error);
    // The next case reuses these names and begins without a frame in between, hence the immediate
    // destruction.
    for (const char* n : {"GameManager", "Spawning", "Start", "Player", "Spawner 0", "Spawner 1", "Spawner 2", "Spawner 3"})
      Object::DestroyImmediate(GameObject::Find(n));
  }
}

TEST_F(EnemySpawnHandlerTest, WithUnlimitedSpawningOffExactlyTheTargetsNpcsAppear) {
  Campaign(10, 120);
  std::vector<NPCSpawner*> s = Spawners({1, 1, 1, 0});
  Handler(s, {Point("Start", {0, 0, 0})}, Player());
  // At one spawn every 0.25 s the largest share, 4, is out after about a second; the remaining
  // time would let any surplus NPC show up.
  Seconds(5);
  EXPECT_EQ(s[0]->spawnedNPCs(), 3);
  EXPECT_EQ(s[1]->spawnedNPCs(), 3);
  EXPECT_EQ(s[2]->spawnedNPCs(), 4);
  EXPECT_EQ(s[3]->spawnedNPCs(), 0);
  EXPECT_EQ(Copies().size(), 10u);
}

TEST_F(EnemySpawnHandlerTest, EverySpawnerServesAsAPlaceForEverySpawn) {
  Campaign(9, 120);
  std::vector<NPCSpawner*> s = Spawners({0, 0, 0, 0, 0});
  EnemySpawnHandler* h = Handler(s, {Point("Start", {0, 0, 0})}, Player());
  std::map<Transform*, int> drawn;
  constexpr int kDraws = 1000;
  for (int i = 0; i < kDraws; ++i) ++drawn[h->GetSpawnTransform()];
  // Checked before the lookups below, since indexing the map with a place never drawn would add it
  // with a count of 0.
  ASSERT_EQ(drawn.size(), s.size());
  for (NPCSpawner* each : s) {
    // An even draw gives 1000 / 5 = 200 per place. The margin of 60 is more than four standard
    // deviations (about 12.6), so chance alone hardly ever breaks it.
    EXPECT_GT(drawn[each->transform()], kDraws / 5 - 60) << each->name();
    EXPECT_LT(drawn[each->transform()], kDraws / 5 + 60) << each->name();
  }
  // The kit's spawners ask it: the first three spawners' NPCs appear at all five places.
  Seconds(2);
  // Four different x values cannot come from three places. All five are not demanded, because nine
  // random draws may miss one.
  std::set<float> xs;
  for (NPCBrain* b : Copies()) xs.insert(b->transform()->position().x);
  EXPECT_EQ(Copies().size(), 9u);
  EXPECT_GT(xs.size(), 3u) << "NPCs appear at the further spawners' places too";
}

TEST_F(EnemySpawnHandlerTest, ThePlayerStartsAtASpawnPointAndIsActivated) {
  Campaign(9, 120);
  GameObject* player = Player();
  // Taken before the handler exists, as the handler is what moves and activates the player.
  const glm::quat turned = player->transform()->rotation();
  std::vector<GameObject*> points = {Point("A", {1, 0, 2}), Point("B", {-5, 1, 7}), Point("C", {30, 0, -4})};
  Handler(Spawners({1, 1, 1}), points, player);
  Frames(1);
  EXPECT_TRUE(player->activeSelf());
  bool atOne = false;
  // Any of the points will do, since the test does not fix which one is picked.
  for (GameObject* p : points) atOne = atOne || glm::distance(p->transform()->position(), player->transform()->position()) < 1e-4f;
  EXPECT_TRUE(atOne);
  EXPECT_NEAR(glm::dot(player->transform()->rotation(), turned), 1.0f, 1e-5f) << "the rotation is kept";
}

TEST_F(EnemySpawnHandlerTest, OneSpawnPointAlwaysStartsThePlayerThere) {
  // Repeated on fresh missions, so a pick that only sometimes lands on the sole point would be
  // noticed.
  for (int attempt = 0; attempt < 5; ++attempt) {
    Campaign(9, 120);
    GameObject* player = Player();
    Handler(Spawners({1, 1, 1}), {Point("Only", {4, 0, 9})}, player);
    Frames(1);
    EXPECT_LT(glm::distance(player->transform()->position(), glm::vec3(4, 0, 9)), 1e-4f);
    for (const char* n : {"GameManager", "Spawning", "Only", "Player", "Spawner 0", "Spawner 1", "Spawner 2"})
      Object::DestroyImmediate(GameObject::Find(n));
  }
}

}  // namespace
}  // namespace fw::test
