// A scene's navigation: the grid baked at load from its static colliders (ground
// layers named by its NavSurface), an agent on a character capsule walking it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavPatrol.h"
#include "engine/nav/NavService.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::test {
namespace {

// A 20 m floor; a wall across the middle from z −10 to 6; a crate on the Player layer
// (not ground) in the way; an agent on a capsule at (−5, 0, 0).
constexpr const char* kArena = R"({"objects": [
  {"name": "Nav", "components": [{"type": "NavSurface", "fields": {"groundLayers": ["Default"]}}]},
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
  {"name": "Wall", "transform": {"position": [0, 1.5, -2]},
   "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 3, 16]}}]},
  {"name": "Crate", "layer": "Player", "transform": {"position": [-3, 0.5, 2]},
   "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
  {"name": "Agent", "transform": {"position": [-5, 0, 0]},
   "components": [{"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "radius": 0.4, "height": 1.8}},
                  {"type": "NavAgent", "fields": {"radius": 0.4}}]}]})";

// The grid goes with the scene whose surface baked it: a scene without a surface
// holds none, and the next arena's grid replaces the last one's.
TEST(NavSceneTest, GridGoesWithItsSceneAndTheNextSceneBakesItsOwn) {
  Log::SetTerminal(false);
  Engine engine;
  SceneFiles files;
  files.Write("scenes/arena.json", kArena);
  files.Write("scenes/menu.json", R"({"objects": [{"name": "Title"}]})");
  files.Build({"scenes/arena.json", "scenes/menu.json"});
  struct Case {
    int scene;
    bool grid;
  };
  // The order matters: menu after arena shows that the old grid is dropped, arena after menu that
  // a new one is baked, and arena twice running that a reload still ends with one grid of the
  // right size.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{0, true}, Case{0, true}, Case{1, false}}) {
    engine.LoadSceneNow(c.scene);
    engine.Step(1.0f / 60.0f);
    const NavGrid& grid = engine.Service<NavService>().grid();
    SCOPED_TRACE("scene " + std::to_string(c.scene));
    EXPECT_EQ(!grid.empty(), c.grid);
    // Memory is checked beside empty(), so a grid that merely reports itself empty while holding
    // on to its cells fails here.
    EXPECT_EQ(grid.MemoryBytes() > 0, c.grid);
    if (c.grid) {
      // The floor is 20 m wide, so 40 cells means cells of 0.5 m; the scene sets no cellSize and
      // this relies on the default.
      EXPECT_EQ(grid.width(), 40);
    }
  }
}

TEST(NavSceneTest, GridBakedAtLoadFromStaticCollidersAndWalkedOnTheCapsule) {
  Log::SetTerminal(false);
  Engine engine;
  SceneFiles files;
  files.Write("scenes/arena.json", kArena);
  files.Build({"scenes/arena.json"});
  engine.LoadSceneNow(0);
  auto* agent = GameObject::Find("Agent")->GetComponent<NavAgent>();
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));  // before the first frame: planned after the bake
  engine.Step(1.0f / 60.0f);
  const NavGrid& grid = engine.Service<NavService>().grid();
  ASSERT_FALSE(grid.empty());
  EXPECT_EQ(grid.width(), 40);
  int x, z;
  struct Probe {
    glm::vec3 at;
    bool walkable;
  };
  // The wall covers z -10 to 6 and the crate x -3.5 to -2.5, z 1.5 to 2.5. So the second and third
  // probes lie inside them, the fourth is 0.8 m clear of the crate's face and the last is 2 m past
  // the wall's end.
  for (const Probe& p : {Probe{{-5, 0, 0}, true}, Probe{{0, 0, 0}, false}, Probe{{-3, 0, 2}, false},
                         Probe{{-3, 0, 3.3f}, true}, Probe{{0, 0, 8}, true}}) {
    ASSERT_TRUE(grid.CellAt(p.at, x, z));
    EXPECT_EQ(grid.Walkable(x, z), p.walkable) << p.at.x << ", " << p.at.z;
  }
  // The destination was set before any grid could be read here, so a path after one step shows
  // that the request was kept and planned.
  EXPECT_TRUE(agent->hasPath());
  float nearestWall = 100, nearestCrate = 100;
  // Ten simulated seconds, enough to walk round the wall's end and come to rest; the closest
  // approach to each obstacle is kept along the way.
  for (int i = 0; i < 60 * 10; ++i) {
    engine.Step(1.0f / 60.0f);
    const glm::vec3 p = agent->transform()->position();
    // Distance from the agent's centre to the wall's face, which is 0.25 from x 0. It counts only
    // before the wall's end at z 6: beyond that the agent rightly crosses x 0, where this would
    // give -0.25.
    if (p.z < 6) nearestWall = std::min(nearestWall, std::abs(p.x) - 0.25f);
    // The larger of the two axis gaps, less the crate's half size of 0.5. Off a corner this is
    // less than the true distance, so the check errs on the strict side: at (-2, 3) it gives 0.5,
    // while the corner is about 0.71 away.
    nearestCrate = std::min(nearestCrate, std::max(std::abs(p.x + 3), std::abs(p.z - 2)) - 0.5f);
  }
  const glm::vec3 end = agent->transform()->position();
  // Height is left out here and checked on its own below, so a failure tells a missed destination
  // from a bad standing height.
  EXPECT_LT(glm::distance(glm::vec3(end.x, 0, end.z), glm::vec3(5, 0, 0)), 0.1f);
  EXPECT_NEAR(end.y, 0, 0.05f) << "standing on the floor";
  EXPECT_TRUE(agent->GetComponent<CharacterController>()->isGrounded());
  // The capsule's radius is 0.4, so its centre may come 5 cm closer than that to either obstacle
  // before the test fails.
  EXPECT_GT(nearestWall, 0.35f);
  EXPECT_GT(nearestCrate, 0.35f);
}

// The shipped agent prefab: a capsule, an agent, a patrol and a humanoid that walks
// while it moves.
TEST(NavSceneTest, AgentPrefabPatrolsAndItsBodyWalks) {
  Log::SetTerminal(false);
  Engine engine;
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->set_position({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
  GameObject::Create("Nav")->AddComponent<NavSurface>();
  GameObject* agent = GameObject::Instantiate(engine.Service<PrefabStore>().Get("prefabs/nav/Agent.json"));
  agent->transform()->set_position({-4, 0, 0});
  // The agent stands on the second point, so index 0 is the far end 8 m away and index 1 is the
  // way back.
  agent->GetComponent<NavPatrol>()->points = {{4, 0, 0}, {-4, 0, 0}};
  // The Animator sits on the child named "Body", not on the prefab's root, so renaming that child
  // breaks this lookup.
  Animator* body = agent->transform()->Find("Body")->gameObject()->GetComponent<Animator>();
  ASSERT_NE(body, nullptr);
  engine.RunFor(1.0f);
  // Checked in mid-walk, one second in, together with at least half a metre of progress: the
  // animation must follow real movement.
  EXPECT_EQ(body->currentStateName(), "Walk");
  EXPECT_GT(agent->transform()->position().x, -3.5f);
  // Four seconds have now run in all, so the prefab's speed must cover the 8 m leg in that time; a
  // slower agent would still have target 0.
  engine.RunFor(3.0f);
  EXPECT_EQ(agent->GetComponent<NavPatrol>()->target(), 1) << "reached the first point and turned back";
}

TEST(NavSceneTest, BadSurfaceValuesStopTheLoad) {
  struct Case {
    const char* fields;
    const char* path;
  };
  // Each path is a JSON pointer to the value at fault. A bad layer name points to its element in
  // the list, hence the trailing 0, while a bad number points to the field itself.
  const Case cases[] = {
      {R"({"groundLayers": ["Nope"]})", "/objects/0/components/0/fields/groundLayers/0"},
      {R"({"cellSize": 0})", "/objects/0/components/0/fields/cellSize"},
      {R"({"agentRadius": -1})", "/objects/0/components/0/fields/agentRadius"},
      {R"({"maxSlope": 90})", "/objects/0/components/0/fields/maxSlope"},
  };
  // One engine serves all the cases, so a load that throws must leave it able to try the next
  // scene.
  Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    SceneFiles files;
    // The case's fields are spliced in as the only component of the only object, which is why
    // every expected path starts with /objects/0/components/0.
    files.Write("scenes/bad.json", std::string(R"({"objects": [{"name": "Nav", "components": [{"type": "NavSurface", "fields": )") +
                                       c.fields + "}]}]}");
    files.Build({"scenes/bad.json"});
    try {
      engine.LoadSceneNow(0);
      // Reached only when the load did not throw; the failure is recorded and the loop goes on to
      // the next case.
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), "scenes/bad.json");
      EXPECT_EQ(e.jsonPath(), c.path);
    }
  }
}

}  // namespace
}  // namespace fw::test
