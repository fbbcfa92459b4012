/*
 * Turns shots into pooled effects: impacts and decals, muzzle flashes, tracers and shells. The
 * weapon-facing overloads work out a pose or a hit record and pass it to the fuller ones, which
 * spawn through ObjectPool. Without a pool nothing is spawned, though an impact still looks up its
 * surface and records a flesh hit. One live instance is shared through Instance.
 */
#include "kit/effects/WeaponEffects.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "kit/effects/EjectedShell.h"
#include "kit/effects/ObjectPool.h"

namespace fw {

FW_COMPONENT(WeaponEffects);

Ref<WeaponEffects> WeaponEffects::Instance;

namespace {
constexpr float kDecalLift = 0.01f;  // metres above the surface, against flicker
}

void WeaponEffects::Awake() {
  if (Instance && Instance.Get() != this) {
    Log::Warning("WeaponEffects: a second weapon effects object in the scene destroys itself");
    Destroy(this);
    return;
  }
  Instance = this;
}

void WeaponEffects::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

glm::quat WeaponEffects::LookRotation(const glm::vec3& forward) {
  const float len = glm::length(forward);
  // Written as a negated comparison so that a NaN length also ends in the identity rotation.
  if (!(len > 1e-6f)) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / len;
  // Within about 8 degrees of vertical the world up is nearly parallel to the forward and would
  // give no stable sideways axis, so x serves as up there.
  const glm::vec3 up = std::fabs(f.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(f, up);
}

const WeaponEffects::Surface* WeaponEffects::SurfaceFor(const std::string& tag) const {
  for (const Surface& s : surfaces)
    if (s.tag == tag) return &s;
  return nullptr;
}

glm::vec3 WeaponEffects::fleshImpactPosition() const {
  // The remembered point stands in when no marker object is set or it has been destroyed.
  return fleshImpact ? fleshImpact->transform()->position() : lastFlesh_;
}

const WeaponEffects::Surface* WeaponEffects::ImpactEffects(const RaycastHit& hit, const glm::vec3& direction) {
  ObjectPool* pool = ObjectPool::Instance.Get();
  GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
  // The conditional yields a string of its own, and binding it to a const reference keeps it alive
  // to the end of the function.
  const std::string& tag = hitObject ? hitObject->tag() : std::string();
  const Surface* surface = hitObject ? SurfaceFor(tag) : nullptr;
  const bool flesh = hitObject && tag == "Flesh";
  glm::vec3 normal = hit.normal;
  // A missing or unusable normal is replaced by the direction back along the shot, so the effect
  // faces the shooter.
  if (!(glm::length(normal) > 0.5f)) normal = -direction;
  const glm::quat facing = LookRotation(normal);

  if (flesh) {
    lastFlesh_ = hit.point;
    if (fleshImpact) fleshImpact->transform()->set_position(hit.point);
  }
  if (!pool) return surface;
  // The default serves tags without an entry. A listed surface with no impact of its own shows
  // none.
  const GameObject* impact = surface ? surface->impact.Get() : defaultImpact.Get();
  if (impact) pool->Spawn(impact, hit.point, facing);
  const GameObject* decal = surface ? surface->decal.Get() : (flesh ? nullptr : defaultDecal.Get());
  // Flesh gets no decal, even when its surface entry names one.
  if (decal && !flesh) {
    Transform* parent = nullptr;
    // Parenting to the body makes the mark move with it. Usable objects without a body are
    // parented too, where ReturnAttachments can find attachable decals; other marks stay under the
    // pool.
    if (hit.rigidbody)
      parent = hit.rigidbody->transform();
    else if (hitObject && hitObject->CompareTag("Usable"))
      parent = hitObject->transform();
    pool->Spawn(decal, hit.point + normal * kDecalLift, facing, parent);
  }
  return surface;
}

void WeaponEffects::MuzzleFlash(const glm::vec3& position, const glm::quat& rotation, Transform* muzzle) {
  if (ObjectPool::Instance && muzzleFlash) ObjectPool::Instance->Spawn(muzzleFlash.Get(), position, rotation, muzzle);
}

void WeaponEffects::Tracer(const glm::vec3& from, const glm::vec3& to) {
  if (!ObjectPool::Instance || !tracer) return;
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  if (!(length > 0.05f)) return;
  // The bar is centred between the ends and stretched along its forward axis: from z 0 to z 10 it
  // sits at 5 with a z scale of 10. The scale is written for each shot because a reused copy keeps
  // the last one.
  GameObject* bar = ObjectPool::Instance->Spawn(tracer.Get(), (from + to) * 0.5f, LookRotation(d));
  if (bar) bar->transform()->localScale = glm::vec3(tracerWidth, tracerWidth, length);
}

void WeaponEffects::EjectShell(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& velocity) {
  if (!ObjectPool::Instance || !shell) return;
  GameObject* s = ObjectPool::Instance->Spawn(shell.Get(), position, rotation);
  // Launch resets the resting state and bounce count that a reused shell carries over. A prefab
  // without EjectedShell is just placed.
  if (auto* motion = s ? s->GetComponent<EjectedShell>() : nullptr) motion->Launch(velocity);
}

void WeaponEffects::MuzzleFlash(Transform* muzzle) {
  // Not parented: the flash lasts a frame or two, and re-parenting each shot would cost
  // more than the gun moves in that time.
  if (muzzle) MuzzleFlash(muzzle->position(), muzzle->rotation(), nullptr);
}

void WeaponEffects::EjectShell(Transform* ejector) {
  if (!ejector) return;
  // The throw goes mostly right, partly up and slightly back. Normalizing 1, 0.6 and -0.2 gives
  // about 0.85, 0.51 and -0.17, so shellSpeed alone sets the speed.
  const glm::vec3 throwDir = glm::normalize(ejector->right() + ejector->up() * 0.6f - ejector->forward() * 0.2f);
  EjectShell(ejector->position(), ejector->rotation(), throwDir * shellSpeed);
}

void WeaponEffects::Impact(Collider* hit, const glm::vec3& point, const glm::vec3& normal,
                           const std::string& surfaceTag) {
  (void)surfaceTag;  // the collider's own tag decides; the argument is the same tag
  RaycastHit h;
  h.collider = hit;
  h.point = point;
  h.normal = normal;
  // The body is filled in so that decals follow moving objects on this path as well.
  h.rigidbody = hit ? hit->attachedRigidbody() : nullptr;
  // The negated normal stands in for the shot direction, which is not known here.
  ImpactEffects(h, -normal);
}

void WeaponEffects::Visit(Archive& a) {
  a("surfaces", surfaces);
  a("defaultImpact", defaultImpact);
  a("defaultDecal", defaultDecal);
  a("muzzleFlash", muzzleFlash);
  a("tracer", tracer);
  a("tracerWidth", tracerWidth);
  a("shell", shell);
  a("shellSpeed", shellSpeed);
  a("fleshImpact", fleshImpact);
}

}  // namespace fw
