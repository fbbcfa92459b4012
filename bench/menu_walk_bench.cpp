// The longest frame of a scripted walk through every menu screen, drawn by the GLES
// renderer on an offscreen 1280x720 window (Mesa llvmpipe without a GPU). Each screen is
// shown over the ones before (none is closed, the hardest order for the renderer) and
// held for 30 frames; every frame is an engine step, present and GPU finish.
//
//   BM_MenuScreenWalkFirstPass  the first walk of the program: glyph caches, atlases
//                               and pictures cold, as a player's first visit finds
//                               them. One pass; it must run before any other walk in
//                               the program (it is registered first, and refuses to run
//                               after another).
//   BM_MenuScreenWalk           three more walks, each in a fresh engine, with the
//                               program's glyph caches warm (fonts are shared by the
//                               whole program), as a return to the menu finds them.
//
// Counters: longest_frame_ms (goal ≤ 16.7) and longest_screen (which screen's frames
// held it: 0 map, 1 shop, 2 talents, 3 settings, 4 pause, 5 rankings, 6 profile, 7 daily
// reward, 8 information panel, 9 home), longest_steady_frame_ms (leaving out the two
// frames after each Show, which upload the screen's pictures and glyphs),
// mean_frame_ms, median_frame_ms, frames, and steady_allocs_per_frame (heap allocations
// of C++ code on the main thread in those steady frames; the GL driver's own are not
// counted). FW_WALK_DETAIL=1 prints each screen's longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/OffscreenGpu.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/RenderService.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/InfoPanelWidget.h"
#include "game/ui/MapWidget.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/PlayerProfileWidget.h"
#include "game/ui/RankingWidget.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TalentsWidget.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Gpu = fw::bench::OffscreenGpu;
Gpu& SharedGpu() { return Gpu::Shared(); }

struct WalkFigures {
  std::vector<double> frames;  // every frame's length, ms
  double longest = 0, steady = 0;
  int longestScreen = -1;
  std::uint64_t steadyAllocations = 0;
  long steadyFrames = 0;
};

int g_walks = 0;  // walks run by this program

// One walk in a fresh engine on the shared window.
void Walk(Gpu& gpu, WalkFigures& out) {
  ++g_walks;
  const std::vector<std::function<void()>> screens = {
      [] { MapWidget::Instance->Show(); },          [] { ShopWidget::Instance->Show(); },
      [] { TalentsWidget::Instance->Show(); },      [] { SettingsWidget::Instance->Show(); },
      [] { PausePopupWidget::Instance->Show(); },   [] { RankingWidget::Instance->Show(); },
      [] { PlayerProfileWidget::Instance->Show(); }, [] { DailyRewardWidget::Instance->Show(); },
      [] { InfoPanelWidget::Instance->Show("Exit the game?", "Yes", [] {}, "No", [] {}); },
      [] { HomeWidget::Instance->Show(); },
  };
  fw::Engine engine;
  engine.LoadSceneNow(1);
  fw::RenderService& render = fw::RenderService::Get();
  render.SetDevice(gpu.device.get());
  const glm::ivec2 size = gpu.window->DrawableSize();
  render.SetScreenSize(size.x, size.y);
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);  // the home screen's pictures and atlases uploaded
  gpu.device->Finish();
  for (size_t k = 0; k < screens.size(); ++k) {
    screens[k]();
    double screenLongest = 0;
    for (int i = 0; i < 30; ++i) {
      fw::test::AllocationCounter allocations;
      const auto start = std::chrono::steady_clock::now();
      engine.Step(1.0f / 60);
      gpu.window->Present();
      gpu.device->Finish();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ms > out.longest) {
        out.longest = ms;
        out.longestScreen = static_cast<int>(k);
      }
      if (i >= 2) {
        out.steady = std::max(out.steady, ms);
        out.steadyAllocations += allocations.Count();
        ++out.steadyFrames;
      }
      screenLongest = std::max(screenLongest, ms);
      out.frames.push_back(ms);
    }
    if (std::getenv("FW_WALK_DETAIL")) std::fprintf(stderr, "screen %zu: longest %.1f ms\n", k, screenLongest);
  }
  render.SetDevice(nullptr);
}

void Report(benchmark::State& state, WalkFigures& f) {
  double total = 0;
  for (double ms : f.frames) total += ms;
  std::vector<double> sorted = f.frames;
  std::sort(sorted.begin(), sorted.end());
  state.counters["longest_frame_ms"] = f.longest;
  state.counters["longest_screen"] = f.longestScreen;
  state.counters["longest_steady_frame_ms"] = f.steady;
  state.counters["mean_frame_ms"] = f.frames.empty() ? 0 : total / static_cast<double>(f.frames.size());
  state.counters["median_frame_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  state.counters["frames"] = static_cast<double>(f.frames.size());
  state.counters["steady_allocs_per_frame"] =
      f.steadyFrames ? static_cast<double>(f.steadyAllocations) / static_cast<double>(f.steadyFrames) : 0;
}

bool Prepare(benchmark::State& state, Gpu& gpu) {
  if (!gpu.device) {
    state.SkipWithError(gpu.error.c_str());
    return false;
  }
  fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  fw::Prefs::SetInt("ShowDailyBonus", 1);
  return true;
}

void BM_MenuScreenWalkFirstPass(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!Prepare(state, gpu)) return;
  if (g_walks > 0) return state.SkipWithError("another walk ran first: the glyph caches are warm");
  WalkFigures figures;
  for (auto _ : state) Walk(gpu, figures);
  Report(state, figures);
}
BENCHMARK(BM_MenuScreenWalkFirstPass)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MenuScreenWalk(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!Prepare(state, gpu)) return;
  if (g_walks == 0) {
    WalkFigures warmUp;  // the caches warmed by a first walk, not timed
    Walk(gpu, warmUp);
  }
  WalkFigures figures;
  for (auto _ : state) Walk(gpu, figures);
  Report(state, figures);
}
BENCHMARK(BM_MenuScreenWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
