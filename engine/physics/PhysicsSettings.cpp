/*
 * Writes the scene's gravity and floor to the physics world when enabled and puts the earlier
 * values back when disabled.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/ColliderChecks.h"
#include "engine/physics/PhysicsWorld.h"

namespace fw {

FW_COMPONENT(PhysicsSettings);

namespace {
constexpr float kMaxGravity = 1000.0f;
constexpr float kMaxFloor = 1.0e6f;
}  // namespace

void PhysicsSettings::OnEnable() {
  PhysicsWorld& w = PhysicsWorld::Get();
  // The earlier values are saved once per enable and disable cycle, so a repeated OnEnable cannot
  // save this component's own settings as the ones to restore.
  if (!applied_) {
    previousGravity_ = w.gravity();
    previousFloor_ = w.worldFloor();
    applied_ = true;
  }
  w.set_gravity(gravity);
  w.set_worldFloor(worldFloor);
}

void PhysicsSettings::OnDisable() {
  if (!applied_) return;
  applied_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Find()) {
    w->set_gravity(previousGravity_);
    w->set_worldFloor(previousFloor_);
  }
}

void PhysicsSettings::Visit(Archive& a) {
  a("gravity", gravity);
  a("worldFloor", worldFloor);
  if (!a.loading()) return;
  // The negated comparison also rejects NaN, which compares false with everything.
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(gravity[i]) <= kMaxGravity))
      FailField(a, "gravity", "three accelerations within ±1000 (m/s²)");
  if (!(std::abs(worldFloor) <= kMaxFloor)) FailField(a, "worldFloor", "a height within ±1000000 (metres)");
}

}  // namespace fw
