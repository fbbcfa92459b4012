// The NPC side of the kit, headless. "50 NPCs hunting" is a steady frame of 50 enemy
// soldier prefabs hunting the player across a 60 m floor with four walls: brains (sight
// rays, state rule), agents on their capsules, attacks firing at the player, animators,
// physics. "spawn and destroy" instantiates one soldier prefab and destroys it again,
// with the frame that runs its Awake/Start and the one that removes it. Heap
// allocations per frame are counted after a warm-up.
#include <benchmark/benchmark.h>

#include "bench/FrameAllocations.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "engine/nav/NavService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "kit/IKitPlayer.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/kit/NullKitPlayer.h"

namespace {

using fw::GameObject;

// A player that cannot die: takes the hits and counts them.
class SturdyPlayer : public fw::NullKitPlayer {
 public:
  int hits = 0;
  void ApplyDamage(float, fw::Transform*, bool) override { ++hits; }
  int HealthKitCount() const override { return 0; }
};

struct Arena {
  fw::Engine engine;
  GameObject* soldier = nullptr;

  Arena() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    std::vector<fw::NavShape> shapes;
    auto box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool ground) {
      GameObject* g = GameObject::Create(name);
      g->transform()->localPosition = at;
      auto* c = g->AddComponent<fw::BoxCollider>();
      c->size = size;
      c->set_enabled(false);  // a new size takes effect when the collider is enabled again
      c->set_enabled(true);
      shapes.push_back(fw::NavShape::Box(at, size * 0.5f, ground));
    };
    box("Floor", {0, -0.5f, 0}, {60, 1, 60}, true);
    box("Wall N", {0, 1.5f, 12}, {14, 3, 0.5f}, false);
    box("Wall S", {0, 1.5f, -12}, {14, 3, 0.5f}, false);
    box("Wall E", {12, 1.5f, 0}, {0.5f, 3, 14}, false);
    box("Wall W", {-12, 1.5f, 0}, {0.5f, 3, 14}, false);
    engine.Service<fw::NavService>().Bake(shapes);
    GameObject::Create(fw::NPCRegistry::kObjectName)->AddComponent<fw::NPCRegistry>();
    GameObject* player = GameObject::Create("Player");
    player->set_tag("Player");
    player->set_layer(8);
    auto* cap = player->AddComponent<fw::CapsuleCollider>();
    cap->height = 1.8f;
    cap->center = {0, 0.9f, 0};
    player->AddComponent<SturdyPlayer>();
    soldier = engine.Service<fw::PrefabStore>().Get("prefabs/npc/EnemySoldier.json");
  }
  GameObject* Spawn(glm::vec3 at) {
    GameObject* g = GameObject::Instantiate(soldier, at, glm::quat(1, 0, 0, 0));
    g->GetComponent<fw::NPCBrain>()->huntPlayer = true;
    return g;
  }
  void Frame() {
    engine.Step(1.0f / 60);
    // The headless audio device records every sound for tests; emptied here (keeping
    // its capacity) so the record's growth is not counted as the NPCs'.
    if (auto* device = dynamic_cast<fw::NullAudioDevice*>(&fw::AudioService::Device())) device->ClearEvents();
  }
};

void BM_FiftyNpcsHunting(benchmark::State& state) {
  Arena arena;
  for (int i = 0; i < 50; ++i) {
    const float a = static_cast<float>(i) / 50 * 6.2831853f;
    arena.Spawn({std::cos(a) * 24, 0.05f, std::sin(a) * 24});
  }
  for (int i = 0; i < 240; ++i) arena.Frame();  // warm-up: paths planned, pools filled
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) arena.Frame();
  allocations.Report(state, "50 NPCs hunting");
}
BENCHMARK(BM_FiftyNpcsHunting)->Unit(benchmark::kMicrosecond);

void BM_SpawnAndDestroyNpc(benchmark::State& state) {
  Arena arena;
  for (int i = 0; i < 10; ++i) arena.Frame();
  for (auto _ : state) {
    GameObject* g = arena.Spawn({20, 0.05f, 20});
    arena.Frame();
    fw::Object::Destroy(g);
    arena.Frame();
  }
}
BENCHMARK(BM_SpawnAndDestroyNpc)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
