// The four mission arenas (scenes 2-5), each after the menu scene as a level started
// from the campaign map finds it (the campaign's GameManager kept across the load, the
// episode's first level current).
//   BM_MissionSceneLoad/<scene>    the mission scene read, built, awake and enabled,
//                                  and its first frame: the navigation grid baked, the
//                                  hub, the player and the mission parts started. What
//                                  the player waits for behind the loading panel
//                                  (goal ≤ 150 ms).
//   BM_MissionFrame/<scene>        a steady headless frame 20 s into the mission, the
//                                  spawners' soldiers alive and fighting the player (who
//                                  does not die), the HUD and the target assist on:
//                                  every service the scene makes (input, physics,
//                                  navigation, animation, UI pass, render service on the
//                                  headless device, tweens, timers, audio). Goal ≤ 1 ms,
//                                  0 heap allocations per frame (allocs_per_frame).
//   BM_MissionMinuteWindowed/<scene>  a scripted minute of play on an offscreen
//                                  1280×720 window (GLES on Mesa llvmpipe): the player
//                                  turns, walks and fires while the soldiers come;
//                                  each frame is the engine step, present and GPU finish.
//                                  longest_frame_ms (goal ≤ 16.7 ms), mean and median.
// Settings live in the in-memory store. The headless audio device's record of sounds is
// emptied after every frame (keeping its capacity), so the record's own growth is not
// counted as the mission's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameAllocations.h"
#include "bench/OffscreenGpu.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/RenderService.h"
#include "engine/system/Random.h"
#include "game/core/GameManager.h"
#include "game/player/FPSPlayer.h"
#include "kit/npc/NPCRegistry.h"
#include "packages/touch_controls/TouchControls.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ClearSoundRecord() {
  if (auto* device = dynamic_cast<fw::NullAudioDevice*>(&fw::AudioService::Device())) device->ClearEvents();
}

// A headless engine with the menu loaded, then mission `scene` as its episode's first
// level.
struct Mission {
  fw::Engine engine;
  explicit Mission(int scene) {
    fw::Log::SetTerminal(false);
    fw::Random::InitState(1234);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    engine.LoadSceneNow(1);
    engine.Step(kFrame);
    MakeCurrent(scene);
    Load(scene);
  }
  static void MakeCurrent(int scene) {
    GameManager& campaign = *GameManager::Instance;
    const Episode& episode = campaign.episodes[static_cast<size_t>(scene - 2)];
    campaign.currentEpisode = episode;
    campaign.currentLevel = episode.levels.front();
  }
  void Load(int scene) {
    engine.LoadSceneNow(scene);
    engine.Step(kFrame);
    ClearSoundRecord();
  }
  // The player takes the soldiers' fire without dying, so the fight goes on.
  static void SturdyPlayer() {
    if (FPSPlayer::Instance) FPSPlayer::Instance->invulnerable = true;
  }
  void Frame() {
    engine.Step(kFrame);
    ClearSoundRecord();
  }
};

void BM_MissionSceneLoad(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  Mission mission(scene);
  for (auto _ : state) mission.Load(scene);
}
BENCHMARK(BM_MissionSceneLoad)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

void BM_MissionFrame(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  Mission mission(scene);
  Mission::SturdyPlayer();
  for (int i = 0; i < 40 * 60; ++i) mission.Frame();  // the spawners' first soldiers out and fighting
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) mission.Frame();
  allocations.Report(state, "BM_MissionFrame");
  const fw::NPCRegistry* registry = fw::NPCRegistry::Find();
  state.counters["live_npcs"] = registry ? static_cast<double>(registry->Npcs.size()) : 0.0;
}
BENCHMARK(BM_MissionFrame)->DenseRange(2, 5)->Unit(benchmark::kMicrosecond);

using Gpu = fw::bench::OffscreenGpu;
Gpu& SharedGpu() { return Gpu::Shared(); }

// One scripted minute: turn slowly, walk forward and back, fire in bursts.
const int kScript = 0;  // the writer's owner

void ScriptedInput(fw::TouchControls& controls, int frame) {
  const float t = static_cast<float>(frame) * kFrame;
  controls.SetAxis(&kScript, "Joystick Look X", 0.35f);
  controls.SetAxis(&kScript, "Joystick Move Y", (frame / 240) % 2 ? -0.6f : 0.6f);
  controls.SetButton(&kScript, "Fire", (frame / 30) % 3 == 0 && t > 2.0f);
}

void BM_MissionMinuteWindowed(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.device) {
    state.SkipWithError(("no offscreen GLES window: " + gpu.error).c_str());
    return;
  }
  const int scene = static_cast<int>(state.range(0));
  std::vector<double> frames;
  for (auto _ : state) {
    Mission mission(scene);
    Mission::SturdyPlayer();
    fw::RenderService& render = fw::RenderService::Get();
    render.SetDevice(gpu.device.get());
    const glm::ivec2 size = gpu.window->DrawableSize();
    render.SetScreenSize(size.x, size.y);
    fw::TouchControls& controls = fw::TouchControls::Instance();
    for (int i = 0; i < 10; ++i) mission.Frame();  // pictures and atlases uploaded
    gpu.device->Finish();
    for (int frame = 0; frame < 60 * 60; ++frame) {
      ScriptedInput(controls, frame);
      const auto start = std::chrono::steady_clock::now();
      mission.Frame();
      gpu.window->Present();
      gpu.device->Finish();
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    render.SetDevice(nullptr);
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double ms : frames) total += ms;
  state.counters["longest_frame_ms"] = sorted.empty() ? 0 : sorted.back();
  state.counters["mean_frame_ms"] = frames.empty() ? 0 : total / static_cast<double>(frames.size());
  state.counters["median_frame_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
}
BENCHMARK(BM_MissionMinuteWindowed)->DenseRange(2, 5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
