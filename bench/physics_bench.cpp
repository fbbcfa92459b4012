// Physics: one fixed step of a mission-sized world, the 50 character capsules' moves of
// that step, the two together, and 100 masked ray casts into it, with the heap
// allocations of each counted: every form of operator new and every allocation Bullet
// makes through its own allocator. The moves and the rays run twice: through the
// world's own cast index (argument 1, what the engine does) and through Bullet's
// broadphase and convex sweeps (argument 0, for comparison).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/AllocationCounter.h"

namespace {
// Bullet's own allocations; operator new is counted by the AllocationCounter every
// benchmark program links.
std::atomic<std::uint64_t> g_bulletAllocations{0};

void* CountedBulletAlloc(size_t n) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }

std::uint64_t Allocations() {
  return g_bulletAllocations.load(std::memory_order_relaxed) + fw::test::AllocationCounter::ThreadCount();
}
}  // namespace

namespace {

using fw::GameObject;

float Next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

// An 80 × 80 m arena of 300 static colliders (floor, four outer walls, walls, crates and
// pillars scattered by a fixed generator), 50 character capsules and 20 dynamic bodies.
struct Arena {
  fw::Engine engine;
  std::vector<fw::CharacterController*> walkers;
  std::vector<glm::vec3> headings;

  Arena() {
    fw::Log::SetTerminal(false);
    auto box = [](glm::vec3 at, glm::vec3 size, float yaw) {
      GameObject* g = GameObject::Create("Static");
      g->transform()->localPosition = at;
      g->transform()->localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
      g->transform()->localScale = size;
      g->AddComponent<fw::BoxCollider>();
      return g;
    };
    box({0, -0.5f, 0}, {80, 1, 80}, 0);
    box({0, 2, 40}, {80, 4, 1}, 0);
    box({0, 2, -40}, {80, 4, 1}, 0);
    box({40, 2, 0}, {1, 4, 80}, 0);
    box({-40, 2, 0}, {1, 4, 80}, 0);
    std::uint32_t seed = 12345;
    for (int i = 5; i < 300; ++i) {
      const glm::vec3 at(-36 + 72 * Next(seed), 0, -36 + 72 * Next(seed));
      const float kind = Next(seed);
      const float yaw = 360 * Next(seed);
      if (kind < 0.4f) {
        box(at + glm::vec3(0, 1.5f, 0), {6 + 6 * Next(seed), 3, 0.5f}, yaw);
      } else if (kind < 0.8f) {
        const float h = 0.8f + 2 * Next(seed);
        box(at + glm::vec3(0, h / 2, 0), {1.2f, h, 1.2f}, yaw);
      } else {
        GameObject* g = GameObject::Create("Pillar");
        g->transform()->localPosition = at + glm::vec3(0, 2, 0);
        auto* c = g->AddComponent<fw::CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 4;
        c->set_enabled(false);
        c->set_enabled(true);
      }
    }
    for (int i = 0; i < 20; ++i) {
      GameObject* g = GameObject::Create("Body");
      g->transform()->localPosition = {-30 + 3 * i, 1 + Next(seed), -30 + 60 * Next(seed)};
      if (i % 2) {
        g->AddComponent<fw::BoxCollider>();
      } else {
        g->AddComponent<fw::SphereCollider>();
      }
      g->AddComponent<fw::Rigidbody>()->set_mass(5);
    }
    for (int i = 0; i < 50; ++i) {
      GameObject* g = GameObject::Create("Walker");
      g->transform()->localPosition = {-35 + 70 * Next(seed), 0.05f, -35 + 70 * Next(seed)};
      auto* cc = g->AddComponent<fw::CharacterController>();
      cc->radius = 0.4f;
      cc->height = 1.8f;
      cc->center = {0, 0.9f, 0};
      walkers.push_back(cc);
      const float a = 6.2831853f * Next(seed);
      headings.emplace_back(std::cos(a), 0.0f, std::sin(a));
    }
    // Settle, and let every list reach its working size.
    for (int i = 0; i < 200; ++i) {
      engine.Step(0.02f);
      MoveWalkers();
    }
  }

  // Each capsule walks at 1.5 m/s with gravity, turning when it meets something.
  void MoveWalkers() {
    for (size_t i = 0; i < walkers.size(); ++i) {
      fw::CollisionFlags f = walkers[i]->Move(headings[i] * 0.03f + glm::vec3(0, -0.04f, 0));
      if (Any(f, fw::CollisionFlags::Sides)) headings[i] = glm::vec3(-headings[i].z, 0, headings[i].x);
    }
  }
};

void ReportAllocations(benchmark::State& state, std::uint64_t start) {
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_iteration"] = static_cast<double>(Allocations() - start) / (n > 0 ? n : 1);
}

void BM_PhysicsStepArena(benchmark::State& state) {
  Arena arena;
  fw::PhysicsWorld& world = fw::PhysicsWorld::Get();
  // Steady: the bodies have settled (some asleep) and the pair lists reached their size.
  for (int i = 0; i < 500; ++i) {
    world.FixedStep();
    world.AfterFixedStep();
  }
  const std::uint64_t start = Allocations();
  for (auto _ : state) {
    world.FixedStep();
    world.AfterFixedStep();
  }
  ReportAllocations(state, start);
  state.counters["colliders"] = world.ColliderCount();
  state.counters["bodies"] = world.BodyCount();
}
BENCHMARK(BM_PhysicsStepArena)->Unit(benchmark::kMicrosecond);

void BM_FiftyCapsuleMoves(benchmark::State& state) {
  Arena arena;
  fw::PhysicsWorld::Get().set_castIndexEnabled(state.range(0) != 0);
  const std::uint64_t start = Allocations();
  for (auto _ : state) arena.MoveWalkers();
  ReportAllocations(state, start);
}
BENCHMARK(BM_FiftyCapsuleMoves)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// What a mission's fixed step costs with its walkers: the step, its events and the 50
// moves.
void BM_StepWithFiftyCapsuleMoves(benchmark::State& state) {
  Arena arena;
  fw::PhysicsWorld& world = fw::PhysicsWorld::Get();
  for (int i = 0; i < 200; ++i) {
    world.FixedStep();
    world.AfterFixedStep();
    arena.MoveWalkers();
  }
  const std::uint64_t start = Allocations();
  for (auto _ : state) {
    world.FixedStep();
    world.AfterFixedStep();
    arena.MoveWalkers();
  }
  ReportAllocations(state, start);
}
BENCHMARK(BM_StepWithFiftyCapsuleMoves)->Unit(benchmark::kMicrosecond);

void BM_HundredMaskedRaycasts(benchmark::State& state) {
  Arena arena;
  fw::PhysicsWorld& world = fw::PhysicsWorld::Get();
  std::vector<glm::vec3> origins, directions;
  std::uint32_t seed = 99;
  for (int i = 0; i < 100; ++i) {
    origins.emplace_back(-35 + 70 * Next(seed), 0.3f + 1.5f * Next(seed), -35 + 70 * Next(seed));
    const float a = 6.2831853f * Next(seed);
    directions.emplace_back(std::cos(a), -0.05f, std::sin(a));
  }
  world.set_castIndexEnabled(state.range(0) != 0);
  fw::RaycastHit warm;  // the index is built by the first cast after a change
  world.Raycast(origins[0], directions[0], &warm, 40.0f, 1u, fw::QueryTriggerInteraction::Ignore);
  int hits = 0;
  const std::uint64_t start = Allocations();
  for (auto _ : state) {
    // A new frame: the poses are taken again (outside the timing: a frame does that
    // once for everything), so the first cast takes the moving objects' boxes anew.
    state.PauseTiming();
    world.SyncTransforms();
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) {
      fw::RaycastHit hit;
      hits += world.Raycast(origins[i], directions[i], &hit, 40.0f, 1u, fw::QueryTriggerInteraction::Ignore);
    }
  }
  ReportAllocations(state, start);
  state.counters["hits_per_100"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HundredMaskedRaycasts)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
