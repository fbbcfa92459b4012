// Object lifetime costs that grow with the scene: destroying objects that have running
// routines and scheduled calls, delayed destroys that come due in the same frame, and
// the frame loop's service phases. Each runs at 1k, 10k and 100k objects to show the
// cost per object stays flat. Allocations are counted by the counting operator new
// every benchmark program links (AllocationCounter).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Busy : public fw::Behaviour {
 public:
  int pings = 0;
  void Ping() { ++pings; }
  static void RegisterMethods(fw::MethodTable& m) { m.Add("Ping", &Busy::Ping); }
  fw::Routine Loop() {
    for (;;) co_await fw::Wait(1.0f);
  }
};

class Plain : public fw::Behaviour {};

std::vector<fw::GameObject*> MakeObjects(int n, bool busy) {
  std::vector<fw::GameObject*> objs;
  objs.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto* g = fw::GameObject::Create("o");
    if (busy) {
      auto* b = g->AddComponent<Busy>();
      b->StartCoroutine(b->Loop());
      b->InvokeRepeating("Ping", 5.0f, 5.0f);
    } else {
      g->AddComponent<Plain>();
    }
    objs.push_back(g);
  }
  return objs;
}

// Destroying n objects at the end of one frame; each has a waiting routine and a
// repeating scheduled call when `busy`.
void DestroyAll(benchmark::State& state, bool busy) {
  const int n = static_cast<int>(state.range(0));
  fw::Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    auto objs = MakeObjects(n, busy);
    engine.Step(1.0f / 60);
    state.ResumeTiming();
    for (fw::GameObject* g : objs) fw::Object::Destroy(g);
    engine.Step(1.0f / 60);
  }
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DestroyObjectsWithRoutines(benchmark::State& state) { DestroyAll(state, true); }
BENCHMARK(BM_DestroyObjectsWithRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DestroyObjectsWithoutRoutines(benchmark::State& state) { DestroyAll(state, false); }
BENCHMARK(BM_DestroyObjectsWithoutRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// n objects destroyed with the same delay: the frame in which they all come due.
void BM_DelayedDestroysDueTogether(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fw::Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    auto objs = MakeObjects(n, false);
    for (fw::GameObject* g : objs) fw::Object::Destroy(g, 0.5f);
    engine.Step(0.25f);
    state.ResumeTiming();
    engine.Step(0.3f);
  }
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedDestroysDueTogether)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A steady frame of the bare loop with services in every phase, one fixed step a
// frame: what the loop itself costs and allocates.
template <int N>
class Phases : public fw::EngineService {
 public:
  int calls = 0;
  void BeginFrame() override { ++calls; }
  void FixedStep() override { ++calls; }
  void AfterFixedStep() override { ++calls; }
  void Update() override { ++calls; }
  void Render() override { ++calls; }
  void EndFrame() override { ++calls; }
  int Order() const override { return N; }
};

void BM_SteadyFrameWithServices(benchmark::State& state) {
  fw::Engine engine;
  engine.Service<Phases<1>>(), engine.Service<Phases<2>>(), engine.Service<Phases<3>>();
  engine.Service<Phases<4>>(), engine.Service<Phases<5>>(), engine.Service<Phases<6>>();
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  long before = static_cast<long>(fw::test::AllocationCounter::ThreadCount());
  for (auto _ : state) engine.Step(0.02f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(static_cast<long>(fw::test::AllocationCounter::ThreadCount()) - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameWithServices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
