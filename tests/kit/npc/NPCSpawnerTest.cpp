// NPCSpawner: the spawn rules (count, cap, delay, unlimited, pause, a death freeing a
// place), the placement hook and its silent answer, and refused scene values.
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/log/Log.h"
#include "kit/INPCPlacement.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw {

// A placement hook that answers `place` (null: no answer) and counts the questions.
class RecordingPlacement : public Behaviour, public INPCPlacement {
 public:
  Transform* place = nullptr;
  int asked = 0;
  Transform* GetSpawnTransform() override {
    // Counted before answering, so a question that gets null for an answer is counted too.
    ++asked;
    return place;
  }
};
FW_COMPONENT(RecordingPlacement);

namespace test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a registry, an inactive soldier as the template and a log capture. Spawner()
// makes the component under test, the test sets its rules, and Run() plays the frames and collects
// the copies.
class NPCSpawnerTest : public ::testing::Test {
 protected:
  NPCSpawnerTest() {
    // The switch is global, so the destructor turns terminal output on again for the tests that
    // follow.
    Log::SetTerminal(false);
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    // The template stays inactive, so it is no live NPC itself; copies are activated
    // by the test as the scene's prefab copies are.
    templ = GameObject::Create("Soldier");
    templ->AddComponent<NPCBrain>();
    templ->SetActive(false);
  }
  ~NPCSpawnerTest() override { Log::SetTerminal(true); }

  NPCSpawner* Spawner(const glm::vec3& at) {
    GameObject* g = GameObject::Create("Spawner A");
    g->transform()->set_position(at);
    auto* s = g->AddComponent<NPCSpawner>();
    // Only the template is set here. The rules have to be set before the first Run, as the spawner
    // may act in its first frame.
    s->NPCPrefab = templ;
    return s;
  }
  // Runs `seconds` of frames; activates each new copy, and when `killEach`, lets every
  // live copy die (unregister) in the frame after it appeared.
  std::vector<GameObject*> Run(float seconds, bool killEach = false) {
    std::vector<GameObject*> copies;
    // Adding 0.5 rounds to the nearest frame. Without it a quotient that falls just under 6, as
    // 0.1 s may in float, would be cut to 5.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.Step(kFrame);
      for (NPCBrain* b : GameObject::FindObjectsOfType<NPCBrain>(true)) {
        // An inactive brain other than the template's is a copy not yet collected. Activating it
        // makes this test skip it from then on, so each copy is listed once.
        if (b->gameObject() == templ || b->gameObject()->activeSelf()) continue;
        b->gameObject()->SetActive(true);
        copies.push_back(b->gameObject());
        // The brain leaves the registry but its object stays in the scene, so the place must come
        // free through the death and not through a missing object.
        if (killEach) b->LeaveRegistry();
      }
    }
    return copies;
  }

  // Declared before the engine and so destroyed after it, which keeps the capture alive while the
  // engine shuts down.
  LogCapture log;
  Engine engine;
  GameObject* templ = nullptr;
};

TEST_F(NPCSpawnerTest, RulesTable) {
  struct Case {
    const char* what;
    int count, cap;
    float delay;
    bool unlimited, pause, killEach;
    float seconds;
    // The total ever spawned and the number still alive at the end; they differ in the rows where
    // every copy dies.
    int spawned, active;
  };
  // The first copy comes at once and the delay lies between copies. A delay of 1 over 2.5 s gives
  // spawns at 0, 1 and 2, so three; 0.25 over 1.1 s gives 0, 0.25, 0.5, 0.75 and 1, so five.
  // Unlimited lifts the count only: the cap and the delay still hold, and a cap of 0 spawns
  // nothing.
  const Case cases[] = {
      {"count bounds the total", 3, 10, 0.0f, false, false, false, 1.0f, 3, 3},
      {"cap bounds the live ones", 5, 2, 0.0f, false, false, false, 1.0f, 2, 2},
      {"delay spaces the spawns", 10, 10, 1.0f, false, false, false, 2.5f, 3, 3},
      {"first spawn waits for nothing", 10, 10, 5.0f, false, false, false, 0.1f, 1, 1},
      {"unlimited ignores the count", 0, 3, 0.0f, true, false, false, 1.0f, 3, 3},
      {"unlimited still waits the delay", 0, 10, 0.5f, true, false, false, 1.2f, 3, 3},
      {"paused spawns nothing", 5, 5, 0.0f, false, true, false, 1.0f, 0, 0},
      {"count 0 spawns nothing", 0, 5, 0.0f, false, false, false, 1.0f, 0, 0},
      {"cap 0 spawns nothing", 5, 0, 0.0f, true, false, false, 1.0f, 0, 0},
      {"a death frees a place under the cap", 4, 1, 0.0f, false, false, true, 1.0f, 4, 0},
      {"unlimited with deaths keeps spawning", 0, 1, 0.25f, true, false, true, 1.1f, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NPCSpawner* s = Spawner({0, 0, 0});
    s->NPCCount = c.count;
    s->maxActiveNPCs = c.cap;
    s->spawnDelay = c.delay;
    s->unlimitedSpawning = c.unlimited;
    s->pauseSpawning = c.pause;
    auto copies = Run(c.seconds, c.killEach);
    EXPECT_EQ(s->spawnedNPCs(), c.spawned);
    // The spawner's own counter is checked against the copies really found in the scene.
    EXPECT_EQ(static_cast<int>(copies.size()), c.spawned);
    EXPECT_EQ(s->activeNPCs(), c.active);
    for (GameObject* g : copies) Object::Destroy(g);
    // The spawner has to go with its copies, or an unlimited one would keep spawning and its
    // copies would be counted in the next row.
    Object::Destroy(s->gameObject());
    engine.Step(kFrame);
  }
}

TEST_F(NPCSpawnerTest, UnpausingResumesAndDestroyedNpcsFreeTheirPlace) {
  NPCSpawner* s = Spawner({0, 0, 0});
  s->NPCCount = 3;
  s->maxActiveNPCs = 1;
  s->spawnDelay = 0;
  s->pauseSpawning = true;
  EXPECT_TRUE(Run(0.5f).empty());
  s->pauseSpawning = false;
  auto first = Run(0.5f);
  ASSERT_EQ(first.size(), 1u);
  // A copy knows the spawner it came from.
  EXPECT_EQ(first[0]->GetComponent<NPCBrain>()->spawner.Get(), s);
  // Removed without a death (its object destroyed): its place is free again.
  Object::Destroy(first[0]);
  auto second = Run(0.5f);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_EQ(s->activeNPCs(), 1);
  // Two of the three allowed: the cap of 1 holds the third back while the second lives.
  EXPECT_EQ(s->spawnedNPCs(), 2);
}

TEST_F(NPCSpawnerTest, PlacesAtTheHooksAnswerAndLogsItsName) {
  GameObject* gate = GameObject::Create("Gate B");
  gate->transform()->set_position({5, 0, 7});
  // Yaw 90 turns forward from +z to +x, the direction the copies are checked for below, so the
  // rotation is proved to be taken over along with the position.
  gate->transform()->set_rotation(Transform::FromEuler({0, 90, 0}));
  auto* hook = GameObject::Create("Spawn Handler")->AddComponent<RecordingPlacement>();
  hook->place = gate->transform();
  NPCSpawner* s = Spawner({-3, 0, 0});
  s->NPCCount = 2;
  s->spawnDelay = 0;
  auto copies = Run(0.5f);
  ASSERT_EQ(copies.size(), 2u);
  // The hook is asked anew for each copy, so its answer may change between spawns.
  EXPECT_EQ(hook->asked, 2);
  for (GameObject* g : copies) {
    EXPECT_LT(glm::distance(g->transform()->position(), glm::vec3(5, 0, 7)), 1e-4f);
    EXPECT_LT(glm::distance(g->transform()->forward(), glm::vec3(1, 0, 0)), 1e-4f);
  }
  EXPECT_EQ(log.Count("Gate B"), 2);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "no spawn place"));
}

TEST_F(NPCSpawnerTest, SilentHookSpawnsAtTheSpawnerAndSaysSoOnce) {
  auto* hook = GameObject::Create("Spawn Handler")->AddComponent<RecordingPlacement>();
  NPCSpawner* s = Spawner({-3, 0, 2});
  s->NPCCount = 3;
  s->spawnDelay = 0;
  auto copies = Run(0.5f);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(hook->asked, 3);
  // With no answer the spawner's own position is used, and the spawn is not dropped.
  for (GameObject* g : copies) EXPECT_LT(glm::distance(g->transform()->position(), glm::vec3(-3, 0, 2)), 1e-4f);
  // Three unanswered questions give a single warning, so a long-running spawner does not flood the
  // log.
  EXPECT_EQ(log.Count("no spawn place was answered"), 1);
  EXPECT_EQ(log.Count("Spawner A"), 3 + 1);  // each spawn's place, and the one warning
}

TEST_F(NPCSpawnerTest, BadSceneValuesNameTheFileAndPath) {
  SceneFiles files;
  // One prefab with a brain and one without: the first makes the other fields the only possible
  // fault, the second is itself what must be refused.
  files.Write("prefabs/Soldier.json", R"({"object": {"name": "Soldier", "components": [{"type": "NPCBrain"}]}})");
  files.Write("prefabs/Crate.json", R"({"object": {"name": "Crate"}})");
  struct Case {
    const char* fields;
    const char* path;  // null: loads
    const char* expected;
  };
  const char* at = "/objects/0/components/0/fields/";
  // A missing NPCPrefab is reported under the path the field would have had. The last row shows
  // that 0 is still allowed for the count and the delay; only negative values are refused.
  const Case cases[] = {
      {R"({"NPCCount": 2})", "NPCPrefab", "an NPC template"},
      {R"({"NPCPrefab": {"prefab": "prefabs/Crate.json"}})", "NPCPrefab", "with an NPCBrain"},
      {R"({"NPCPrefab": {"prefab": "prefabs/Soldier.json"}, "NPCCount": -1})", "NPCCount", "0 or more"},
      {R"({"NPCPrefab": {"prefab": "prefabs/Soldier.json"}, "spawnDelay": -0.5})", "spawnDelay", "0 seconds or more"},
      {R"({"NPCPrefab": {"prefab": "prefabs/Soldier.json"}, "maxActiveNPCs": -2})", "maxActiveNPCs", "0 or more"},
      {R"({"NPCPrefab": {"prefab": "prefabs/Soldier.json"}, "NPCCount": 0, "spawnDelay": 0})", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string text =
        std::string(R"({"objects": [{"name": "Spawner", "components": [{"type": "NPCSpawner", "fields": )") + c.fields +
        "}]}]}";
    Scene scene("Bad", -1);
    try {
      SceneLoader::BuildScene(scene, nlohmann::json::parse(text), "scenes/Bad.json");
      // Reached only when nothing was thrown, so it fails the rows that expect an error.
      EXPECT_EQ(c.path, nullptr) << "loaded";
    } catch (const DataError& e) {
      // ASSERT stops the test here if a row that should load throws, because the null path must
      // not reach the string addition below.
      ASSERT_NE(c.path, nullptr) << e.what();
      EXPECT_EQ(e.file(), "scenes/Bad.json");
      EXPECT_EQ(e.jsonPath(), std::string(at) + c.path);
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace fw
