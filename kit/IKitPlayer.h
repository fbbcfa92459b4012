#pragma once
// IKitPlayer: what the kit asks of the game's player component. The game's player
// implements it; the kit finds it with GetComponent<IKitPlayer>() on the player object
// (the object that carries the movement controller and the kit input).
//
// Callers, all in the kit: falling damage and explosions call ApplyDamage with no
// attacker; hit-scan weapons call UpdateHitTime() once after each hit they pass on to
// a damageable; the weapon inventory calls HealPlayer() for an injection and
// FireGrenade() for an off-hand throw, and reads HealthKitCount() first.
// Main thread only; the kit never keeps the pointer past the frame it looked it up in
// unless it holds it through the player's own object.

namespace fw {

class Transform;

class IKitPlayer {
 public:
  virtual ~IKitPlayer() = default;

  // A hit of `damage` hit points. `attacker` is null for falls, hazards and explosions.
  virtual void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) = 0;
  // Adds hit points (negative: takes them).
  virtual void HealPlayer(float healAmt, bool isHungryThirsty) = 0;
  // Uses one health kit (the injection); does nothing without one.
  virtual void HealPlayer() = 0;
  // Counts one grenade thrown.
  virtual void FireGrenade() = 0;
  // A weapon of the player's hit something that takes damage (hit marker).
  virtual void UpdateHitTime() = 0;
  // Slow motion for `duration` seconds of game time; nothing while it is already on.
  virtual void ActivateBulletTime(float duration) = 0;

  // State the kit reads each frame.
  virtual bool IsZoomed() const = 0;        // aiming down the sights, or blocking
  virtual bool IsAutoFireOn() const = 0;    // the player's auto-fire switch
  virtual bool IsRestarting() const = 0;    // the level is being reloaded
  virtual int HealthKitCount() const = 0;   // health kits carried
};

}  // namespace fw
