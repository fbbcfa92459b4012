// The kit's effects on the kit test range, headless.
//   BM_RangeFiringFrame   a steady frame of the range while the kit player prefab's rifle
//                         (weapon 1) fires every frame, its fire interval set aside:
//                         the shot's ray, damage to a target when one stands, recoil,
//                         muzzle flash, tracer, ejected shell, impact burst and decal, all
//                         from the object pool (warm: 600 shots first, so every pooled
//                         copy exists), plus the whole engine frame around it.
//                         allocs_per_frame is the frame's heap use.
//   BM_RangeFiringFrameSilentShells  the same with the shells' bounce sound off, to
//                         tell the audio device's one-shot sounds from the rest.
//   BM_RangeShot          one shot alone (ray, damage, effects), without the frame.
//   BM_Explosion          one blast of the explosion routine among the range's objects
//                         (overlap, a ray per target, damage, impulses, pooled flash).
#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <string>

#include "bench/FrameAllocations.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/system/Random.h"
#include "kit/effects/EjectedShell.h"
#include "kit/effects/WeaponEffects.h"
#include "kit/explosives/Explosion.h"
#include "kit/camera/KitMouseLook.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"

namespace {

constexpr int kRangeScene = 9;  // scenes/KitTestRange.json in assets/build.json
constexpr float kFrame = 1.0f / 60.0f;

struct Range {
  fw::Engine engine;
  fw::WeaponBehavior* rifle = nullptr;
  fw::KitMouseLook* look = nullptr;
  int shot = 0;

  explicit Range(bool shellSounds = true) {
    engine.LoadSceneNow(kRangeScene);
    for (int i = 0; i < 150; ++i) engine.Step(kFrame);  // past the inventory's load grace
    if (!shellSounds)
      if (auto* shell = fw::WeaponEffects::Instance->shell.Get())
        shell->GetComponent<fw::EjectedShell>()->bounceSound = nullptr;
    fw::GameObject* player = fw::GameObject::Find("Player");
    rifle = player->GetComponentInChildren<fw::WeaponInventory>()->Current();
    look = player->GetComponentInChildren<fw::KitMouseLook>();
    for (int i = 0; i < 600; ++i) {
      Fire();
      engine.Step(kFrame);
    }
  }
  // Sweeps the aim across the lane (targets, the backstop behind them, the floor) and
  // fires one shot now, whatever the fire interval and the magazine say.
  void Fire() {
    const float yaw = -14.0f + static_cast<float>(shot % 29);
    const float pitch = 1.0f - static_cast<float>(shot % 7);
    ++shot;
    look->rotationX = yaw;
    look->rotationY = -pitch;
    look->transform()->set_rotation(fw::Transform::FromEuler({pitch, yaw, 0}));  // for shots between frames
    rifle->shootStartTime = -100.0f;
    rifle->bulletsLeft = rifle->bulletsPerClip;
    rifle->TryFire();
  }
};

void Setup() {
  fw::Log::SetTerminal(false);
  fw::Random::InitState(1234);
  fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
}

void BM_RangeFiringFrame(benchmark::State& state) {
  Setup();
  Range range;
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) {
    range.Fire();
    range.engine.Step(kFrame);
  }
  allocations.Report(state, "range firing frame");
}
BENCHMARK(BM_RangeFiringFrame)->Unit(benchmark::kMicrosecond);

void BM_RangeFiringFrameSilentShells(benchmark::State& state) {
  Setup();
  Range range(false);
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) {
    range.Fire();
    range.engine.Step(kFrame);
  }
  allocations.Report(state, "range firing frame, silent shells");
}
BENCHMARK(BM_RangeFiringFrameSilentShells)->Unit(benchmark::kMicrosecond);

void BM_RangeShot(benchmark::State& state) {
  Setup();
  Range range;
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) {
    range.Fire();
  }
  allocations.Report(state, "range shot");
}
BENCHMARK(BM_RangeShot)->Unit(benchmark::kMicrosecond);

void BM_Explosion(benchmark::State& state) {
  Setup();
  Range range;
  fw::ExplosionSettings blast;
  blast.force = 0.0f;  // the range stays as it is from one blast to the next
  blast.damage = 0.01f;
  const glm::vec3 centre(0.0f, 1.0f, 20.0f);  // among the targets
  fw::Explosion::Detonate(blast, centre);
  fw::bench::FrameAllocations allocations;
  for (auto _ : state) benchmark::DoNotOptimize(fw::Explosion::Detonate(blast, centre));
  allocations.Report(state, "explosion");
}
BENCHMARK(BM_Explosion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
