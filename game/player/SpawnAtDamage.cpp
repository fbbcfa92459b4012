/*
 * Compares the hit points of CharacterDamage with a remembered value each frame and turns a drop
 * into one spawned effect.
 */
#include "game/player/SpawnAtDamage.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/player/CharacterDamage.h"
#include "kit/effects/ObjectPool.h"
#include "kit/effects/PoolItem.h"
#include "kit/effects/WeaponEffects.h"

FW_COMPONENT(SpawnAtDamage);

void SpawnAtDamage::Visit(fw::Archive& a) { a("effect", effect); }

void SpawnAtDamage::Start() {
  weaponEffects = fw::WeaponEffects::Instance;
  characterDamage = GetComponent<CharacterDamage>();
  if (characterDamage) lastHitPoints = characterDamage->hitPoints;
}

void SpawnAtDamage::Update() {
  if (!characterDamage || !weaponEffects) return;
  const float now = characterDamage->hitPoints;
  // A rise is not remembered: after a fall from 100 to 60 and a rise to 90, a hit down to 70
  // spawns nothing, because 60 > 70 is false.
  if (!(lastHitPoints > now)) return;
  lastHitPoints = now;
  // The drop is already remembered here, so an effect assigned later does not fire for old damage.
  if (!effect) return;
  const glm::vec3 at = weaponEffects->fleshImpactPosition();
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  if (fw::ObjectPool::Instance && effect->GetComponent<fw::PoolItem>())
    fw::ObjectPool::Instance->Spawn(effect.Get(), at, none);
  else
    fw::GameObject::Instantiate(effect.Get(), at, none);
}
