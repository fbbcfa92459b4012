// The NPC side of the kit, headless. "50 NPCs hunting" is a steady frame of 50 enemy
// soldier prefabs hunting the player across a 60 m floor with four walls: brains (sight
// rays, state rule), agents on their capsules, attacks firing at the player, animators,
// physics. "spawn and destroy" instantiates one soldier prefab and destroys it again,
// with the frame that runs its Awake/Start and the one that removes it. Heap
// allocations per frame are counted after a warm-up.
//
// "rays and physics alone" is the yardstick for the first: the same 50 soldiers in
// the same places after the same warm-up, with their brains, attacks, agents and
// animators switched off, and per frame only what the physics does for them: each
// capsule moved by its agent's last velocity (collide-and-slide; back and forth each
// second so they stay in the open), the fixed steps, one sight ray per soldier to the
// player's eyes and the shot rays at the rate the hunting frame fired them.
#include <benchmark/benchmark.h>

#include "bench/FrameAllocations.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "engine/nav/NavService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "kit/npc/NPCAttack.h"
#include "kit/IKitPlayer.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/kit/NullKitPlayer.h"

namespace {

using fw::GameObject;

// A player that cannot die: takes the hits and counts them.
class SturdyPlayer : public fw::NullKitPlayer {
 public:
  int hits = 0;
  void ApplyDamage(float, fw::Transform*, bool) override { ++hits; }
  int HealthKitCount() const override { return 0; }
};

struct Arena {
  fw::Engine engine;
  GameObject* soldier = nullptr;

  Arena() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    std::vector<fw::NavShape> shapes;
    auto box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool ground) {
      GameObject* g = GameObject::Create(name);
      g->transform()->localPosition = at;
      auto* c = g->AddComponent<fw::BoxCollider>();
      c->size = size;
      c->set_enabled(false);  // a new size takes effect when the collider is enabled again
      c->set_enabled(true);
      shapes.push_back(fw::NavShape::Box(at, size * 0.5f, ground));
    };
    box("Floor", {0, -0.5f, 0}, {60, 1, 60}, true);
    box("Wall N", {0, 1.5f, 12}, {14, 3, 0.5f}, false);
    box("Wall S", {0, 1.5f, -12}, {14, 3, 0.5f}, false);
    box("Wall E", {12, 1.5f, 0}, {0.5f, 3, 14}, false);
    box("Wall W", {-12, 1.5f, 0}, {0.5f, 3, 14}, false);
    engine.Service<fw::NavService>().Bake(shapes);
    GameObject::Create(fw::NPCRegistry::kObjectName)->AddComponent<fw::NPCRegistry>();
    GameObject* player = GameObject::Create("Player");
    player->set_tag("Player");
    player->set_layer(8);
    auto* cap = player->AddComponent<fw::CapsuleCollider>();
    cap->height = 1.8f;
    cap->center = {0, 0.9f, 0};
    player->AddComponent<SturdyPlayer>();
    soldier = engine.Service<fw::PrefabStore>().Get("prefabs/npc/EnemySoldier.json");
  }
  GameObject* Spawn(glm::vec3 at) {
    GameObject* g = GameObject::Instantiate(soldier, at, glm::quat(1, 0, 0, 0));
    g->GetComponent<fw::NPCBrain>()->huntPlayer = true;
    return g;
  }
  void Frame() {
    engine.Step(1.0f / 60);
    // The headless audio device records every sound for tests; emptied here (keeping
    // its capacity) so the record's growth is not counted as the NPCs'.
    if (auto* device = dynamic_cast<fw::NullAudioDevice*>(&fw::AudioService::Device())) device->ClearEvents();
  }
};

void SpawnFifty(Arena& arena) {
  for (int i = 0; i < 50; ++i) {
    const float a = static_cast<float>(i) / 50 * 6.2831853f;
    arena.Spawn({std::cos(a) * 24, 0.05f, std::sin(a) * 24});
  }
  for (int i = 0; i < 240; ++i) arena.Frame();  // warm-up: paths planned, pools filled
}

int ShotsFired() {
  int n = 0;
  for (fw::NPCBrain* b : fw::NPCRegistry::Find()->Npcs) n += b->GetComponent<fw::NPCAttack>()->shotsFired();
  return n;
}

void BM_FiftyNpcsHunting(benchmark::State& state) {
  Arena arena;
  SpawnFifty(arena);
  const int shots = ShotsFired();
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) arena.Frame();
  allocations.Report(state, "50 NPCs hunting");
  state.counters["shots_per_frame"] =
      static_cast<double>(ShotsFired() - shots) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_FiftyNpcsHunting)->Unit(benchmark::kMicrosecond);

void BM_FiftyNpcsRaysAndPhysicsAlone(benchmark::State& state) {
  Arena arena;
  SpawnFifty(arena);
  const int shots = ShotsFired();
  constexpr int kRateFrames = 600;
  for (int i = 0; i < kRateFrames; ++i) arena.Frame();
  const double shotsPerFrame = static_cast<double>(ShotsFired() - shots) / kRateFrames;
  struct Body {
    fw::CharacterController* capsule;
    fw::Transform* root;
    glm::vec3 velocity;
    float eye;
    fw::LayerMask sight, shot;
    float range;
  };
  std::vector<Body> bodies;
  for (fw::NPCBrain* b : fw::NPCRegistry::Find()->Npcs) {
    auto* attack = b->GetComponent<fw::NPCAttack>();
    auto* agent = b->GetComponent<fw::NavAgent>();
    bodies.push_back({b->GetComponent<fw::CharacterController>(), b->transform(), agent->velocity(), b->eyeHeight,
                      b->sightMask, attack->shotMask, attack->range});
  }
  for (fw::NPCBrain* b : std::vector<fw::NPCBrain*>(fw::NPCRegistry::Find()->Npcs)) {
    b->GetComponent<fw::NPCAttack>()->set_enabled(false);
    b->GetComponent<fw::NavAgent>()->set_enabled(false);
    if (auto* anim = b->GetComponent<fw::Animator>()) anim->set_enabled(false);
    b->set_enabled(false);
  }
  arena.Frame();
  const glm::vec3 playerEye = GameObject::FindWithTag("Player")->transform()->position() + glm::vec3(0, 1.6f, 0);
  fw::PhysicsWorld& world = fw::PhysicsWorld::Get();
  const float dt = 1.0f / 60;
  const float fixed = fw::Time::fixedDeltaTime();
  double accumulator = 0, shotDebt = 0;
  size_t shooter = 0;
  long frame = 0;
  int hits = 0;
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) {
    const float sign = (frame++ / 60) % 2 ? -1.0f : 1.0f;
    for (Body& b : bodies) b.capsule->Move(b.velocity * (dt * sign));
    for (accumulator += dt; accumulator + 5e-7 >= fixed; accumulator -= fixed) {
      world.FixedStep();
      world.AfterFixedStep();
    }
    for (Body& b : bodies) {
      const glm::vec3 eye = b.root->position() + glm::vec3(0, b.eye, 0);
      const glm::vec3 to = playerEye - eye;
      const float d = glm::length(to);
      hits += fw::Physics::Raycast(eye, to / d, nullptr, d, b.sight);
    }
    for (shotDebt += shotsPerFrame; shotDebt >= 1; shotDebt -= 1) {
      Body& b = bodies[shooter++ % bodies.size()];
      const glm::vec3 eye = b.root->position() + glm::vec3(0, b.eye, 0);
      hits += fw::Physics::Raycast(eye, glm::normalize(playerEye - eye), nullptr, b.range, b.shot);
    }
  }
  allocations.Report(state, "50 NPCs, rays and physics alone");
  state.counters["shots_per_frame"] = shotsPerFrame;
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FiftyNpcsRaysAndPhysicsAlone)->Unit(benchmark::kMicrosecond);

void BM_SpawnAndDestroyNpc(benchmark::State& state) {
  Arena arena;
  for (int i = 0; i < 10; ++i) arena.Frame();
  for (auto _ : state) {
    GameObject* g = arena.Spawn({20, 0.05f, 20});
    arena.Frame();
    fw::Object::Destroy(g);
    arena.Frame();
  }
}
BENCHMARK(BM_SpawnAndDestroyNpc)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
