// The game's player, headless. "player step" is the player's own per-frame work: the
// game's player frame step (kit menu and pause toggles, bullet time, zoom, regeneration,
// meters, hit marker, crosshair, reticle, use tracking and the reach ray, the command
// ray when nothing is in reach), its after-update crosshair placement, and the mouse
// look with its target assist casting one ray at each of 50 registered enemy soldiers
// standing in view. The three calls are made directly, so the soldiers' own frames are
// not in the figure. "player scene frame" is a whole engine frame of the game's player
// prefab on a floor with the HUD objects its fields refer to (input, movement,
// weapons, ironsights, camera, look, physics, the player), without NPCs. Heap
// allocations per frame are counted after a warm-up.
#include <cmath>

#include <benchmark/benchmark.h>

#include "bench/FrameAllocations.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/FPSPlayer.h"
#include "game/player/HealthText.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"

namespace {

using fw::GameObject;

struct PlayerScene {
  fw::Engine engine;
  GameObject* hero = nullptr;
  FPSPlayer* player = nullptr;
  SmoothMouseLook* look = nullptr;
  fw::NPCRegistry* registry = nullptr;

  PlayerScene() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->localPosition = {0, -0.5f, 0};
    auto* box = floor->AddComponent<fw::BoxCollider>();
    box->size = {120, 1, 120};
    box->set_enabled(false);
    box->set_enabled(true);
    registry = GameObject::Create(fw::NPCRegistry::kObjectName)->AddComponent<fw::NPCRegistry>();
    auto ui = [](const char* name) {
      GameObject* g = GameObject::Create(name);
      g->AddComponent<fw::ui::RectTransform>();
      return g;
    };
    GameObject* label = ui("Health Label");
    label->AddComponent<fw::ui::Text>();
    label->AddComponent<HealthText>();
    GameObject* crosshair = ui("Crosshair");
    crosshair->AddComponent<fw::ui::Image>();
    GameObject* marker = ui("Hit Marker");
    marker->AddComponent<fw::ui::Image>();
    GameObject* tmpl = engine.Service<fw::PrefabStore>().Get("prefabs/player/Player.json");
    FPSPlayer* p = tmpl->GetComponent<FPSPlayer>();
    p->healthUiObj = label;
    p->crosshairUiObj = crosshair;
    p->hitmarkerUiObj = marker;
    p->healthbar = ui("Health Bar")->AddComponent<fw::ui::Image>();
    p->healthText = ui("Health Percent")->AddComponent<fw::ui::Text>();
    p->regenerateHealth = true;
    // The meters run their checks each frame; their intervals are long enough that a
    // run never changes a readout (a changed label is laid out anew, which is not a
    // steady frame).
    p->usePlayerHunger = true;
    p->usePlayerThirst = true;
    p->hungerInterval = p->thirstInterval = 1e6f;
    hero = GameObject::Instantiate(tmpl, glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
    player = hero->GetComponent<FPSPlayer>();
    look = hero->GetComponentInChildren<SmoothMouseLook>(true);
  }
  // 50 enemy soldiers in an arc 10 to 30 m ahead, all in view.
  void Soldiers() {
    GameObject* soldier = engine.Service<fw::PrefabStore>().Get("prefabs/npc/EnemySoldier.json");
    for (int i = 0; i < 50; ++i) {
      const float a = (static_cast<float>(i % 10) / 9.0f - 0.5f) * 0.6f;
      const float r = 10.0f + 4.0f * static_cast<float>(i / 10);
      GameObject::Instantiate(soldier, glm::vec3(std::sin(a) * r, 0.05f, std::cos(a) * r), glm::quat(0, 0, 1, 0));
    }
  }
  void Frame() {
    engine.Step(1.0f / 60);
    if (auto* device = dynamic_cast<fw::NullAudioDevice*>(&fw::AudioService::Device())) device->ClearEvents();
  }
};

void BM_PlayerStep(benchmark::State& state) {
  PlayerScene scene;
  scene.Soldiers();
  for (int i = 0; i < 180; ++i) scene.Frame();  // warm-up: soldiers registered, weapons raised
  // The soldiers stand still from here on: only the player's calls run.
  for (fw::NPCBrain* npc : scene.registry->Npcs) npc->set_enabled(false);
  if (scene.registry->Npcs.size() != 50) state.SkipWithError("the 50 soldiers did not register");
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) {
    scene.player->Update();
    scene.look->Update();
    scene.player->LateUpdate();
  }
  allocations.Report(state, "player step");
  state.counters["npcs"] = static_cast<double>(scene.registry->Npcs.size());
}
BENCHMARK(BM_PlayerStep)->Unit(benchmark::kMicrosecond);

void BM_PlayerSceneFrame(benchmark::State& state) {
  PlayerScene scene;
  for (int i = 0; i < 180; ++i) scene.Frame();
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) scene.Frame();
  allocations.Report(state, "player scene frame");
}
BENCHMARK(BM_PlayerSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
