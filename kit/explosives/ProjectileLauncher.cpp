/*
 * Turns a weapon's shot into a spawned projectile. Launch normalises the aim, picks the prefab by
 * the weapon's data and places a copy ahead of the origin; a grenade is then thrown, while a
 * missile flies on by itself.
 */
#include "kit/explosives/ProjectileLauncher.h"

#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "kit/effects/WeaponEffects.h"
#include "kit/explosives/Grenade.h"
#include "kit/weapons/WeaponData.h"

namespace fw {

FW_COMPONENT(ProjectileLauncher);

void ProjectileLauncher::Launch(const WeaponData& weapon, const glm::vec3& from, const glm::vec3& direction,
                                Transform* owner) {
  const float len = glm::length(direction);
  // Refuses a zero or NaN direction before the division.
  if (!(len > 1e-6f)) return;
  const glm::vec3 dir = direction / len;
  const glm::vec3 at = from + dir * spawnAhead;
  // A missile flies along its own forward, so this rotation is what aims it.
  const glm::quat facing = WeaponEffects::LookRotation(dir);
  const Ref<GameObject>& prefab = weapon.isGrenade ? grenade : missile;
  if (!prefab) {
    // Once per launcher: a slot left empty on purpose (a weapon whose own component
    // launches its rounds) would otherwise write a line per shot.
    if (std::exchange(warnedEmpty_[weapon.isGrenade ? 1 : 0], true)) return;
    Log::Warning("ProjectileLauncher: no " + std::string(weapon.isGrenade ? "grenade" : "missile") +
                 " prefab for weapon " + weapon.name);
    return;
  }
  GameObject* copy = GameObject::Instantiate(prefab.Get(), at, facing);
  last_ = copy;
  // With the default values, a level aim gives 14 m/s forward and 2.5 m/s up, about 14.2 m/s in
  // all.
  if (weapon.isGrenade)
    if (auto* g = copy->GetComponent<Grenade>()) g->Throw(dir * throwSpeed + glm::vec3(0.0f, throwLift, 0.0f), owner);
}

void ProjectileLauncher::Visit(Archive& a) {
  a("grenade", grenade);
  a("missile", missile);
  a("throwSpeed", throwSpeed);
  a("throwLift", throwLift);
  a("spawnAhead", spawnAhead);
}

}  // namespace fw
