// Memory of the mission arenas (scenes 2-5) across scene loads, headless.
//   BM_ArenaTour   one process plays each arena in turn twice (2, 3, 4, 5, 2, 3, 4, 5)
//                  after the menu, as a campaign moves on from episode to episode:
//                  each arena is loaded as its episode's first level and played for
//                  20 s of game time with the soldiers fighting the player (who does
//                  not die). After each, counters:
//                    s<N>_rss_MiB, s<N>_again_rss_MiB   resident memory on the first
//                        and the second visit (/proc/self/statm)
//                    s<N>_heap_MiB, s<N>_again_heap_MiB heap in use (glibc mallinfo2:
//                        allocated blocks, mapped ones included)
//                    s<N>_nav_KiB       the navigation grid's arrays (first visit)
//                    menu_rss_MiB, menu_heap_MiB        the menu before the first arena
//                    rss_spread_pct     (largest − smallest) / smallest resident memory
//                                       over all eight visits: how much resident memory
//                                       depends on the arena and on what ran before
//                    heap_spread_pct    the same for the heap in use
//                    prefabs, assets, assets_unused     prefab templates and cached assets
//                                       at the end, and the cached assets nothing else holds
//   BM_ArenaTourWindowed  the same tour on an offscreen 1280×720 window (GLES on Mesa
//                  llvmpipe, which keeps textures and buffers in the process), from the
//                  splash screen on, each arena played 5 s, every frame presented:
//                  the same counters, and ui_textures (the UI's pictures loaded on the
//                  device) after the menu and at the end.
// Settings live in the in-memory store; the headless audio record is emptied after
// every frame, as in mission_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "engine/nav/NavService.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiService.h"
#include "bench/OffscreenGpu.h"
#include "engine/system/Random.h"
#include "game/core/GameManager.h"
#include "game/player/FPSPlayer.h"
#include "tests/support/ResidentMemory.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMiB = 1024.0 * 1024.0;

double HeapInUseMiB() {
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / kMiB;
#else
  return 0.0;
#endif
}

double ResidentMiB() { return static_cast<double>(fw::test::ResidentMemory::Bytes()) / kMiB; }

void ClearSoundRecord() {
  if (auto* device = dynamic_cast<fw::NullAudioDevice*>(&fw::AudioService::Device())) device->ClearEvents();
}

// After each frame, e.g. a present on a window.
using AfterFrame = void (*)();
void NoPresent() {}

void Play(fw::Engine& engine, int scene, float seconds, AfterFrame after = NoPresent) {
  GameManager& campaign = *GameManager::Instance;
  const Episode& episode = campaign.episodes[static_cast<size_t>(scene - 2)];
  campaign.currentEpisode = episode;
  campaign.currentLevel = episode.levels.front();
  engine.LoadSceneNow(scene);
  engine.Step(kFrame);
  after();
  if (FPSPlayer::Instance) FPSPlayer::Instance->invulnerable = true;
  const int frames = static_cast<int>(seconds / kFrame);
  for (int i = 0; i < frames; ++i) {
    engine.Step(kFrame);
    ClearSoundRecord();
    after();
  }
}

double SpreadPct(const std::vector<double>& v) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return *lo > 0 ? (*hi - *lo) / *lo * 100.0 : 0.0;
}

void Tour(benchmark::State& state, fw::Engine& engine, float seconds, AfterFrame after) {
  std::vector<double> resident, heap;
  for (int round = 0; round < 2; ++round) {
    for (int scene = 2; scene <= 5; ++scene) {
      Play(engine, scene, seconds, after);
      // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, wrongly) on
      // "s" + std::to_string(...), which stops a Release build with warnings as errors.
      std::string name = "s";
      name += std::to_string(scene);
      if (round) name += "_again";
      resident.push_back(ResidentMiB());
      heap.push_back(HeapInUseMiB());
      state.counters[name + "_rss_MiB"] = resident.back();
      state.counters[name + "_heap_MiB"] = heap.back();
      if (round == 0)
        state.counters[name + "_nav_KiB"] =
            static_cast<double>(engine.Service<fw::NavService>().grid().MemoryBytes()) / 1024.0;
    }
  }
  state.counters["rss_spread_pct"] = SpreadPct(resident);
  state.counters["heap_spread_pct"] = SpreadPct(heap);
  state.counters["prefabs"] = static_cast<double>(engine.Service<fw::PrefabStore>().TemplateCount());
  state.counters["assets"] = static_cast<double>(fw::Assets::CachedCount());
  state.counters["assets_unused"] = static_cast<double>(fw::Assets::CachedUnusedCount());
}

void Setup() {
  fw::Log::SetTerminal(false);
  fw::Random::InitState(1234);
  fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
}

void BM_ArenaTour(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    fw::Engine engine;
    engine.LoadSceneNow(1);
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    state.counters["menu_rss_MiB"] = ResidentMiB();
    state.counters["menu_heap_MiB"] = HeapInUseMiB();
    Tour(state, engine, 20.0f, NoPresent);
  }
}
BENCHMARK(BM_ArenaTour)->Iterations(1)->Unit(benchmark::kSecond);

void Present() {
  fw::bench::OffscreenGpu& gpu = fw::bench::OffscreenGpu::Shared();
  gpu.window->Present();
}

size_t UiTextures() {
  fw::ui::UiService* ui = fw::Engine::Current().FindService<fw::ui::UiService>();
  return ui ? ui->Resources().TextureCount() : 0;
}

void BM_ArenaTourWindowed(benchmark::State& state) {
  fw::bench::OffscreenGpu& gpu = fw::bench::OffscreenGpu::Shared();
  if (!gpu.device) {
    state.SkipWithError(("no offscreen GLES window: " + gpu.error).c_str());
    return;
  }
  Setup();
  for (auto _ : state) {
    fw::Engine engine;
    fw::RenderService& render = fw::RenderService::Get();
    render.SetDevice(gpu.device.get());
    const glm::ivec2 size = gpu.window->DrawableSize();
    render.SetScreenSize(size.x, size.y);
    engine.LoadSceneNow(0);  // the splash screen, as the program starts
    for (int i = 0; i < 60; ++i) {
      engine.Step(kFrame);
      Present();
    }
    engine.LoadSceneNow(1);
    for (int i = 0; i < 120; ++i) {
      engine.Step(kFrame);
      Present();
    }
    state.counters["menu_rss_MiB"] = ResidentMiB();
    state.counters["menu_heap_MiB"] = HeapInUseMiB();
    state.counters["menu_ui_textures"] = static_cast<double>(UiTextures());
    Tour(state, engine, 5.0f, Present);
    state.counters["ui_textures"] = static_cast<double>(UiTextures());
    render.SetDevice(nullptr);
  }
}
BENCHMARK(BM_ArenaTourWindowed)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
