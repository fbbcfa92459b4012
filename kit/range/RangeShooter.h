#pragma once
// RangeShooter: the kit test range's stand-in for the player's weapons, on the camera
// below the RangePlayer. It turns the camera with "Mouse X"/"Mouse Y" and the look
// stick ("Joystick Look X"/"Y"), fires while "Fire" is held (a hit-scan rifle every
// `fireInterval` seconds: damage to the IDamageable above what the ray hit, a push to
// a rigid body, muzzle flash, tracer, shell and impact through WeaponEffects), or with
// "Select Weapon 2" chosen launches a `missile` each `missileInterval`
// ("Select Weapon 1" goes back to the rifle); throws a `grenade` on "Throw Grenade";
// and on "Use" sends "PickUpItem" (with the player's object) and "ActivateObject" up
// the hierarchy of a "Usable" object within `useReach`.
//
// Scene fields: damage, fireInterval, range, force, shotMask, useMask, useReach,
// missileInterval, throwSpeed, lookSpeed, grenade, missile, muzzle, ejector.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace fw {

class GameObject;

class RangeShooter : public Behaviour {
 public:
  float damage = 25.0f;
  float fireInterval = 0.1f;
  float range = 200.0f;
  float force = 3.0f;
  LayerMask shotMask = LayerMask((1u << 0) | (1u << 9) | (1u << 13));
  LayerMask useMask = LayerMask((1u << 0) | (1u << 11));
  float useReach = 2.5f;
  float missileInterval = 1.0f;
  float throwSpeed = 14.0f;
  float lookSpeed = 2.0f;
  Ref<GameObject> grenade;
  Ref<GameObject> missile;
  Ref<GameObject> muzzle;
  Ref<GameObject> ejector;

  // One shot now along the camera's forward (the rifle), whatever the interval.
  void FireShot();
  bool launcher() const { return launcher_; }

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  void Use();
  float nextShot_ = 0.0f;
  float yaw_ = 0.0f, pitch_ = 0.0f;
  bool launcher_ = false;
};

}  // namespace fw
