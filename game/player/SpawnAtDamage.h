#pragma once
// SpawnAtDamage: an effect at each hit an NPC takes, on the NPC's root beside its
// CharacterDamage. When it first runs it finds the scene's kit weapon effects and the
// CharacterDamage of its own object and remembers the hit points; each frame in which
// the hit points have fallen below the remembered value it remembers the new value and
// spawns one copy of `effect` where the weapon effects last placed a flesh hit, with
// no rotation. At most one effect per frame, however many hits the frame brought.
//
//   {"type": "SpawnAtDamage", "add": true, "fields": {"effect": {"prefab": "prefabs/kit/Blood.json"}}}
//
// An effect that is a pool item (it carries PoolItem) comes from the kit's ObjectPool
// when the scene has one, so a steady stream of hits makes no objects; any other
// template is copied. Without weapon effects or a CharacterDamage nothing is spawned.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {
class GameObject;
class WeaponEffects;
}  // namespace fw

class CharacterDamage;

class SpawnAtDamage : public fw::Behaviour {
 public:
  fw::Ref<fw::GameObject> effect;
  // State, found when it first runs.
  fw::Ref<fw::WeaponEffects> weaponEffects;
  fw::Ref<CharacterDamage> characterDamage;
  float lastHitPoints = 0.0f;

  void Start() override;
  void Update() override;
  void Visit(fw::Archive& a) override;
};
