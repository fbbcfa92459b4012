// The kit's player in a steady frame, headless: the player prefab on a floor facing a
// wall 12 m away with an NPC-part target in front of it, firing its automatic rifle
// (a ray, the damage to the target, recoil) every 0.1 s. "player firing" is the whole
// frame; "player idle scene" the same frame with the player's objects inactive, so
// the difference is the kit's own work. Heap allocations per frame are counted after
// a warm-up.
#include <benchmark/benchmark.h>

#include "bench/FrameAllocations.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "kit/IDamageable.h"
#include "kit/input/KitInputReader.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"

namespace {

using fw::GameObject;

class Target : public fw::Behaviour, public fw::IDamageable {
 public:
  float taken = 0;
  void ApplyDamage(float damage, glm::vec3, glm::vec3, fw::Transform*, bool, bool, bool, fw::Rigidbody*, float,
                   bool) override {
    taken += damage;
  }
};

struct Range {
  fw::Engine engine;
  GameObject* player = nullptr;
  fw::KitInputReader* input = nullptr;
  fw::WeaponInventory* inventory = nullptr;

  Range() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    auto box = [](const char* name, glm::vec3 at, glm::vec3 size, int layer) {
      GameObject* g = GameObject::Create(name);
      g->set_layer(layer);
      g->transform()->localPosition = at;
      auto* b = g->AddComponent<fw::BoxCollider>();
      b->size = size;
      b->set_enabled(false);
      b->set_enabled(true);
      return g;
    };
    box("Floor", {0, -0.5f, 0}, {60, 1, 60}, 0);
    box("Wall", {0, 2, 12}, {20, 4, 1}, 0);
    box("Target", {0, 1.65f, 8}, {1, 1, 0.2f}, 13)->AddComponent<Target>();
    GameObject* tmpl = engine.Service<fw::PrefabStore>().Get("prefabs/kit/Player.json");
    player = GameObject::Instantiate(tmpl, glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
    input = player->GetComponent<fw::KitInputReader>();
    input->set_enabled(false);  // the record is driven by the benchmark
    inventory = player->GetComponentInChildren<fw::WeaponInventory>();
    for (int i = 0; i < 150; ++i) engine.Step(1.0f / 60);  // past the load grace
    input->fireHold = true;
  }
  void Frame() {
    if (fw::WeaponBehavior* w = inventory->Current()) {
      if (w->bulletsLeft < 2) w->bulletsLeft = 30;  // no reloads: a steady stream
    }
    engine.Step(1.0f / 60);
    // The headless audio device records every sound for tests; emptied here (keeping
    // its capacity) so the record's growth is not counted as the kit's.
    if (auto* device = dynamic_cast<fw::NullAudioDevice*>(&fw::AudioService::Device())) device->ClearEvents();
  }
};

void BM_PlayerFiring(benchmark::State& state) {
  Range range;
  for (int i = 0; i < 120; ++i) range.Frame();  // warm-up
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) range.Frame();
  allocations.Report(state, "player firing");
}
BENCHMARK(BM_PlayerFiring);

void BM_PlayerIdleScene(benchmark::State& state) {
  Range range;
  range.player->SetActive(false);
  for (int i = 0; i < 120; ++i) range.Frame();
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) range.Frame();
  allocations.Report(state, "player idle scene");
}
BENCHMARK(BM_PlayerIdleScene);

}  // namespace

BENCHMARK_MAIN();
