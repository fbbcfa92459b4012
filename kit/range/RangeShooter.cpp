/*
 * Drives a camera object from touch-control input: each Update turns the view first, then picks
 * the weapon, fires, throws and uses, so a shot already follows this frame's turn. Rifle and
 * launcher share one cooldown, nextShot_, in game time, so switching weapons does not shorten the
 * wait. FireShot and Use each cast a ray from the camera and act on the object whose collider it
 * meets.
 */
#include "kit/range/RangeShooter.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/IDamageable.h"
#include "kit/IKitPlayer.h"
#include "kit/effects/WeaponEffects.h"
#include "kit/explosives/Grenade.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

FW_COMPONENT(RangeShooter);

void RangeShooter::Start() {
  // Takes over the angles set in the scene; Update overwrites the local rotation, so without this
  // the view would jump to zero.
  const glm::vec3 e = transform()->localEulerAngles();
  pitch_ = e.x;
  yaw_ = e.y;
}

// The ray starts at the camera, while flash and tracer start at the muzzle (or the camera when
// there is none), so hits follow the view and not the barrel.
void RangeShooter::FireShot() {
  const glm::vec3 eye = transform()->position();
  const glm::vec3 dir = transform()->forward();
  WeaponEffects* fx = WeaponEffects::Instance.Get();
  Transform* muzzleT = muzzle ? muzzle->transform() : transform();
  if (fx) {
    fx->MuzzleFlash(muzzleT);
    if (ejector) fx->EjectShell(ejector->transform());
  }
  RaycastHit hit;
  if (!Physics::Raycast(eye, dir, &hit, range, shotMask)) {
    // A miss still draws its tracer, out to the full range.
    if (fx) fx->Tracer(muzzleT->position(), eye + dir * range);
    return;
  }
  if (fx) {
    fx->Tracer(muzzleT->position(), hit.point);
    fx->ImpactEffects(hit, dir);
  }
  GameObject* hitObject = hit.collider->gameObject();
  // A damageable gets the force as an argument of ApplyDamage; the direct push below is only for
  // bodies without one, so a hit is not pushed twice from here.
  if (auto* target = hitObject->GetComponentInParent<IDamageable>()) {
    target->ApplyDamage(damage, dir, eye, transform(), true, false, false, hit.rigidbody, force, false);
    if (auto* player = GetComponentInParent<IKitPlayer>()) player->UpdateHitTime();
  } else if (hit.rigidbody && !hit.rigidbody->isKinematic()) {
    hit.rigidbody->AddForceAtPosition(dir * force, hit.point, ForceMode::Impulse);
  }
}

void RangeShooter::Use() {
  RaycastHit hit;
  if (!Physics::Raycast(transform()->position(), transform()->forward(), &hit, useReach, useMask,
                        QueryTriggerInteraction::Collide))
    return;
  GameObject* g = hit.collider->gameObject();
  if (!g->CompareTag("Usable")) return;
  // The object sent as the picker is the top of this camera's hierarchy, so the player must be a
  // scene root.
  Transform* root = transform();
  while (root->parent()) root = root->parent();
  g->SendMessageUpwards("PickUpItem", root->gameObject());
  g->SendMessageUpwards("ActivateObject");
}

void RangeShooter::Update() {
  // A stick reports a held position, so it is scaled by frame time: at lookSpeed 2 a value of 1
  // turns 120 degrees per second. Mouse axes are used as per-frame movement. Unscaled time keeps
  // the stick's speed the same when game time slows.
  const float look = lookSpeed * 60.0f * Time::unscaledDeltaTime();
  yaw_ += (TouchControls::GetAxis("Mouse X") * lookSpeed + TouchControls::GetAxis("Joystick Look X") * look);
  pitch_ -= (TouchControls::GetAxis("Mouse Y") * lookSpeed + TouchControls::GetAxis("Joystick Look Y") * look);
  // Stops short of straight up and down.
  pitch_ = std::clamp(pitch_, -80.0f, 80.0f);
  transform()->set_localEulerAngles(glm::vec3(pitch_, yaw_, 0.0f));

  if (TouchControls::GetButtonDown("Select Weapon 1")) launcher_ = false;
  if (TouchControls::GetButtonDown("Select Weapon 2")) launcher_ = true;
  const float now = Time::time();
  if (TouchControls::GetButton("Fire") && now >= nextShot_) {
    // With the launcher chosen but no missile prefab, the rifle fires instead.
    if (launcher_ && missile) {
      Transform* at = muzzle ? muzzle->transform() : transform();
      GameObject::Instantiate(missile.Get(), at->position() + transform()->forward() * 0.5f, transform()->rotation());
      nextShot_ = now + missileInterval;
    } else {
      FireShot();
      nextShot_ = now + fireInterval;
    }
  }
  if (TouchControls::GetButtonDown("Throw Grenade") && grenade) {
    GameObject* g = GameObject::Instantiate(grenade.Get(), transform()->position() + transform()->forward() * 0.7f,
                                            transform()->rotation());
    // The fixed upward part is added in world space: a level throw at the default speed leaves at
    // 14 forward and 2.5 up, about 10 degrees above the view.
    if (auto* gren = g->GetComponent<Grenade>())
      gren->Throw(transform()->forward() * throwSpeed + glm::vec3(0.0f, 2.5f, 0.0f), transform());
  }
  if (TouchControls::GetButtonDown("Use")) Use();
}

void RangeShooter::Visit(Archive& a) {
  a("damage", damage);
  a("fireInterval", fireInterval);
  a("range", range);
  a("force", force);
  a("shotMask", shotMask);
  a("useMask", useMask);
  a("useReach", useReach);
  a("missileInterval", missileInterval);
  a("throwSpeed", throwSpeed);
  a("lookSpeed", lookSpeed);
  a("grenade", grenade);
  a("missile", missile);
  a("muzzle", muzzle);
  a("ejector", ejector);
}

}  // namespace fw
