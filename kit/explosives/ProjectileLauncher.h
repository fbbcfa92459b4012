#pragma once
// ProjectileLauncher: the kit's projectiles for launcher weapons, on the weapon object
// (next to the WeaponInventory, which finds it as its IProjectileLauncher). A weapon
// whose data says `isGrenade` throws a copy of `grenade` (Grenade::Throw along the aim
// at `throwSpeed`, lifted by `throwLift` m/s, its fuse lit); any other launcher fires a
// copy of `missile` facing the aim. Both start `spawnAhead` metres in front of the aim
// origin, so they clear the player's capsule, and count as the player's (the owner is
// the blast's attacker). An empty slot launches nothing (the weapon still counts the
// shot), with one warning per launcher.
//
// Scene fields: grenade, missile (prefabs), throwSpeed, throwLift, spawnAhead.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/IProjectileLauncher.h"

namespace fw {

class GameObject;

class ProjectileLauncher : public Behaviour, public IProjectileLauncher {
 public:
  Ref<GameObject> grenade;
  Ref<GameObject> missile;
  float throwSpeed = 14.0f;
  float throwLift = 2.5f;
  float spawnAhead = 0.7f;

  void Launch(const WeaponData& weapon, const glm::vec3& from, const glm::vec3& direction, Transform* owner) override;
  // The last projectile launched (null before the first, or once it is gone).
  GameObject* last() const { return last_.Get(); }

  void Visit(Archive& a) override;

 private:
  Ref<GameObject> last_;
  bool warnedEmpty_[2] = {false, false};  // missile, grenade
};

}  // namespace fw
