// UI pass costs on a menu-sized hierarchy: 12 screens of 20 buttons, each with an
// image and a label (about 500 elements, 240 labels), one of them shown at a time
// the way menus are; and the same with every screen shown.
//   BM_BuildMeshOneScreen: placing the UI and building its mesh, as each frame does
//     (goal ≤ 0.3 ms).
//   BM_BuildMeshAllScreens: the same with all 12 screens shown (goal ≤ 2 ms).
//   BM_HitTest: placing the UI and finding the element under a point, as a press
//     does (goal ≤ 0.2 ms with one screen shown).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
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
  for (auto _ : state) {
    UiService::BuildMeshNow();
    benchmark::DoNotOptimize(UiService::Mesh().Vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(UiService::Mesh().Vertices().size());
}
BENCHMARK(BM_BuildMeshOneScreen)->Unit(benchmark::kMicrosecond);

void BM_BuildMeshAllScreens(benchmark::State& state) {
  Menu menu(true);
  for (auto _ : state) {
    UiService::BuildMeshNow();
    benchmark::DoNotOptimize(UiService::Mesh().Vertices().data());
  }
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

}  // namespace

BENCHMARK_MAIN();
