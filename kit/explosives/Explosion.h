#pragma once
// Explosion: the one blast routine every explosive of the kit uses (grenade, missile,
// barrel, mine).
//
//   Explosion::Detonate(settings, centre, {.attacker = thrower, .isPlayer = true});
//
// What it does, at once (call it from Update or a routine, never from a physics
// callback; contacts are delivered after the step, so OnCollisionEnter is fine):
//   1. every collider within `radius` on `mask` is gathered (triggers excluded) and
//      grouped by what takes the hit: the player (IKitPlayer), a damageable
//      (IDamageable: NPC, hit zone, barrel, mine) and, separately, its rigid body;
//   2. each target is hit once, at the distance of its nearest collider's centre:
//      damage × (1 − distance / radius); a ray from the centre to that collider through
//      `blockMask` that meets anything else first shelters the target entirely;
//   3. the player gets ApplyDamage(damage, no attacker, not melee); a damageable gets
//      ApplyDamage with `isExplosion` set, the direction from the centre, the centre
//      as the attacker's position; rigid bodies get an impulse away from a point
//      `upwardsLift` below the centre, force × the same falloff;
//   4. the effect prefab is spawned from the object pool (flash light, particles,
//      sound), and OnShake is raised with the strength at the main camera when that is
//      within `shakeRadius`.
// Objects under `ignore` (the exploding object itself) are skipped.
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "kit/explosives/ExplosionSettings.h"

namespace fw {

class GameObject;
class Transform;

class Explosion {
 public:
  struct Source {
    Transform* attacker = nullptr;  // who set it off; null for mines and barrels
    bool isPlayer = false;          // the player's grenade or missile
    bool isMissile = false;
    const GameObject* ignore = nullptr;
  };
  struct Result {
    int damaged = 0;   // targets that took damage (player and damageables)
    int sheltered = 0;  // targets within the radius behind a wall
    int pushed = 0;    // rigid bodies given an impulse
    float shake = 0.0f;
  };

  static Result Detonate(const ExplosionSettings& settings, const glm::vec3& centre, const Source& source);
  static Result Detonate(const ExplosionSettings& settings, const glm::vec3& centre) {
    return Detonate(settings, centre, Source{});
  }

  // The fraction of damage and force at `distance` (1 at the centre, 0 at `radius`).
  static float Falloff(float distance, float radius);

  // Raised once per blast that the main camera is close enough to feel: the shake's
  // strength (0..settings.shake) and the blast's centre. The camera control shakes.
  static Event<float, glm::vec3> OnShake;
};

}  // namespace fw
