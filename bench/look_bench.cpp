// The player's input and look, headless: a player with the input record, the look on
// its head and the camera below, and 50 registered NPCs (each a "Flesh" box on the NPC
// parts layer) spread around it within the assist's range, one of them 5 degrees off
// the view so the assist stays locked on it. The rows:
//   look, assist over 50 NPCs  the look's frame alone (SmoothMouseLook::Update: 50 rays
//                              and the locked turn)
//   look, assist off           the same with the setting off (no rays: the plain look)
//   input record               InputControl::Update alone (every control name once)
//   input and look frame       a whole engine frame of that scene; heap allocations per
//                              frame counted after a warm-up
#include <cmath>

#include <benchmark/benchmark.h>
#include <glm/trigonometric.hpp>

#include "bench/FrameAllocations.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/SettingsKeys.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "kit/camera/CameraControl.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/kit/NullKitPlayer.h"

namespace {

using fw::GameObject;

constexpr int kNpcs = 50;

struct LookScene {
  fw::Engine engine;
  InputControl* input = nullptr;
  SmoothMouseLook* look = nullptr;
  fw::NPCRegistry* registry = nullptr;

  GameObject* Make(const char* name, glm::vec3 at, fw::Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent, false);
    g->transform()->localPosition = at;
    return g;
  }

  LookScene() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    registry = Make(fw::NPCRegistry::kObjectName, {0, 0, 0})->AddComponent<fw::NPCRegistry>();
    for (int i = 0; i < kNpcs; ++i) {
      // The first 5 degrees off the view at 8 m (the target); the rest around the
      // player between 10 and 30 m.
      const float degrees = i == 0 ? 5.0f : 30.0f + 6.5f * static_cast<float>(i);
      const float distance = i == 0 ? 8.0f : 10.0f + 0.4f * static_cast<float>(i);
      GameObject* npc = Make("NPC", {distance * std::sin(glm::radians(degrees)), 0.0f,
                                     distance * std::cos(glm::radians(degrees))});
      auto* brain = npc->AddComponent<fw::NPCBrain>();
      brain->set_enabled(false);  // no thinking: only the assist's share is measured
      GameObject* body = Make("Body", {0, 1.5f, 0}, npc->transform());
      body->set_layer(13);
      body->set_tag("Flesh");
      auto* box = body->AddComponent<fw::BoxCollider>();
      box->size = {0.6f, 0.6f, 0.6f};
      box->set_enabled(false);
      box->set_enabled(true);
      registry->Register(brain);
    }
    GameObject* player = Make("Player", {0, 0, 0});
    player->AddComponent<fw::NullKitPlayer>();
    input = player->AddComponent<InputControl>();
    GameObject* head = Make("Head", {0, 1.5f, 0}, player->transform());
    GameObject* cam = Make("Main Camera", {0, 0, 0}, head->transform());
    cam->set_tag("MainCamera");
    cam->AddComponent<fw::Camera>();
    cam->AddComponent<fw::CameraControl>();
    look = head->AddComponent<SmoothMouseLook>();
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
  }
};

void BM_LookAssist50Npcs(benchmark::State& state) {
  LookScene scene;
  if (!scene.look->closestEnemy) state.SkipWithError("the assist did not lock on");
  for (auto _ : state) scene.look->Update();
  state.counters["locked"] = scene.look->closestEnemy ? 1 : 0;
}
BENCHMARK(BM_LookAssist50Npcs);

void BM_LookAssistOff(benchmark::State& state) {
  LookScene scene;
  fw::Prefs::SetInt(SettingsKeys::TargetAssist.key, 0);
  for (auto _ : state) scene.look->Update();
  fw::Prefs::SetInt(SettingsKeys::TargetAssist.key, 1);
}
BENCHMARK(BM_LookAssistOff);

void BM_InputRecord(benchmark::State& state) {
  LookScene scene;
  for (auto _ : state) scene.input->Update();
}
BENCHMARK(BM_InputRecord);

void BM_InputAndLookFrame(benchmark::State& state) {
  LookScene scene;
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) scene.engine.Step(1.0f / 60);
  allocations.Report(state, "input and look frame");
  state.counters["locked"] = scene.look->closestEnemy ? 1 : 0;
}
BENCHMARK(BM_InputAndLookFrame);

}  // namespace

BENCHMARK_MAIN();
