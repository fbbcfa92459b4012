#pragma once
// RocketLauncher: the game's launch of the kit's rocket-launcher weapon, on that
// weapon's object. A press of the "Fire" control while no launch is in progress and the
// weapon has reserve ammunition launches a copy of `missile` from `spawnPoint` (its
// flight, smoke and explosion come with the template), plays `dustParticleSystem`, sets
// the trigger "Reload" on `rocketLauncherAnim` and locks the fire button for
// `nextFireTime` seconds of game time. With no reserve ammunition the fire button stays
// disabled; only the end of a lock or putting the weapon away (disabling this
// component) enables it again, and both stop the dust.
//
// The kit's weapon keeps the rounds: it counts the shot of the same press, and the
// launch asks it to reload (the kit moves the next round from the reserve), so the
// round is back in the tube when the lock ends if `nextFireTime` is at least the
// weapon's reload time. It runs after the kit's weapons (execution order), so the
// reload request follows the weapon's own shot. The kit's projectile launcher on the
// player's weapons object must not fire missiles for this weapon (its `missile` empty),
// or each press would launch two.
//
// Scene fields: fireButton (TouchButton), dustParticleSystem, missile (template or
// prefab), spawnPoint (object), rocketLauncherWeaponBehaviour (the kit's
// WeaponBehavior), rocketLauncherAnim (Animator), nextFireTime (seconds). Left unset,
// they are found when it first runs, so that a component added to the kit's weapon
// needs only its missile: the weapon, the animator and the particle system on its own
// object (or below it), its own object as the spawn point, and the scene's on-screen
// buttons that hold "Fire" (the HUD lives in another prefab and has one for each hand:
// all of them are locked together).
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "kit/weapons/WeaponBehavior.h"
#include "packages/touch_controls/TouchButton.h"

class RocketLauncher : public fw::Behaviour {
 public:
  fw::Ref<fw::TouchButton> fireButton;
  fw::Ref<fw::ParticleSystem> dustParticleSystem;
  fw::Ref<fw::GameObject> missile;
  fw::Ref<fw::GameObject> spawnPoint;
  fw::Ref<fw::WeaponBehavior> rocketLauncherWeaponBehaviour;
  fw::Ref<fw::Animator> rocketLauncherAnim;
  float nextFireTime = 3.0f;
  bool isFire = false;

  // The missile of the last launch (null before the first, or once it is gone).
  fw::GameObject* lastMissile() const { return lastMissile_.Get(); }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;

 private:
  void Launch();
  fw::Routine Lock();
  void SetFireButton(bool on);
  void Ready();

  // The lock's length in game seconds, taken from nextFireTime when first run and used
  // by every launch.
  float wfs = 0.0f;
  fw::Ref<fw::GameObject> lastMissile_;
  // The scene's "Fire" buttons, when fireButton is not set.
  std::vector<fw::Ref<fw::TouchButton>> foundButtons_;
};
