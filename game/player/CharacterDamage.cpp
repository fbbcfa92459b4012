/*
 * Takes an NPC's damage, turns it against its attacker and carries out its death. ApplyDamage
 * lowers hitPoints and stores the hit's position, direction and kind, which the death code reads
 * later to push the body. The number of rigidbodies found in OnEnable picks the route: with fewer
 * than two, Die swaps the NPC for a dead replacement; otherwise RagDollDie shuts down the brain
 * and sets ragdollActive. Update notices that flag, hands the bones to physics and may drop a
 * reward, while ApplyForce waits briefly before it pushes.
 */
#include "game/player/CharacterDamage.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/system/Random.h"
#include "game/mission/CoinPickup.h"
#include "game/mission/CustomCharacterController.h"
#include "kit/IKitPlayer.h"
#include "kit/movement/MovementController.h"
#include "kit/npc/BodyRemover.h"
#include "kit/npc/NPCAttack.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/PositionalSoundPlayer.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"
#include "packages/minimap_marker/MinimapMarker.h"

using fw::GameObject;
using fw::Rigidbody;
using fw::Transform;

FW_COMPONENT(CharacterDamage);

namespace {

constexpr float kDropForward = 0.45f;
constexpr float kBlastLift = 2.5f;
constexpr float kDeadPushReach = 750.0f;
constexpr float kDeadPushRadius = 0.2f;
constexpr float kDeadPush = 10.0f;

// Unit direction between two points; when they practically coincide it returns straight up, which
// avoids a division by zero.
glm::vec3 Away(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  return len > 1e-5f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

void CharacterDamage::Visit(fw::Archive& a) {
  a("onDie", onDie);
  a("hitPoints", hitPoints);
  a("attackForce", attackForce);
  a("gunItem", gunItem);
  a("gunObj", gunObj);
  a("rewardItems", rewardItems);
  a("gunItemRotation", gunItemRotation);
  a("ragdollActive", ragdollActive);
  a("deadReplacement", deadReplacement);
  a("dieSound", dieSound);
  a("notParent", notParent);
  a("removeBody", removeBody);
  a("bodyStayTime", bodyStayTime);
  a("gunStayTime", gunStayTime);
  a("sloMoDeathChance", sloMoDeathChance);
  a("sloMoBackstab", sloMoBackstab);
  a("sloMoDeathTime", sloMoDeathTime);
  a("sloMoBackstabTime", sloMoBackstabTime);
  a("isGoodNPC", isGoodNPC);
  a("isDead", isDead);
}

void CharacterDamage::RegisterMethods(fw::MethodTable& m) { m.Add("Die", &CharacterDamage::Die); }

void CharacterDamage::OnEnable() {
  if (!rewardItems.empty()) {
    // The index is kept as well as the item, because DropReward chooses the pickup type by it:
    // rewardItems must be ordered weapon, health, ammo, coin.
    selectItem = fw::Random::Range(0, static_cast<int>(rewardItems.size()));
    itemToReward = rewardItems[static_cast<size_t>(selectItem)];
  }
  myTransform = transform();
  RemoveBodyComponent = GetComponent<fw::BodyRemover>();
  // Kept off while the NPC lives; RagDollDie turns it on once bodyStayTime has been handed over.
  if (removeBody && RemoveBodyComponent) RemoveBodyComponent->set_enabled(false);
  if (!AIComponent) AIComponent = GetComponent<fw::NPCBrain>();
  // The full-health reference is whatever hitPoints holds now, so enabling a wounded NPC again
  // measures its reaction threshold from the lower value.
  initialHitPoints = hitPoints;
  // OnEnable can run more than once; without the clear the same bodies would be listed twice, and
  // the count decides how the NPC dies.
  bodies.clear();
  for (Rigidbody* b : gameObject()->GetComponentsInChildren<Rigidbody>(true)) bodies.emplace_back(b);
}

void CharacterDamage::Start() { player_ = GameObject::FindWithTag("Player"); }

GameObject* CharacterDamage::Player() {
  if (!player_ || player_->IsPendingDestroy()) player_ = GameObject::FindWithTag("Player");
  return player_.Get();
}

fw::CharacterController* CharacterDamage::PlayerCapsule() {
  GameObject* p = Player();
  return p ? p->GetComponent<fw::CharacterController>() : nullptr;
}

bool CharacterDamage::PlayerHoldsMelee() {
  GameObject* p = Player();
  auto* inventory = p ? p->GetComponentInChildren<fw::WeaponInventory>() : nullptr;
  const fw::WeaponBehavior* weapon = inventory ? inventory->Current() : nullptr;
  return weapon && (weapon->meleeSwingDelay > 0.0f || weapon->meleeActive);
}

void CharacterDamage::BulletTime(float duration) {
  GameObject* p = Player();
  if (auto* player = p ? p->GetComponent<fw::IKitPlayer>() : nullptr) player->ActivateBulletTime(duration);
}

// Expects a brain and an attacker, which ApplyDamage has checked. Setting damaged ends the
// reactions, since ApplyDamage skips this call once it is true; the early returns leave it false,
// so a later hit tries again.
void CharacterDamage::ReactToAttacker(Transform* attacker, bool isPlayer) {
  fw::NPCBrain* brain = AIComponent.Get();
  if (isPlayer) {
    if (brain->ignoreFriendlyFire) return;
    GameObject* player = Player();
    if (!player) player = attacker->gameObject();
    const auto* capsule = player->GetComponent<fw::CharacterController>();
    brain->target = player;
    // A quarter of the capsule height: a capsule of 2.0 gives 0.5, and a player without a capsule
    // gives 0.
    brain->targetEyeHeight = (capsule ? capsule->height : 0.0f) * 0.25f;
    brain->playerAttacked = true;
    brain->targetNPC = nullptr;
    brain->damaged = true;
    return;
  }
  fw::NPCBrain* other = attacker->gameObject()->GetComponentInParent<fw::NPCBrain>();
  if (!other || other == brain || !brain->IsHostileTo(*other)) return;
  brain->target = other->gameObject();
  brain->targetNPC = other;
  brain->targetEyeHeight = other->eyeHeight;
  brain->damaged = true;
}

void CharacterDamage::ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker,
                                  bool isPlayer, bool isExplosion, bool isHeadshot, Rigidbody* hitBody, float bodyForce,
                                  bool /*isMissile*/) {
  // Hits on a dead NPC stop here, so its death is announced once and the stored hit data stays
  // that of the fatal hit until ApplyForce or Die has used it.
  if (hitPoints <= 0.0f) return;
  fw::NPCBrain* brain = AIComponent.Get();
  // The share is measured before this hit is subtracted: the hit that takes the NPC below
  // kReactionShare provokes nothing itself, the next one does.
  if (brain && !brain->damaged && !brain->huntPlayer && initialHitPoints > 0.0f &&
      hitPoints / initialHitPoints < kReactionShare && attacker && !isExplosion)
    ReactToAttacker(attacker, isPlayer);

  // Lethality is tested with the plain damage, so a hit that kills anyway skips the backstab
  // branch and its slow motion. A multiplied backstab can still take hitPoints below zero, which
  // the later check treats as death.
  if (hitPoints - damage > 0.0f) {
    // Only the player stabs: another NPC's shot or a blast is never multiplied because
    // the player happens to stand behind with a knife.
    if (isPlayer && !isExplosion && brain && brain->playerIsBehind && PlayerHoldsMelee()) {
      hitPoints -= kBackstabMultiplier * damage;
      if (sloMoBackstab) BulletTime(sloMoBackstabTime);
    } else {
      hitPoints -= damage;
    }
  } else {
    hitPoints = 0.0f;
  }

  explosionCheck = isExplosion;
  attackerPos2 = attackerPos;
  attackDir2 = attackDir;
  if (brain) brain->attackedTime = fw::Time::time();
  if (hitPoints > 0.0f) return;

  // Set before the messages and the event, so their receivers already see the NPC as dead.
  isDead = true;
  for (const DeathAction& action : onDie)
    if (action.target) action.target->SendMessage(action.method);
  // A headshot is credited only to the player's direct hits; a blast, or another NPC's shot to the
  // head, is reported as an ordinary kill.
  if (OnNPCKilled.Count() > 0) OnNPCKilled.Invoke(isGoodNPC, isHeadshot && isPlayer && !isExplosion);
  if (auto* marker = GetComponent<fw::MinimapMarker>()) marker->DestroyMarker(false);
  if (brain)
    if (auto* voice = brain->GetComponent<fw::AudioSource>()) voice->Stop();
  // With a chance of 0.25, a draw of 0.2 slows time and a draw of 0.3 does not. Other attackers'
  // kills draw no number.
  if (isPlayer && sloMoDeathChance >= fw::Random::value()) BulletTime(sloMoDeathTime);
  if (bodies.size() < 2) {
    Die();
  } else if (!ragdollActive) {
    RagDollDie(hitBody, bodyForce);
  }
}

void CharacterDamage::PlayDieSound() {
  if (!dieSound) return;
  fw::PositionalSoundPlayer::Settings s;  // volume 1, 3D, pitch 1, distances 1 to 500
  fw::PositionalSoundPlayer::Play(dieSound, transform()->position(), s);
}

void CharacterDamage::RagDollDie(Rigidbody* hitBody, float bodyForce) {
  fw::Log::Info("Ragdoll Die");
  PlayDieSound();
  fw::NPCBrain* brain = AIComponent.Get();
  if (brain) brain->LeaveRegistry();
  if (auto* animator = brain ? brain->GetComponent<fw::Animator>() : nullptr) animator->set_enabled(false);
  // This only requests the switch; Update compares it with ragdollState and frees the bodies.
  ragdollActive = true;
  if (brain) {
    if (auto* attack = brain->GetComponent<fw::NPCAttack>()) {
      attack->DisableMuzzleFlash();
      attack->set_enabled(false);
    }
    brain->StopAllCoroutines();
    if (brain->agent) brain->agent->set_enabled(false);
    // The standing capsule would stay behind as an invisible pillar that stops shots
    // and walkers where the NPC stood.
    if (auto* capsule = brain->GetComponent<fw::CharacterController>()) capsule->set_enabled(false);
    brain->set_enabled(false);
  }
  // Runs on this component rather than on the brain, whose coroutines were just stopped. The body
  // is passed as a Ref because it may be gone when the wait ends.
  StartCoroutine(ApplyForce(fw::Ref<Rigidbody>(hitBody), bodyForce));
  if (RemoveBodyComponent) {
    if (removeBody) {
      // The stay time is handed over before enabling, so the remover never starts with an old
      // value.
      RemoveBodyComponent->bodyStayTime = bodyStayTime;
      RemoveBodyComponent->set_enabled(true);
    } else {
      RemoveBodyComponent->set_enabled(false);
    }
  }
  // Counted before Update makes the switch, because the reward test there reads this total.
  if (CustomCharacterController::instance) ++CustomCharacterController::instance->totalEnemiesKilled;
}

fw::Routine CharacterDamage::ApplyForce(fw::Ref<Rigidbody> body, float /*force*/) {
  // Gives Update time to make the bodies non-kinematic; a push on a kinematic body would have no
  // effect.
  co_await fw::Wait(0.02f);
  if (explosionCheck) {
    // Lowering the blast's origin tilts the push upward: for a body 3 units away at the attacker's
    // height the offset is (3, 2.5), so it is thrown up as well as outward.
    const glm::vec3 from = attackerPos2 + glm::vec3(0.0f, -kBlastLift, 0.0f);
    for (const fw::Ref<Rigidbody>& b : bodies)
      if (b) b->AddForce(Away(from, b->transform()->position()) * fw::Random::Range(2.5f, 4.5f), fw::ForceMode::Impulse);
  } else if (body) {
    // Outside a blast only the body that was hit is pushed, and the joints pull the rest along.
    body->AddForce(attackDir2 * attackForce, fw::ForceMode::Impulse);
  }
}

// ragdollState records what has been applied: true means animated and kinematic, false means limp.
// Testing it against ragdollActive makes each switch run once per change instead of on every
// frame.
void CharacterDamage::Update() {
  if (bodies.size() <= 1) return;
  fw::NPCBrain* brain = AIComponent.Get();
  auto* animator = brain ? brain->GetComponent<fw::Animator>() : nullptr;
  // Kinematic bodies follow the animator. This branch also undoes a ragdoll when ragdollActive is
  // cleared: the gun shows again and the dropped copy is removed.
  if (!ragdollActive && !ragdollState) {
    for (const fw::Ref<Rigidbody>& b : bodies)
      if (b) b->set_isKinematic(true);
    if (animator) animator->set_enabled(true);
    if (gunObj) gunObj->gameObject()->SetActive(true);
    if (gunInst) Object::Destroy(gunInst.Get());
    ragdollState = true;
  } else if (ragdollActive && ragdollState) {
    // The animator must be off before the bodies are freed, or it would keep overwriting the pose
    // that physics produces.
    if (animator) animator->set_enabled(false);
    auto* movement = GameObject::FindObjectOfType<fw::MovementController>();
    fw::CharacterController* capsule = PlayerCapsule();
    // Keeps the fallen body from blocking or shoving the player's capsule.
    if (brain && movement && movement->isActiveAndEnabled() && capsule)
      for (fw::Collider* c : brain->gameObject()->GetComponentsInChildren<fw::Collider>(true))
        fw::Physics::IgnoreCollision(c, capsule);
    for (const fw::Ref<Rigidbody>& b : bodies)
      if (b) b->set_isKinematic(false);
    if (gunObj) {
      gunObj->gameObject()->SetActive(false);
      // A drop happens when the running total divides by three: at 3 or 6 an item falls, at 4 or 5
      // none does.
      if (CustomCharacterController::instance && CustomCharacterController::instance->totalEnemiesKilled % 3 == 0)
        DropReward();
    }
    ragdollState = false;
  }
}

void CharacterDamage::DropReward() {
  if (!itemToReward || !gunObj) return;
  const glm::quat rotation = gunItem ? gunItem->transform()->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  GameObject* copy = GameObject::Instantiate(itemToReward.Get(), gunObj->position(), rotation);
  gunInst = copy;
  // The item appears where the gun was, overlapping the NPC's own colliders; without this, physics
  // would push the two apart violently.
  if (fw::NPCBrain* brain = AIComponent.Get())
    for (fw::Collider* mine : brain->gameObject()->GetComponentsInChildren<fw::Collider>(true))
      for (fw::Collider* its : copy->GetComponentsInChildren<fw::Collider>(true)) fw::Physics::IgnoreCollision(mine, its);
  copy->transform()->Rotate(gunItemRotation);
  copy->transform()->set_position(copy->transform()->position() + myTransform->forward() * kDropForward);
  // With a stay time of zero or less, no removal is scheduled from here.
  if (gunStayTime <= 0.0f) return;
  switch (selectItem) {
    case 0:
      if (auto* p = copy->GetComponent<fw::WeaponPickup>()) p->DestroyWeapon(gunStayTime);
      break;
    case 1:
      if (auto* p = copy->GetComponent<fw::HealthPickup>()) p->DestroyWeapon(gunStayTime);
      break;
    case 2:
      if (auto* p = copy->GetComponent<fw::AmmoPickup>()) p->DestroyWeapon(gunStayTime);
      break;
    case 3:
      if (auto* p = copy->GetComponent<CoinPickup>()) p->DestroyWeapon(gunStayTime);
      break;
    default:
      break;
  }
}

void CharacterDamage::Die() {
  fw::Log::Info("Normal Die");
  PlayDieSound();
  fw::NPCBrain* brain = AIComponent.Get();
  if (brain) {
    brain->LeaveRegistry();
    if (brain->agent) brain->agent->set_isStopped(true);
    brain->StopAllCoroutines();
  }
  // Without a replacement the NPC's object stays in the scene, stopped but not destroyed.
  if (!deadReplacement) return;
  // The kit has no arrows that stick in bodies, so there is nothing to release here.
  GameObject* copy = GameObject::Instantiate(deadReplacement.Get(), transform()->position(), transform()->rotation());
  dead = copy->transform();
  auto* remover = copy->GetComponent<fw::BodyRemover>();
  // The replacement takes over the pose of the NPC's bones, so the swap is not visible as a jump.
  CopyTransformsRecurse(transform(), copy->transform());
  if (fw::CharacterController* capsule = PlayerCapsule())
    for (fw::Collider* c : copy->GetComponentsInChildren<fw::Collider>(true)) fw::Physics::IgnoreCollision(c, capsule);

  // The copied pose must reach the physics scene before the cast below, which would otherwise test
  // the replacement's old bone positions.
  fw::Physics::SyncTransforms();
  fw::RaycastHit hit;
  // The length test comes first because normalizing a zero direction would give an invalid vector.
  const bool aimed = glm::length(attackDir2) > 1e-5f &&
                     fw::Physics::SphereCast(attackerPos2, kDeadPushRadius, glm::normalize(attackDir2), &hit,
                                             kDeadPushReach, raymask);
  if (aimed && hit.rigidbody && attackDir2.x != 0.0f) {
    hit.rigidbody->AddForce(attackDir2 * kDeadPush, fw::ForceMode::Impulse);
  } else {
    // Used when the cast gave no body to push. A blast throws all of the replacement's bodies with
    // a strength between 4.5 and 7.5; any other hit pushes the one named "Chest", so renaming that
    // bone loses the push.
    const glm::vec3 blastFrom = attackerPos2 + glm::vec3(0.0f, -kBlastLift, 0.0f);
    for (Rigidbody* b : copy->GetComponentsInChildren<Rigidbody>(true)) {
      if (explosionCheck) {
        b->AddForce(Away(blastFrom, b->transform()->position()) * fw::Random::Range(4.5f, 7.5f),
                    fw::ForceMode::Impulse);
      } else if (b->gameObject()->name() == "Chest") {
        b->AddForce(Away(attackerPos2, b->transform()->position()) * kDeadPush, fw::ForceMode::Impulse);
      }
    }
  }
  if (remover) {
    if (removeBody) {
      remover->bodyStayTime = bodyStayTime;
      remover->set_enabled(true);
    } else {
      remover->set_enabled(false);
    }
  }
  GameObject* parent = gameObject()->Parent();
  // Comes last because the code above still reads this object's transform and settings. With
  // notParent set, an existing parent is destroyed and takes this object with it.
  Object::Destroy(notParent && parent ? parent : gameObject());
}

// Works from parent to child because it writes world positions: moving a parent afterwards would
// drag its finished children along. Children are paired by name with the first match; a bone that
// exists only in the replacement keeps its local pose, and its own children are not visited.
void CharacterDamage::CopyTransformsRecurse(Transform* src, Transform* dst) {
  if (!src || !dst) return;
  dst->set_position(src->position());
  dst->set_rotation(src->rotation());
  for (Transform* child : dst->children()) {
    for (Transform* match : src->children()) {
      if (match->gameObject()->name() != child->gameObject()->name()) continue;
      CopyTransformsRecurse(match, child);
      break;
    }
  }
}
