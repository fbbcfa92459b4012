// The longest frame of a scripted walk through every menu screen, drawn by the GLES
// renderer on an offscreen 1280x720 window (Mesa llvmpipe without a GPU). Each screen is
// shown over the ones before (none is closed, the hardest order for the renderer) and
// held for 30 frames; every frame is an engine step, present and GPU finish. The first
// frame of each screen in the first pass includes its pictures and the glyphs of its
// labels.
// Counters: longest_frame_ms (goal ≤ 16.7), longest_steady_frame_ms (leaving out the
// two frames after each Show, which upload the screen's pictures and glyphs),
// mean_frame_ms, frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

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

namespace {

void BM_MenuScreenWalk(benchmark::State& state) {
  fw::Log::SetTerminal(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  fw::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  auto window = fw::Window::Open(settings, error);
  if (!window) return state.SkipWithError(error.c_str());
  auto device = fw::GlesRenderDevice::Create(error);
  if (!device) return state.SkipWithError(error.c_str());
  fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  fw::Prefs::SetInt("ShowDailyBonus", 1);

  const std::vector<std::function<void()>> screens = {
      [] { MapWidget::Instance->Show(); },          [] { ShopWidget::Instance->Show(); },
      [] { TalentsWidget::Instance->Show(); },      [] { SettingsWidget::Instance->Show(); },
      [] { PausePopupWidget::Instance->Show(); },   [] { RankingWidget::Instance->Show(); },
      [] { PlayerProfileWidget::Instance->Show(); }, [] { DailyRewardWidget::Instance->Show(); },
      [] { InfoPanelWidget::Instance->Show("Exit the game?", "Yes", [] {}, "No", [] {}); },
      [] { HomeWidget::Instance->Show(); },
  };
  double longest = 0, steady = 0, total = 0;
  long frames = 0;
  for (auto _ : state) {
    fw::Engine engine;
    engine.LoadSceneNow(1);
    fw::RenderService& render = fw::RenderService::Get();
    render.SetDevice(device.get());
    const glm::ivec2 size = window->DrawableSize();
    render.SetScreenSize(size.x, size.y);
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);  // pictures and atlases uploaded
    device->Finish();
    for (size_t k = 0; k < screens.size(); ++k) {
      const auto& show = screens[k];
      show();
      double screenLongest = 0;
      for (int i = 0; i < 30; ++i) {
        auto start = std::chrono::steady_clock::now();
        engine.Step(1.0f / 60);
        window->Present();
        device->Finish();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, ms);
        if (i >= 2) steady = std::max(steady, ms);
        screenLongest = std::max(screenLongest, ms);
        total += ms;
        ++frames;
      }
      if (std::getenv("FW_WALK_DETAIL")) std::fprintf(stderr, "screen %zu: longest %.1f ms\n", k, screenLongest);
    }
    render.SetDevice(nullptr);
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_steady_frame_ms"] = steady;
  state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_MenuScreenWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
