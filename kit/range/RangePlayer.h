#pragma once
// RangePlayer: the kit's own small player, for scenes that have the kit's player
// prefab without the game's player component (the kit test range adds it to the
// prefab's root). It is the IKitPlayer the kit's movement, weapons, ironsights and
// camera report to: hit points (`health` of `maxHealth`; the range never ends, so at 0
// it is up again at full health), health kits for the injector (`healthKits`; one
// heals to full), grenades thrown and hits landed counted, and the zoom decided from
// the kit input by the ironsights' `zoomMode`: "hold" zooms while the zoom control is
// held, "toggle" flips on each press, "both" flips on a tap and, when the press is held
// longer than `zoomTapTime` seconds (game time), zooms only while it is held. On the
// use press it looks along the camera (`useReach` m through `useMask`, triggers seen)
// and sends a "Usable" object "PickUpItem" (with the player's object) and
// "ActivateObject", as the game's use targeting does. Damage is logged.
//
// Scene fields: health, maxHealth, healthKits, zoomTapTime, useReach, useMask.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "kit/IKitPlayer.h"

namespace fw {

class Ironsights;
class Transform;
struct KitInput;

class RangePlayer : public Behaviour, public IKitPlayer {
 public:
  float health = 100.0f;
  float maxHealth = 100.0f;
  int healthKits = 3;
  float zoomTapTime = 0.3f;
  float useReach = 2.5f;
  LayerMask useMask = LayerMask::Of(0) | LayerMask::Of(11);  // the world and pickups

  bool zoomed = false;
  int hitsLanded = 0;
  int grenadesThrown = 0;

  void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) override;
  void HealPlayer(float healAmt, bool isHungryThirsty) override;
  void HealPlayer() override;
  void FireGrenade() override { ++grenadesThrown; }
  void UpdateHitTime() override { ++hitsLanded; }
  void ActivateBulletTime(float) override {}
  bool IsZoomed() const override { return zoomed; }
  bool IsAutoFireOn() const override { return false; }
  bool IsRestarting() const override { return false; }
  int HealthKitCount() const override { return healthKits; }

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  void Use();
  KitInput* input_ = nullptr;
  Ironsights* ironsights_ = nullptr;
  Transform* view_ = nullptr;  // the camera
  float pressedAt_ = 0.0f;
  bool zoomedByPress_ = false;  // the press being held zoomed in (rather than out)
};

}  // namespace fw
