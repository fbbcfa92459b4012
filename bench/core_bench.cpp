// Object-model costs: idle components, per-frame calls, routines, scene loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace {

class Idle : public fw::Behaviour {
 public:
  int value = 0;
  void Visit(fw::Archive& a) override { a("value", value); }
};
FW_COMPONENT(Idle);

class Ticker : public fw::Behaviour {
 public:
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};

class Waiter : public fw::Behaviour {
 public:
  fw::Routine Loop() {
    for (;;) co_await fw::NextFrame();
  }
};

// A frame with 10,000 components that override no per-frame call.
void BM_FrameWithIdleComponents(benchmark::State& state) {
  fw::Engine engine;
  for (int i = 0; i < 10000; ++i) fw::GameObject::Create("idle")->AddComponent<Idle>();
  for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithIdleComponents)->Unit(benchmark::kMicrosecond);

// Per-call engine overhead of Update over 1,000 components (the body is one increment).
void BM_UpdateCalls(benchmark::State& state) {
  fw::Engine engine;
  for (int i = 0; i < 1000; ++i) fw::GameObject::Create("t")->AddComponent<Ticker>();
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateCalls)->Unit(benchmark::kMicrosecond);

// Resuming a waiting routine: 1,000 routines waiting for the next frame.
void BM_RoutineResume(benchmark::State& state) {
  fw::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    auto* w = fw::GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Loop());
  }
  for (auto _ : state) engine.Step(1.0f / 60);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Loading a scene file of 1,000 objects (100 roots of 9 children, one component each).
void BM_LoadSceneFile(benchmark::State& state) {
  fw::Log::SetTerminal(false);
  auto dir = std::filesystem::temp_directory_path() / "fw-bench-scene";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/big.json"]})";
  {
    std::ofstream f(dir / "scenes" / "big.json");
    f << "{\"objects\": [";
    for (int r = 0; r < 100; ++r) {
      f << (r ? "," : "") << "{\"name\": \"Root" << r << "\", \"transform\": {\"position\": [" << r
        << ", 0, 0]}, \"components\": [{\"type\": \"Idle\", \"fields\": {\"value\": " << r << "}}], \"children\": [";
      for (int c = 0; c < 9; ++c)
        f << (c ? "," : "") << "{\"name\": \"Child" << c
          << "\", \"components\": [{\"type\": \"Idle\", \"fields\": {\"value\": " << c << "}}]}";
      f << "]}";
    }
    f << "]}";
  }
  fw::Assets::SetRoot(dir.string());
  fw::Engine engine;
  for (auto _ : state) engine.LoadSceneNow(0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
