#pragma once
// CharacterDamage: the hit points and death of one NPC (enemy or ally), on the NPC's
// root beside the kit's NPCBrain. Every weapon, hit zone, NPC shot and blast of the kit
// reaches it through IDamageable::ApplyDamage (a body-part zone forwards with its own
// rigid body and push).
//
//   {"prefab": "prefabs/npc/EnemySoldier.json", "components": [{"type": "CharacterDamage",
//     "add": true, "fields": {"hitPoints": 100, "rewardItems": [{"prefab": ...}, ...]}}]}
//
// Sections: a hit (ApplyDamage), death (the kill event, then Die or RagDollDie), the
// per-frame physics mode of a ragdoll NPC and its reward drop.
//
// A hit, in order:
//   1. a dead NPC (hitPoints <= 0) ignores it;
//   2. below 65 % of its starting hit points, not yet `damaged`, not hunting the player,
//      with an attacker and no explosion, the brain turns on the attacker: the player
//      (unless the brain ignores friendly fire) or an NPC of another faction;
//   3. hit points: a hit that would not kill is taken 32 times over as a backstab when
//      it is the player's, the brain sees the player behind it and the player's weapon
//      in hand is a melee weapon (the backstab may start bullet time); a hit that
//      would kill leaves 0;
//   4. the attack is remembered (position, direction, explosion; the brain's attacked
//      time);
//   5. at 0 or below the NPC dies: `isDead`, the `onDie` actions, OnNPCKilled, its
//      minimap marker fades out (an NPC without one skips that), its voice stops,
//      perhaps bullet time for the player's kill, then Die() for an NPC with fewer
//      than two rigid bodies, else RagDollDie().
//
// Ragdoll death: the NPC leaves the registry and its spawner, its animator, attack,
// routines, navigation agent, capsule and brain stop, the hit body is pushed 0.02 s
// later, the body remover starts (`removeBody`) and the mission's kill count
// (CustomCharacterController::totalEnemiesKilled) grows. The next frame's physics-mode
// step lets the bodies fall and, when the count is a multiple of 3, drops the chosen
// reward where the gun was. Dead-body death: the NPC is replaced by a copy of
// `deadReplacement` in the same pose, which is pushed and removed later; without one
// the NPC object stays.
//
// Hit points are floats; a backstab can leave them far below 0 (a knife hit of 10 on
// 100 leaves -220). The brain (NPCBrain) is the NPC's IAimTarget: it reads dead from
// the moment a death here takes the NPC out of the registry.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/core/MissionEvents.h"
#include "kit/IDamageable.h"

namespace fw {
class BodyRemover;
class CharacterController;
class GameObject;
class NPCBrain;
class Rigidbody;
class Transform;
}  // namespace fw

class CharacterDamage : public fw::Behaviour, public fw::IDamageable {
 public:
  // One action of `onDie`: the message `method` sent to `target` (every component of
  // that object registered under the name gets it).
  struct DeathAction {
    fw::Ref<fw::GameObject> target;
    std::string method;
    template <class A>
    void Visit(A& a) {
      a("target", target);
      a("method", method);
    }
  };

  // (isGoodNPC, isHeadshot): raised once per NPC death, inside the fatal ApplyDamage,
  // before the body changes. `isGoodNPC` is the dead NPC's side, `isHeadshot` whether
  // the fatal hit was the player's on a zone with a headshot sound (never for a blast).
  // Listeners add themselves in OnEnable and remove themselves (by owner) in OnDisable.
  // It is the very event MissionEvents::OnNPCKilled, through which the mission's
  // tracker listens. Like every engine event it is main-thread only: adding, removing
  // and raising all happen on the frame loop's thread, so no atomic update of the
  // listener list is needed.
  using NPCKilled = fw::Event<bool, bool>;
  static constexpr NPCKilled& OnNPCKilled = MissionEvents::OnNPCKilled;

  // Multiplier of a backstab; the share of the starting hit points below which a hit
  // turns the NPC on its attacker.
  static constexpr float kBackstabMultiplier = 32.0f;
  static constexpr float kReactionShare = 0.65f;

  // Scene fields, in their order.
  std::vector<DeathAction> onDie;
  float hitPoints = 100.0f;
  float attackForce = 2.75f;
  fw::Ref<fw::GameObject> gunItem;
  fw::Ref<fw::Transform> gunObj;
  // [0] weapon pickup, [1] health pickup, [2] ammunition pickup, [3] coin pickup.
  std::vector<fw::Ref<fw::GameObject>> rewardItems;
  glm::vec3 gunItemRotation{0.0f, 180.0f, 180.0f};
  bool ragdollActive = false;
  fw::Ref<fw::GameObject> deadReplacement;
  fw::AudioClipPtr dieSound;
  bool notParent = false;
  bool removeBody = false;
  float bodyStayTime = 15.0f;
  float gunStayTime = -1.0f;
  float sloMoDeathChance = 0.0f;
  bool sloMoBackstab = true;
  float sloMoDeathTime = 0.9f;
  float sloMoBackstabTime = 0.9f;
  bool isGoodNPC = false;
  bool isDead = false;

  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, fw::Transform* attacker, bool isPlayer,
                   bool isExplosion, bool isHeadshot, fw::Rigidbody* hitBody, float bodyForce,
                   bool isMissile) override;
  // Death with a dead-body replacement (NPCs with fewer than two rigid bodies).
  void Die();
  // Death as a ragdoll.
  void RagDollDie(fw::Rigidbody* hitBody, float bodyForce);
  // Pushes the ragdoll 0.02 s of game time after the death; `force` is not used.
  fw::Routine ApplyForce(fw::Ref<fw::Rigidbody> body, float force);
  // `dst` takes `src`'s world pose, then each child of `dst` the pose of the direct
  // child of `src` with the same name, down the tree.
  static void CopyTransformsRecurse(fw::Transform* src, fw::Transform* dst);

  // State, kept by the component itself (scene files do not set it).
  fw::Ref<fw::NPCBrain> AIComponent;            // the brain on this object, found when enabled
  fw::Ref<fw::BodyRemover> RemoveBodyComponent;  // this object's corpse remover, if any
  float initialHitPoints = 100.0f;               // hitPoints when enabled
  fw::Ref<fw::GameObject> gunInst;               // the dropped reward
  std::vector<fw::Ref<fw::Rigidbody>> bodies;    // every rigid body of the NPC, inactive ones too
  bool ragdollState = false;                     // the current physics mode has been applied
  fw::Ref<fw::Transform> dead;                   // the spawned dead body
  glm::vec3 attackerPos2{0.0f};                  // the last hit's attacker position...
  glm::vec3 attackDir2{0.0f};                    // ... and direction
  fw::Ref<fw::Transform> myTransform;
  bool explosionCheck = false;                   // the last hit was a blast
  fw::LayerMask raymask = fw::LayerMask::Of(13);  // the dead body's push cast
  int selectItem = -1;                           // index of the chosen reward
  fw::Ref<fw::GameObject> itemToReward;          // the chosen reward template

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

 private:
  fw::GameObject* Player();
  fw::CharacterController* PlayerCapsule();
  bool PlayerHoldsMelee();
  void BulletTime(float duration);
  void ReactToAttacker(fw::Transform* attacker, bool isPlayer);
  void PlayDieSound();
  void DropReward();

  fw::Ref<fw::GameObject> player_;
};
