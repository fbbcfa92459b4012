// The HUD's map with 50 tracked objects (icons) and 20 NPC dots around a turning
// player; the objects circle inside the map's radius, so no icon shows or hides (a
// steady frame). The map camera is switched off: its drawing is the renderer's cost,
// not the map's.
//   BM_MinimapIcons: MinimapSystem's per-frame step alone (visibility and placement of
//     the 50 icons).
//   BM_MinimapUiFrame: the map's whole UI work of a frame: the icons' step, the NPC
//     dots' placement and the UI mesh of the map (goal <= 30 us).
//   BM_MinimapEngineFrame: a whole headless engine frame of that scene (the objects'
//     motion, the map, the UI pass, the null renderer).
// Every row reports allocs_per_frame (goal 0) and bytes_per_frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameAllocations.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"
#include "game/player/MinimapObject.h"
#include "game/player/MinimapSystem.h"
#include "packages/minimap_marker/MarkerMinimap.h"
#include "packages/minimap_marker/MinimapMarker.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Moves its object round a circle about where it started, and turns it.
class Circler : public fw::Behaviour {
 public:
  float radius = 2.0f, speed = 1.0f, spin = 0.0f;
  void Start() override { centre_ = transform()->position(); }
  void Update() override {
    const float t = fw::Time::time() * speed;
    transform()->set_position(centre_ + glm::vec3(std::cos(t) * radius, 0.0f, std::sin(t) * radius));
    if (spin != 0.0f) transform()->Rotate({0.0f, spin * fw::Time::deltaTime(), 0.0f});
  }

 private:
  glm::vec3 centre_{0.0f};
};
FW_COMPONENT(Circler);

struct MapScene {
  fw::Engine engine;
  MinimapSystem* map = nullptr;
  fw::MarkerMinimap* markers = nullptr;

  MapScene() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    fw::ui::UiService::SetScreenSize(1920, 1080);
    fw::GameObject* hud = fw::GameObject::Create("HUD");
    hud->AddComponent<fw::ui::Canvas>();
    fw::GameObject* root =
        fw::GameObject::Instantiate(engine.Service<fw::PrefabStore>().Get("prefabs/mission/Minimap.json"), hud->transform());
    root->transform()->Find("Map Camera")->GetComponent<fw::Camera>()->set_enabled(false);
    map = root->GetComponent<MinimapSystem>();
    markers = root->GetComponentInChildren<fw::MarkerMinimap>();

    fw::GameObject* player = fw::GameObject::Create("Player");
    player->set_tag("Player");
    player->AddComponent<Circler>()->spin = 40.0f;
    player->AddComponent<MinimapObject>();
    // 50 tracked objects on rings of 6 to 26 m, well inside the 35 m the map shows.
    for (int i = 0; i < 50; ++i) {
      const float a = static_cast<float>(i) * 0.7f, r = 6.0f + static_cast<float>(i % 5) * 5.0f;
      fw::GameObject* g = fw::GameObject::Create("Tracked " + std::to_string(i));
      g->transform()->set_position({std::cos(a) * r, 0.0f, std::sin(a) * r});
      auto* c = g->AddComponent<Circler>();
      c->radius = 1.5f;
      c->speed = 0.5f + static_cast<float>(i % 7) * 0.1f;
      g->AddComponent<MinimapObject>();
    }
    for (int i = 0; i < 20; ++i) {
      fw::GameObject* g = fw::GameObject::Create("Soldier " + std::to_string(i));
      g->transform()->set_position({static_cast<float>(i) - 10.0f, 0.0f, 12.0f});
      g->AddComponent<Circler>();
      g->AddComponent<fw::MinimapMarker>();
    }
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);  // settled: pictures made, dots made
  }
};

void BM_MinimapIcons(benchmark::State& state) {
  MapScene scene;
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) scene.map->Update();
  allocations.Report(state, "BM_MinimapIcons");
}
BENCHMARK(BM_MinimapIcons)->Unit(benchmark::kMicrosecond);

void BM_MinimapUiFrame(benchmark::State& state) {
  MapScene scene;
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) {
    scene.map->Update();
    scene.markers->LateUpdate();
    fw::ui::UiService::BuildMeshNow();
    benchmark::DoNotOptimize(fw::ui::UiService::Mesh().Vertices().data());
  }
  allocations.Report(state, "BM_MinimapUiFrame");
}
BENCHMARK(BM_MinimapUiFrame)->Unit(benchmark::kMicrosecond);

void BM_MinimapEngineFrame(benchmark::State& state) {
  MapScene scene;
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) scene.engine.Step(kFrame);
  allocations.Report(state, "BM_MinimapEngineFrame");
}
BENCHMARK(BM_MinimapEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
