#pragma once
// IProjectileLauncher: what throws a grenade or fires a missile for a weapon whose data
// says `isLauncher` (the rocket launcher, the grenade weapon). The projectiles side of
// the kit implements it on the weapon object; the weapon finds it with
// GetComponent<IProjectileLauncher>() on the weapon object, and without one the shot
// or throw is counted (rounds, grenades) but nothing flies.
//
// `from` is the aim origin (the camera), `direction` the unit shot direction in world
// space, `owner` the player's transform (so the projectile ignores the thrower and its
// damage counts as the player's). Main thread only.
#include <glm/vec3.hpp>

namespace fw {

class Transform;
class WeaponData;

class IProjectileLauncher {
 public:
  virtual ~IProjectileLauncher() = default;

  virtual void Launch(const WeaponData& weapon, const glm::vec3& from, const glm::vec3& direction,
                      Transform* owner) = 0;
};

}  // namespace fw
