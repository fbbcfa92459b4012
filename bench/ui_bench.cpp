// UI pass costs on a menu-sized hierarchy: 12 screens of 20 buttons, each with an
// image and a label (about 500 elements, 240 labels), one of them shown at a time
// the way menus are; and the same with every screen shown.
//   BM_BuildMeshOneScreen: placing the UI and building its mesh, as each frame does
//     (goal ≤ 0.3 ms).
//   BM_BuildMeshAllScreens: the same with all 12 screens shown (goal ≤ 2 ms).
//   BM_HitTest: placing the UI and finding the element under a point, as a press
//     does (goal ≤ 0.2 ms with one screen shown).
//   BM_UiTestSceneFrame: a steady whole engine frame of scenes/UiTest.json (every UI
//     control, the room, the map camera) on the headless device: scene components,
//     UI pass and render service without a GPU.
//   BM_AddText: the mesh of N labels of 20 glyphs; argument N. Linear in N.
// Every row also reports allocs_per_frame (per iteration) and bytes_per_frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/FrameAllocations.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace {

using namespace fw;
using namespace fw::ui;

struct Menu {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<GameObject*> screens;

  explicit Menu(bool allShown) {
    Log::SetTerminal(false);
    UiService::SetScreenSize(1920, 1080);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int s = 0; s < 12; ++s) {
      GameObject* screen = GameObject::Create("Screen" + std::to_string(s), canvas->transform());
      screen->AddComponent<RectTransform>()->Stretch();
      screen->AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
      for (int b = 0; b < 20; ++b) {
        GameObject* button = GameObject::Create("Button" + std::to_string(b), screen->transform());
        button->AddComponent<RectTransform>()->Place({0.1f + 0.2f * (b % 5), 0.15f + 0.2f * (b / 5)}, {0, 0}, {220, 90});
        button->AddComponent<ui::Image>();
        button->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", button->transform());
        label->AddComponent<RectTransform>()->Stretch(8);
        Text* text = label->AddComponent<Text>();
        text->set_text("Button " + std::to_string(b));
        text->fontSize = 26;
        text->alignment = TextAnchor::MiddleCenter;
      }
      screen->SetActive(allShown || s == 0);
      screens.push_back(screen);
    }
    UiService::BuildMeshNow();  // rasterise the atlas and build the layouts once
  }
};

void BM_BuildMeshOneScreen(benchmark::State& state) {
  Menu menu(false);
  bench::FrameAllocations allocations;
  for (auto _ : state) {
    UiService::BuildMeshNow();
    benchmark::DoNotOptimize(UiService::Mesh().Vertices().data());
  }
  allocations.Report(state, "BM_BuildMeshOneScreen");
  state.counters["vertices"] = static_cast<double>(UiService::Mesh().Vertices().size());
}
BENCHMARK(BM_BuildMeshOneScreen)->Unit(benchmark::kMicrosecond);

void BM_BuildMeshAllScreens(benchmark::State& state) {
  Menu menu(true);
  bench::FrameAllocations allocations;
  for (auto _ : state) {
    UiService::BuildMeshNow();
    benchmark::DoNotOptimize(UiService::Mesh().Vertices().data());
  }
  allocations.Report(state, "BM_BuildMeshAllScreens");
  state.counters["vertices"] = static_cast<double>(UiService::Mesh().Vertices().size());
}
BENCHMARK(BM_BuildMeshAllScreens)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  Menu menu(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(UiService::Raycast({960, 540}));
  }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_UiTestSceneFrame(benchmark::State& state) {
  Log::SetTerminal(false);
  Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  Engine engine;
  int index = -1;
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    if (SceneManager::ScenePath(i) == "scenes/UiTest.json") index = i;
  if (index < 0) return state.SkipWithError("scenes/UiTest.json is not in assets/build.json");
  engine.LoadSceneNow(index);
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);
  bench::FrameAllocations allocations;
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  allocations.Report(state, "BM_UiTestSceneFrame");
}
BENCHMARK(BM_UiTestSceneFrame)->Unit(benchmark::kMicrosecond);

// N labels of 20 glyphs added to one mesh, as a UI pass does (the mesh keeps its
// memory from the previous pass, as the UI's does).
void BM_AddText(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::shared_ptr<Font> font = Font::Default();
  const TextLayout label =
      TextLayout::Build(*font, "Kills 12/20 Time 0:42", 20, TextAnchor::MiddleLeft, ScreenRect{0, 0, 400, 40});
  UiMesh mesh;
  for (auto _ : state) {
    mesh.Clear();
    for (int i = 0; i < n; ++i) mesh.AddText(label, TextureHandle{1}, {255, 255, 255, 255}, {0.0f, i * 0.01f});
    benchmark::DoNotOptimize(mesh.Vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["vertices"] = static_cast<double>(mesh.Vertices().size());
}
BENCHMARK(BM_AddText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same into a fresh mesh each time: the growth of the vertex list included.
void BM_AddTextFreshMesh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::shared_ptr<Font> font = Font::Default();
  const TextLayout label =
      TextLayout::Build(*font, "Kills 12/20 Time 0:42", 20, TextAnchor::MiddleLeft, ScreenRect{0, 0, 400, 40});
  for (auto _ : state) {
    UiMesh mesh;
    for (int i = 0; i < n; ++i) mesh.AddText(label, TextureHandle{1}, {255, 255, 255, 255}, {0.0f, i * 0.01f});
    benchmark::DoNotOptimize(mesh.Vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddTextFreshMesh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
