/*
 * Turns a brain's Attack state into timed gunfire or melee blows. Each Update reads the state and
 * target the brain has already settled for the frame, estimates how fast that target moves, and
 * waits until the next action is due. It then picks a blow or a ray-cast shot by distance, and
 * either one sets the time of the next. Leaving the Attack state or being disabled clears the
 * start time, so a new attack begins with the reaction delay again.
 */
#include "kit/npc/NPCAttack.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/system/Random.h"
#include "kit/IDamageable.h"
#include "kit/IKitPlayer.h"
#include "kit/effects/WeaponEffects.h"
#include "kit/npc/NPCBrain.h"

namespace fw {

// After the brains (default order), so it acts on this frame's state.
FW_COMPONENT(NPCAttack, 10);

void NPCAttack::Awake() {
  brain_ = GetComponent<NPCBrain>();
  // The flash is shown and hidden by its scale: switching an object on and off costs
  // heap memory at every shot, a scale costs nothing.
  if (muzzleFlash) {
    // The authored scale must be read before the next line zeroes it, as ShowFlash restores it
    // from here.
    shownScale_ = muzzleFlash->transform()->localScale;
    muzzleFlash->transform()->localScale = glm::vec3(0.0f);
    if (!muzzleFlash->activeSelf()) muzzleFlash->SetActive(true);
  }
}

bool NPCAttack::flashShown() const {
  return muzzleFlash && muzzleFlash->activeInHierarchy() && muzzleFlash->transform()->localScale != glm::vec3(0.0f);
}

void NPCAttack::ShowFlash(bool on) {
  if (muzzleFlash) muzzleFlash->transform()->localScale = on ? shownScale_ : glm::vec3(0.0f);
}

float NPCAttack::HitChance(float distance, float targetSpeed) const {
  // With the defaults, a target 10 m away moving at 2 m/s gives 0.9 - 0.2 - 0.16 = 0.54.
  const float c = accuracy - accuracyFalloff * distance - movingPenalty * targetSpeed;
  // Taking the smaller of the two as the floor lets an accuracy of 0 stay 0 instead of rising to
  // minAccuracy.
  return std::clamp(c, std::min(minAccuracy, accuracy), 1.0f);
}

void NPCAttack::DisableMuzzleFlash() {
  // The flag keeps later shots from scaling the flash up again.
  flashDisabled_ = true;
  ShowFlash(false);
  if (muzzleFlash) muzzleFlash->SetActive(false);
}

// Update no longer runs to end the flash once disabled, so it is hidden here.
void NPCAttack::OnDisable() {
  ShowFlash(false);
  attackSince_ = -1.0f;
}

void NPCAttack::Update() {
  const float now = Time::time();
  // Comes before the early return below, so a flash still expires when the attack ends right after
  // a shot.
  if (flashShown() && (flashDisabled_ || now >= flashUntil_)) ShowFlash(false);
  // A missing brain counts as no target, which is why Shoot can use brain_ unchecked.
  GameObject* target = brain_ && brain_->state == NPCBrain::State::Attack ? brain_->target.Get() : nullptr;
  if (!target) {
    attackSince_ = -1.0f;
    lastTarget_ = nullptr;
    return;
  }
  const glm::vec3 at = target->transform()->position();
  float speed = 0.0f;
  // Speed is the distance moved since the previous Update. It stays 0 for a newly acquired target,
  // which has no earlier position, and when no time has passed, which would divide by zero.
  if (target == lastTarget_ && Time::deltaTime() > 0) speed = glm::length(at - lastTargetPos_) / Time::deltaTime();
  lastTarget_ = target;
  lastTargetPos_ = at;
  if (attackSince_ < 0) {
    attackSince_ = now;
    // With the defaults, shots come no earlier than 0.6, 0.72, 0.84 and 0.96 s into the attack,
    // and the next burst at 2.16 s.
    nextShot_ = now + reactionTime;
    inBurst_ = 0;
  }
  if (now < nextShot_) return;
  // A blow leaves inBurst_ alone, so an interrupted burst resumes at its old count.
  if (glm::distance(at, transform()->position()) <= meleeRange) {
    Strike(*target);
    nextShot_ = now + meleeInterval;
    return;
  }
  Shoot(*target, brain_->targetEyeHeight, speed);
  if (++inBurst_ >= burstCount) {
    inBurst_ = 0;
    nextShot_ = now + burstPause;
  } else {
    nextShot_ = now + fireInterval;
  }
}

void NPCAttack::Strike(GameObject& target) {
  if (IKitPlayer* player = target.GetComponentInParent<IKitPlayer>()) {
    player->ApplyDamage(meleeDamage, transform(), true);
  } else if (IDamageable* d = target.GetComponentInParent<IDamageable>()) {
    // The tiny lift keeps normalize from dividing by zero when both positions coincide.
    const glm::vec3 dir = glm::normalize(target.transform()->position() - transform()->position() + glm::vec3(0, 1e-4f, 0));
    d->ApplyDamage(meleeDamage, dir, transform()->position(), transform(), false, false, false, nullptr, 0, false);
  }
}

void NPCAttack::Shoot(GameObject& target, float targetEye, float targetSpeed) {
  ++shots_;
  const glm::vec3 origin =
      muzzle ? muzzle->transform()->position() : transform()->position() + glm::vec3(0, brain_->eyeHeight, 0);
  glm::vec3 aim = target.transform()->position() + glm::vec3(0, targetEye, 0);
  const float dist = glm::distance(origin, aim);
  // A miss only bends the aim; the ray is still cast and can hurt whatever it meets.
  if (Random::value() >= HitChance(dist, targetSpeed)) {
    // A miss passes beside the target: at least a metre off to one side or above.
    glm::vec3 side = glm::cross(glm::normalize(aim - origin + glm::vec3(0, 1e-4f, 0)), glm::vec3(0, 1, 0));
    // The cross product vanishes when the aim is straight up or down, so a fixed sideways axis
    // stands in.
    if (glm::dot(side, side) < 1e-6f) side = {1, 0, 0};
    side = glm::normalize(side) * (Random::value() < 0.5f ? -1.0f : 1.0f);
    aim += side * Random::Range(1.0f, 1.8f) + glm::vec3(0, Random::Range(0.0f, 0.8f), 0);
  }
  const glm::vec3 dir = glm::normalize(aim - origin);
  if (gunSound) gunSound->Play();
  if (muzzleFlash && !flashDisabled_) {
    ShowFlash(true);
    flashUntil_ = Time::time() + flashTime;
  }
  // The brains have already run this frame, so they react to the noise on their next Update.
  NPCBrain::HearNoise(origin);
  WeaponEffects* fx = showEffects ? WeaponEffects::Instance.Get() : nullptr;
  // A soldier without a flash of its own gets the pooled one at its muzzle.
  if (fx && !muzzleFlash && muzzle) fx->MuzzleFlash(muzzle->transform());
  RaycastHit hit;
  if (!Physics::Raycast(origin, dir, &hit, range, shotMask)) {
    if (fx) fx->Tracer(origin, origin + dir * range);
    return;
  }
  if (fx) fx->Tracer(origin, hit.point);
  GameObject* struck = hit.collider->gameObject();
  // The shot is still spent: its sound, flash and tracer have already happened.
  if (struck->transform()->IsChildOf(transform())) return;  // its own body
  if (IKitPlayer* player = struck->GetComponentInParent<IKitPlayer>()) {
    player->ApplyDamage(damage, transform(), false);  // the player's pain shows on its own screen
    return;
  }
  // Drawn before the faction check, so a struck ally shows an impact but takes no damage.
  if (fx) fx->ImpactEffects(hit, dir);
  if (const NPCBrain* other = struck->GetComponentInParent<NPCBrain>())
    if (!brain_->IsHostileTo(*other)) return;  // no friendly fire
  if (IDamageable* d = struck->GetComponentInParent<IDamageable>())
    d->ApplyDamage(damage, dir, origin, transform(), false, false, false, nullptr, 0, false);
}

void NPCAttack::Visit(Archive& a) {
  a("damage", damage);
  a("range", range);
  a("reactionTime", reactionTime);
  a("fireInterval", fireInterval);
  a("burstCount", burstCount);
  a("burstPause", burstPause);
  a("accuracy", accuracy);
  a("accuracyFalloff", accuracyFalloff);
  a("movingPenalty", movingPenalty);
  a("minAccuracy", minAccuracy);
  a("meleeDamage", meleeDamage);
  a("meleeRange", meleeRange);
  a("meleeInterval", meleeInterval);
  a("flashTime", flashTime);
  a("shotMask", shotMask);
  a("muzzle", muzzle);
  a("muzzleFlash", muzzleFlash);
  a("gunSound", gunSound);
  a("showEffects", showEffects);
}

}  // namespace fw
