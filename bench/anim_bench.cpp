// Animation: one engine frame of 100 humanoids walking (five tracks each), with the
// heap allocations per steady frame counted by the counting operator new every
// benchmark program links (AllocationCounter).
#include <cstdint>

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorMotionSpeed.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "tests/support/AllocationCounter.h"

namespace {

void BM_HundredWalkingHumanoids(benchmark::State& state) {
  fw::Log::SetTerminal(false);
  fw::Assets::SetRoot(FW_SOURCE_DIR "/assets");
  fw::Engine engine;
  fw::GameObject* prefab = engine.Service<fw::PrefabStore>().Get("prefabs/anim/Humanoid.json");
  for (int i = 0; i < 100; ++i) {
    fw::GameObject* h = fw::GameObject::Instantiate(prefab);
    // Walking on the spot: the parameter is set here, not from the object's motion.
    h->GetComponent<fw::AnimatorMotionSpeed>()->set_enabled(false);
    h->GetComponent<fw::Animator>()->SetFloat("Speed", 2);
  }
  engine.RunFor(1.0f);  // into the walk
  std::uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = fw::test::AllocationCounter::ThreadCount();
    engine.Step(1.0f / 60.0f);
    allocations += fw::test::AllocationCounter::ThreadCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_HundredWalkingHumanoids)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
