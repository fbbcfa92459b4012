// Navigation: baking a mission-sized arena's grid and paths across it, with the heap
// allocations per path counted by the counting operator new every benchmark program
// links (AllocationCounter).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavService.h"
#include "tests/support/AllocationCounter.h"

namespace {

using fw::NavShape;

// An 80 × 80 m arena of 300 static colliders: the floor, four outer walls, and 295
// walls, crates and pillars scattered by a fixed generator (some turned about y).
std::vector<NavShape> Arena() {
  std::vector<NavShape> shapes;
  shapes.push_back(NavShape::Box({0, -0.5f, 0}, {40, 0.5f, 40}));
  shapes.push_back(NavShape::Box({0, 2, 40}, {40, 2, 0.5f}));
  shapes.push_back(NavShape::Box({0, 2, -40}, {40, 2, 0.5f}));
  shapes.push_back(NavShape::Box({40, 2, 0}, {0.5f, 2, 40}));
  shapes.push_back(NavShape::Box({-40, 2, 0}, {0.5f, 2, 40}));
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  while (shapes.size() < 300) {
    const glm::vec3 at(-36 + 72 * next(), 0, -36 + 72 * next());
    const float kind = next();
    const glm::quat turn = glm::angleAxis(glm::radians(360 * next()), glm::vec3(0, 1, 0));
    if (kind < 0.4f) {  // wall segment, a ground collider
      shapes.push_back(NavShape::Box(at + glm::vec3(0, 1.5f, 0), {3 + 3 * next(), 1.5f, 0.25f}, true, turn));
    } else if (kind < 0.8f) {  // crate, not ground
      const float h = 0.4f + next();
      shapes.push_back(NavShape::Box(at + glm::vec3(0, h, 0), {0.6f, h, 0.6f}, false, turn));
    } else {  // pillar
      NavShape p;
      p.kind = NavShape::Kind::Capsule;
      p.position = at + glm::vec3(0, 2, 0);
      p.radius = 0.5f;
      p.height = 4;
      p.ground = false;
      shapes.push_back(p);
    }
  }
  return shapes;
}

void BM_NavBakeArena(benchmark::State& state) {
  const auto shapes = Arena();
  fw::NavGrid grid;
  for (auto _ : state) {
    grid.Bake(shapes);
    benchmark::DoNotOptimize(grid.walkableCount());
  }
  state.counters["cells"] = static_cast<double>(grid.width() * grid.depth());
  state.counters["walkable"] = grid.walkableCount();
}
BENCHMARK(BM_NavBakeArena)->Unit(benchmark::kMillisecond);

// Corner to corner across the arena, and the other diagonal.
void BM_NavPathAcrossArena(benchmark::State& state) {
  const auto shapes = Arena();
  fw::NavGrid grid;
  grid.Bake(shapes);
  std::vector<glm::vec3> path;
  path.reserve(256);
  const glm::vec3 ends[2][2] = {{{-38, 0, -38}, {38, 0, 38}}, {{38, 0, -38}, {-38, 0, 38}}};
  grid.FindPath(ends[0][0], ends[0][1], path);  // warm
  std::uint64_t allocations = 0, queries = 0;
  int expanded = 0;
  size_t corners = 0;
  for (auto _ : state) {
    const auto& e = ends[queries % 2];
    const std::uint64_t before = fw::test::AllocationCounter::ThreadCount();
    grid.FindPath(e[0], e[1], path);
    allocations += fw::test::AllocationCounter::ThreadCount() - before;
    expanded = std::max(expanded, grid.lastExpanded());
    corners = std::max(corners, path.size());
    ++queries;
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["allocs/path"] = static_cast<double>(allocations) / static_cast<double>(queries);
  state.counters["expanded"] = expanded;
  state.counters["corners"] = static_cast<double>(corners);
  for (int k = 0; k < 2; ++k) {
    grid.FindPath(ends[k][0], ends[k][1], path);
    float len = 0;
    for (size_t i = 1; i < path.size(); ++i) len += glm::distance(path[i - 1], path[i]);
    state.counters[k ? "length2" : "length1"] = len;
  }
}
BENCHMARK(BM_NavPathAcrossArena)->Unit(benchmark::kMicrosecond);

// One engine frame of 50 agents walking across the arena and back, steering around
// each other (no capsules: the agents' own movement and avoidance), with the paths of
// those that arrived planned again in the frame.
void BM_FiftyAgentsFrame(benchmark::State& state) {
  fw::Engine engine;
  fw::NavService& nav = engine.Service<fw::NavService>();
  nav.Bake(Arena());
  std::vector<fw::NavAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    fw::GameObject* g = fw::GameObject::Create("Agent");
    const float lane = -30 + 1.2f * static_cast<float>(i);
    g->transform()->set_position({-36, 0, lane});
    agents.push_back(g->AddComponent<fw::NavAgent>());
    agents.back()->SetDestination({36, 0, -lane});
  }
  engine.RunFor(2.0f);  // under way
  std::uint64_t allocations = 0, frames = 0, paths = 0, moving = 0;
  for (auto _ : state) {
    const std::uint64_t before = fw::test::AllocationCounter::ThreadCount();
    engine.Step(1.0f / 60.0f);
    // Arrived agents turn back: walking goes on however long the benchmark runs.
    for (fw::NavAgent* a : agents) {
      moving += glm::length(a->velocity()) > 0;
      if (a->remainingDistance() > 0.05f) continue;
      const glm::vec3 d = a->destination();
      a->SetDestination({-d.x, 0, -d.z});
      ++paths;
    }
    allocations += fw::test::AllocationCounter::ThreadCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["moving/frame"] = static_cast<double>(moving) / static_cast<double>(frames);
  state.counters["paths/frame"] = static_cast<double>(paths) / static_cast<double>(frames);
}
BENCHMARK(BM_FiftyAgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
