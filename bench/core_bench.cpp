// Object-model costs: idle components, per-frame calls, routines, Instantiate, scene loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/FrameAllocations.h"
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

// A frame with 10,000 components that override no per-frame call, on a bare engine
// (no services: the frame loop's own cost; BM_MenuFrame in menu_bench is a real one).
void BM_FrameWithIdleComponents(benchmark::State& state) {
  fw::Engine engine;
  for (int i = 0; i < 10000; ++i) fw::GameObject::Create("idle")->AddComponent<Idle>();
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) engine.Step(1.0f / 60);
  allocations.Report(state, "BM_FrameWithIdleComponents");
}
BENCHMARK(BM_FrameWithIdleComponents)->Unit(benchmark::kMicrosecond);

// Per-call engine overhead of Update (the body is one increment); argument: the number
// of components. At 1,000 the components and their objects sit in the cache; at
// 100,000 (each object also carrying an idle component and a name, as scene objects
// do) every call reaches memory the way a large scene's do.
void BM_UpdateCalls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fw::Engine engine;
  for (int i = 0; i < n; ++i) {
    fw::GameObject* g = fw::GameObject::Create("ticking object " + std::to_string(i));
    g->AddComponent<Idle>();
    g->AddComponent<Ticker>();
  }
  engine.Step(1.0f / 60);
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) engine.Step(1.0f / 60);
  allocations.Report(state, "BM_UpdateCalls");
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateCalls)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Resuming a waiting routine: 1,000 routines waiting for the next frame.
void BM_RoutineResume(benchmark::State& state) {
  fw::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    auto* w = fw::GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Loop());
  }
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) engine.Step(1.0f / 60);
  allocations.Report(state, "BM_RoutineResume");
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// A part of a spawned template: numbers, a name, a list and references inside the copy.
class Part : public fw::Behaviour {
 public:
  int hits = 3;
  float speed = 1.5f;
  std::string label = "part";
  std::vector<glm::vec3> points{glm::vec3(1.0f), glm::vec3(2.0f)};
  fw::Ref<fw::GameObject> sibling;
  fw::Ref<fw::GameObject> root;
  void Visit(fw::Archive& a) override {
    a("hits", hits);
    a("speed", speed);
    a("label", label);
    a("points", points);
    a("sibling", sibling);
    a("root", root);
  }
};
FW_COMPONENT(Part);

// Instantiate of a 21-object hierarchy (a root, 4 children of 4 children each), every
// object with a Part whose references point inside the hierarchy. Copies are destroyed
// outside the timing.
void BM_Instantiate21Objects(benchmark::State& state) {
  fw::Engine engine;
  fw::GameObject* tmpl = fw::GameObject::Create("Template");
  std::vector<fw::GameObject*> all{tmpl};
  for (int i = 0; i < 4; ++i) {
    fw::GameObject* child = fw::GameObject::Create("Child" + std::to_string(i), tmpl->transform());
    all.push_back(child);
    for (int k = 0; k < 4; ++k) all.push_back(fw::GameObject::Create("Leaf" + std::to_string(k), child->transform()));
  }
  for (size_t i = 0; i < all.size(); ++i) {
    Part* p = all[i]->AddComponent<Part>();
    p->sibling = all[(i + 1) % all.size()];
    p->root = tmpl;
  }
  tmpl->SetActive(false);
  std::vector<fw::GameObject*> copies;
  copies.reserve(256);
  for (auto _ : state) {
    copies.push_back(fw::GameObject::Instantiate(tmpl));
    if (copies.size() == 256) {
      state.PauseTiming();
      for (fw::GameObject* c : copies) fw::Object::DestroyImmediate(c);
      copies.clear();
      state.ResumeTiming();
    }
  }
  for (fw::GameObject* c : copies) fw::Object::DestroyImmediate(c);
}
BENCHMARK(BM_Instantiate21Objects)->Unit(benchmark::kMicrosecond);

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
