// Loading the real menu scene headless (goal ≤ 100 ms).
//   BM_MenuSceneLoad            the scene file read, built, and its objects awake and
//                               enabled (the shop builds its weapon cells on enable).
//   BM_MenuSceneLoadFirstFrame  the same plus the first frame, in which every screen
//                               first runs (the campaign map builds its cells and level
//                               buttons) and the UI is laid out: what the player waits
//                               for before the menu can be used.
//   BM_MenuFrame                a steady frame of the loaded menu (the home screen,
//                               3 s after the load) with every service the scene
//                               makes: input, UI pass, render service on the headless
//                               device, tweens, timers, audio. This is the real
//                               headless menu frame; allocs_per_frame is its heap use.
// Repeated loads find the kept objects (campaign, top bar, information panel, sound
// and services) alive, as a return to the menu does; their new copies destroy
// themselves. Settings live in the in-memory store.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/FrameAllocations.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/system/Random.h"

namespace {

struct MenuBench {
  MenuBench() {
    fw::Log::SetTerminal(false);
    fw::Random::InitState(1234);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  }
};

void BM_MenuSceneLoad(benchmark::State& state) {
  MenuBench setup;
  fw::Engine engine;
  engine.LoadSceneNow(1);  // the first load also keeps the long-lived objects
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.LoadSceneNow(1);
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuSceneLoadFirstFrame(benchmark::State& state) {
  MenuBench setup;
  fw::Engine engine;
  engine.LoadSceneNow(1);
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) {
    engine.LoadSceneNow(1);
    engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_MenuSceneLoadFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MenuSceneFirstLoadFreshEngine(benchmark::State& state) {
  MenuBench setup;
  for (auto _ : state) {
    fw::Engine engine;
    engine.LoadSceneNow(1);
    engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_MenuSceneFirstLoadFreshEngine)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  MenuBench setup;
  fw::Engine engine;
  engine.LoadSceneNow(1);
  for (int i = 0; i < 180; ++i) engine.Step(1.0f / 60.0f);  // screens opened, pictures loaded
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  allocations.Report(state, "BM_MenuFrame");
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
