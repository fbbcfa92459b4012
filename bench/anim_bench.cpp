// Animation: one engine frame of 100 humanoids walking (five tracks each), with the
// heap allocations per steady frame counted by a counting operator new.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorMotionSpeed.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// g++ 12 takes the malloc/free pair of a replaced operator new for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
    engine.Step(1.0f / 60.0f);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_HundredWalkingHumanoids)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
