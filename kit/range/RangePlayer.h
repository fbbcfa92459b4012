#pragma once
// RangePlayer: the kit test range's stand-in for the game's player and weapon
// inventory, so the range's pickups, explosions and mine act on someone. It keeps
// hit points (`health` of `maxHealth`), owned weapons and reserve rounds by weapon
// number (0 to 15), and logs what happens to it. The game's player replaces it.
//
// Scene fields: health, maxHealth, maxAmmo (reserve cap per weapon).
#include <array>

#include "engine/core/Component.h"
#include "kit/IKitPlayer.h"
#include "kit/pickups/IWeaponReceiver.h"

namespace fw {

class RangePlayer : public Behaviour, public IKitPlayer, public IWeaponReceiver {
 public:
  static constexpr int kWeapons = 16;
  float health = 100.0f;
  float maxHealth = 100.0f;
  int maxAmmo = 120;
  std::array<bool, kWeapons> owned{};
  std::array<int, kWeapons> ammo{};

  void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) override;
  void HealPlayer(float healAmt, bool isHungryThirsty) override;
  void HealPlayer() override {}
  void FireGrenade() override {}
  void UpdateHitTime() override { ++hitsLanded; }
  void ActivateBulletTime(float) override {}
  bool IsZoomed() const override { return false; }
  bool IsAutoFireOn() const override { return false; }
  bool IsRestarting() const override { return false; }
  int HealthKitCount() const override { return 0; }

  bool HasWeapon(int weaponNumber) const override;
  bool GiveWeapon(int weaponNumber) override;
  bool GiveAmmo(int weaponNumber, int rounds) override;

  int hitsLanded = 0;

  void Visit(Archive& a) override;
};

}  // namespace fw
