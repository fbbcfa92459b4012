#pragma once
// IWeaponEffects: the pictures and sounds around a shot that are not the shot itself:
// muzzle flash, tracer, ejected shell, impact by surface tag (decal, sparks, dust,
// blood on "Flesh"). The weapon object carries one component implementing it (the
// effects side of the kit, drawing from the object pool); the weapons find it with
// GetComponent<IWeaponEffects>() on the weapon object in Start and skip every call
// when there is none, so a weapon without effects still shoots.
//
// All calls are per shot, on the main thread, and must not allocate once the pool is
// warm. Positions and directions are in world space.
#include <string>

#include <glm/vec3.hpp>

namespace fw {

class Collider;
class Transform;

class IWeaponEffects {
 public:
  virtual ~IWeaponEffects() = default;

  // A shot left `muzzle` (the weapon's muzzle point, forward is the shot direction).
  virtual void MuzzleFlash(Transform* muzzle) = 0;
  // A tracer from `from` to `to` (the hit point, or the end of the range).
  virtual void Tracer(const glm::vec3& from, const glm::vec3& to) = 0;
  // A spent shell thrown from `ejector` (its right side is the throw direction).
  virtual void EjectShell(Transform* ejector) = 0;
  // A bullet struck `hit` at `point` with surface normal `normal`; `surfaceTag` is the
  // struck object's tag ("Flesh", "Metal", "Wood", ...; "Untagged" for plain world).
  virtual void Impact(Collider* hit, const glm::vec3& point, const glm::vec3& normal,
                      const std::string& surfaceTag) = 0;
};

}  // namespace fw
