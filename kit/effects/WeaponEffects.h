#pragma once
// WeaponEffects: the kit's weapon effects, one per scene. Weapons, projectiles and
// explosions call it to show what a shot does; everything it shows comes from the
// ObjectPool, so a steady stream of fire makes no objects.
//
//   if (WeaponEffects::Instance) WeaponEffects::Instance->ImpactEffects(hit, aimDirection);
//
// Impacts by surface: the hit collider's tag picks a row of `surfaces` (first match);
// no match uses `defaultImpact` / `defaultDecal`. A row's `decal` is laid on the surface
// (facing out of it, a hair above it); decals on a rigid body or on an object tagged
// "Usable" (pickups) are parented to it so they move with it and are handed back when
// it goes. "Flesh" hits move `fleshImpact` to the hit point (where an NPC's
// damage effect is spawned) and never leave decals.
//
// Scene fields: surfaces (list of {tag, impact, decal}), defaultImpact, defaultDecal,
// muzzleFlash (light + sprite prefab), tracer (a unit-long bar along +z, stretched to
// the shot), tracerWidth, shell (prefab with an EjectedShell), shellSpeed (m/s),
// fleshImpact (object).
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/IWeaponEffects.h"

namespace fw {

class GameObject;
struct RaycastHit;

class WeaponEffects : public Behaviour, public IWeaponEffects {
 public:
  struct Surface {
    std::string tag;
    Ref<GameObject> impact;
    Ref<GameObject> decal;
    template <class A> void Visit(A& a) {
      a("tag", tag);
      a("impact", impact);
      a("decal", decal);
    }
  };

  static Ref<WeaponEffects> Instance;

  std::vector<Surface> surfaces;
  Ref<GameObject> defaultImpact;
  Ref<GameObject> defaultDecal;
  Ref<GameObject> muzzleFlash;
  Ref<GameObject> tracer;
  float tracerWidth = 0.03f;
  Ref<GameObject> shell;
  Ref<GameObject> fleshImpact;
  float shellSpeed = 2.5f;

  // The effects of a shot that hit: impact burst, decal, flesh position. `direction`
  // is the shot's travel (for surfaces hit edge-on). Returns the surface row used
  // (null: the defaults).
  const Surface* ImpactEffects(const RaycastHit& hit, const glm::vec3& direction);
  // Flash at the muzzle (parented to it when given, so it follows the gun this frame).
  void MuzzleFlash(const glm::vec3& position, const glm::quat& rotation, Transform* muzzle = nullptr);
  // A bright bar from `from` to `to`, shown for the tracer prefab's lifetime.
  void Tracer(const glm::vec3& from, const glm::vec3& to) override;
  // A shell thrown out at `position` with `velocity` (world, m/s).
  void EjectShell(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& velocity);

  // IWeaponEffects, for the weapons: the same effects from the weapon's own points.
  // The shell flies out of the ejector's right side, up and a little back, at
  // `shellSpeed`.
  void MuzzleFlash(Transform* muzzle) override;
  void EjectShell(Transform* ejector) override;
  void Impact(Collider* hit, const glm::vec3& point, const glm::vec3& normal, const std::string& surfaceTag) override;

  // Where the last flesh hit was placed (the origin before any).
  glm::vec3 fleshImpactPosition() const;
  // The surface row for a tag; null when none matches.
  const Surface* SurfaceFor(const std::string& tag) const;

  // A rotation whose +z is `forward` (unit length or not; zero gives identity).
  static glm::quat LookRotation(const glm::vec3& forward);

  void Awake() override;
  void OnDestroy() override;
  void Visit(Archive& a) override;

 private:
  glm::vec3 lastFlesh_{0.0f};
};

}  // namespace fw
