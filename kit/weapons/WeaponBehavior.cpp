/*
 * Runs one weapon as timers checked in Update: reload, delayed melee hit, trigger input by fire
 * mode, the rest of a burst, and last the recoil recovery. Init has to copy the data first, and
 * Start finds the inventory, through which aim, input, player and effects are reached. TryFire is
 * the gate for a trigger pull; later burst rounds go straight to Shoot from Update under the same
 * interval. Shots, swings and dry clicks all stamp shootStartTime, so each delays the next. Kick
 * records what it adds to the look, so that Recover takes back only this weapon's share.
 */
#include "kit/weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/system/Random.h"
#include "kit/IDamageable.h"
#include "kit/IKitPlayer.h"
#include "kit/IProjectileLauncher.h"
#include "kit/IWeaponEffects.h"
#include "kit/KitInput.h"
#include "kit/MouseLookState.h"
#include "kit/movement/MovementController.h"
#include "kit/npc/NPCBrain.h"
#include "kit/weapons/WeaponInventory.h"

namespace fw {

FW_COMPONENT(WeaponBehavior);

namespace {
constexpr float kRecoilRecovery = 10.0f;  // degrees per second the view settles back
}

void WeaponBehavior::Awake() { Init(); }

void WeaponBehavior::Init() {
  // Without data the flag stays unset, so a later call can still initialise. Once set, repeat
  // calls do nothing; copying again would refill the magazine and reset the ammo.
  if (initialised_ || !data) return;
  initialised_ = true;
  const WeaponData& d = *data;
  weaponNumber = d.weaponNumber;
  damage = d.damage;
  fireRate = d.fireRate;
  fireMode = d.fireMode;
  bulletsPerClip = d.bulletsPerClip;
  bulletsToReload = d.bulletsToReload;
  bulletsLeft = d.bulletsPerClip;
  ammo = std::min(d.ammo, d.maxAmmo);
  maxAmmo = d.maxAmmo;
  // A true value from the scene survives the data, and an unarmed weapon always counts as owned.
  haveWeapon = haveWeapon || d.haveWeapon || d.unarmed;
  selectable = d.selectable;
  unarmed = d.unarmed;
  canZoom = d.canZoom;
  zoomIsBlock = d.zoomIsBlock;
  haveZoomPanel = d.haveZoomPanel;
  showZoomCrosshair = d.showZoomCrosshair;
  spawnShell = d.spawnShell;
  blockDefenseAmt = d.blockDefenseAmt;
  blockCoverage = d.blockCoverage;
  onlyBlockMelee = d.onlyBlockMelee;
  hitCancelsBlock = d.hitCancelsBlock;
  meleeSwingDelay = d.meleeSwingDelay;
  reloadTime = d.reloadTime;
}

void WeaponBehavior::Start() {
  inventory_ = GetComponentInParent<WeaponInventory>();
  audio_ = GetComponent<AudioSource>();
  // Falls back to a source on the parent object when the weapon has none of its own.
  if (!audio_ && transform()->parent()) audio_ = transform()->parent()->gameObject()->GetComponent<AudioSource>();
}

void WeaponBehavior::OnEnable() {
  // Coming up after a switch (not at load: the source is found in Start).
  if (audio_ && data) PlaySound(data->switchSound);
}

void WeaponBehavior::OnDisable() {
  CancelPull();
  if (reloading) reloading = lastReload = false;  // a lowered weapon's reload is abandoned
  // The huge time step returns all remaining recoil at once, since a disabled weapon gets no
  // Update to do it gradually.
  Recover(1e6f);
}

// Leaves a reload alone: StartReload calls this just after setting its own state.
void WeaponBehavior::CancelPull() {
  burstLeft_ = 0;
  meleeActive = false;
  shooting = false;
  autoFireRequest = false;
}

float WeaponBehavior::CurrentSpread() const {
  if (!data) return 0;
  float s = data->spread;
  if (inventory_ && inventory_->player() && inventory_->player()->IsZoomed()) s *= data->zoomSpreadFactor;
  if (const MovementController* m = inventory_ ? inventory_->movement() : nullptr) {
    if (m->crouched || m->prone) s *= data->crouchSpreadFactor;
    // Being in the air counts as moving, and the factor applies once even when both are true.
    if (std::abs(m->inputX) + std::abs(m->inputY) > 0.1f || !m->grounded) s *= data->moveSpreadFactor;
  }
  return s;
}

bool WeaponBehavior::StartReload() {
  // A weapon with a swing delay is treated as melee and never reloads.
  if (reloading || unarmed || !data || meleeSwingDelay > 0) return false;
  if (bulletsLeft >= bulletsPerClip || ammo <= 0) return false;
  reloading = true;
  reloadStartTime = Time::time();
  // True when this step fills the magazine or uses up the reserve. Loading 1 at a time into a
  // magazine of 8 holding 5, it is false with 20 in reserve and true with 1.
  lastReload = bulletsToReload >= bulletsPerClip - bulletsLeft || bulletsToReload >= ammo;
  CancelPull();
  PlaySound(data->reloadSound);
  return true;
}

bool WeaponBehavior::TryFire() {
  if (!data || unarmed || reloading || meleeActive) return false;
  const float now = Time::time();
  if (now - shootStartTime < fireRate) return false;
  // A swing uses no ammo; it only starts the timer here, and Update lands the hit once the delay
  // has passed.
  if (meleeSwingDelay > 0) {
    shootStartTime = now;
    meleeActive = true;
    PlaySound(data->fireSound);
    return true;
  }
  if (bulletsLeft <= 0) {
    shootStartTime = now;  // the dry click keeps the weapon's rhythm
    PlaySound(data->dryFireSound);
    if (ammo > 0) StartReload();
    // False even if a reload has just begun, because no shot left.
    return false;
  }
  Shoot();
  return true;
}

void WeaponBehavior::Update() {
  shooting = false;
  if (!data || !inventory_) return;
  const float dt = Time::deltaTime();
  const float now = Time::time();
  // Keeps its last value when there is no aim transform.
  if (Transform* aim = inventory_->aimTransform()) weaponLookDirection = aim->forward();

  // A reload in progress.
  if (reloading && now - reloadStartTime >= reloadTime) {
    // Loading 1 at a time, a magazine of 8 holding 5 with 20 in reserve becomes 6 and 19.
    const int moved = std::min({bulletsToReload, bulletsPerClip - bulletsLeft, ammo});
    bulletsLeft += moved;
    ammo -= moved;
    // Has to be cleared before the next call, because StartReload refuses while reloading is set.
    reloading = lastReload = false;
    if (bulletsToReload < bulletsPerClip) StartReload();  // shell by shell until full
  }
  // A swing waiting for its hit.
  if (meleeActive && now - shootStartTime >= meleeSwingDelay) {
    meleeActive = false;
    MeleeHit();
  }

  const KitInput* in = inventory_->input();
  const MovementController* move = inventory_->movement();
  const IKitPlayer* player = inventory_->player();
  // Gates trigger input and burst rounds only; a reload or swing already running is handled above
  // and finishes regardless.
  const bool ready = !inventory_->switching && !(move && (move->hideWeapon || move->sprintActive)) &&
                     !(player && player->IsRestarting()) && Time::timeScale() > 0;
  bool triggered = false;
  if (ready && in) {
    if (in->fireModePress && !meleeActive) {
      // Next allowed mode after the current one.
      const bool allowed[3] = {data->allowSemi, data->allowAuto, data->allowBurst};
      // The array is indexed by FireMode's numeric value, so the two orders must match. From index
      // 2 the loop tries 0, then 1, then 2 again, so a weapon with a single allowed mode keeps it.
      for (int i = 1; i <= 3; ++i) {
        const int m = (static_cast<int>(fireMode) + i) % 3;
        if (allowed[m]) {
          fireMode = static_cast<FireMode>(m);
          break;
        }
      }
    }
    if (in->reloadPress) StartReload();
    if (in->meleePress && meleeSwingDelay > 0) triggered = TryFire();
    const bool hold = in->fireHold || autoFireRequest;
    // Auto-fire stands in for a fresh press in the modes that need one, but not while the real
    // trigger is held. Repeated requests are paced by the interval in TryFire.
    const bool press = in->firePress || (autoFireRequest && fireMode != FireMode::Auto && !in->fireHold);
    switch (fireMode) {
      case FireMode::Semi:
        if (press) triggered = TryFire();
        break;
      case FireMode::Auto:
        if (hold) triggered = TryFire();
        break;
      case FireMode::Burst:
        if (press && burstLeft_ == 0 && TryFire()) {
          triggered = true;
          // TryFire has already shot the first round: a burstCount of 3 leaves 2 for the block
          // below.
          burstLeft_ = data->burstCount - 1;
        }
        break;
    }
  }
  // The triggered test prevents a second shot in the frame that started the burst.
  if (ready && burstLeft_ > 0 && !triggered && now - shootStartTime >= fireRate) {
    if (bulletsLeft > 0) {
      Shoot();
      --burstLeft_;
      triggered = true;
    } else {
      // An empty magazine ends the burst, so it does not resume after a reload.
      burstLeft_ = 0;
    }
  }
  // The request holds for one frame and must be set again to keep firing.
  autoFireRequest = false;
  // Recovery waits until a full fire interval has passed without a shot, so in sustained fire the
  // kicks add up.
  if (!triggered && now - shootStartTime >= fireRate) Recover(dt);
}

// Makes no checks of its own: the caller must have confirmed a round in the magazine and the
// interval, and inventory_ must be set.
void WeaponBehavior::Shoot() {
  shootStartTime = Time::time();
  shooting = true;
  --bulletsLeft;
  ++shotsFired;
  PlaySound(data->fireSound);
  IWeaponEffects* fx = inventory_->effects();
  if (fx) {
    fx->MuzzleFlash(transform());
    if (spawnShell) fx->EjectShell(transform());
  }
  Transform* aim = inventory_->aimTransform();
  const glm::vec3 origin = aim ? aim->position() : transform()->position();
  const glm::quat rot = aim ? aim->rotation() : transform()->rotation();
  NPCBrain::HearNoise(origin, noiseLoudness);
  if (data->isLauncher) {
    if (IProjectileLauncher* launcher = inventory_->launcher())
      launcher->Launch(*data, origin, rot * glm::vec3(0, 0, 1),
                       inventory_->playerObject ? inventory_->playerObject->transform() : nullptr);
  } else {
    const float spreadRad = glm::radians(CurrentSpread());
    // One round is spent however many projectiles it casts. The spread is a half-angle: 2 degrees
    // gives a disc radius of about 0.035 at distance 1, or up to 3.5 m off at 100 m.
    for (int p = 0; p < data->projectileCount; ++p) {
      // A random direction in the cone: uniform over the disc of the cone's mouth.
      const glm::vec2 d = Random::insideUnitCircle() * std::tan(spreadRad);
      const glm::vec3 dir = glm::normalize(rot * glm::vec3(d.x, d.y, 1.0f));
      CastShot(origin, dir, data->range);
    }
  }
  Kick();
}

// The ray runs from the aim position, but the tracer is drawn from the weapon object to the same
// end point.
void WeaponBehavior::CastShot(const glm::vec3& origin, const glm::vec3& dir, float range) {
  IWeaponEffects* fx = inventory_->effects();
  RaycastHit hit;
  if (!Physics::Raycast(origin, dir, &hit, range, hitMask)) {
    if (fx) fx->Tracer(transform()->position(), origin + dir * range);
    return;
  }
  if (fx) fx->Tracer(transform()->position(), hit.point);
  GameObject* target = hit.collider->gameObject();
  Transform* attacker = inventory_->playerObject ? inventory_->playerObject->transform() : nullptr;
  const float push = data->force;
  // Damageable targets receive the push through ApplyDamage; only other, non-kinematic bodies are
  // pushed directly.
  if (IDamageable* d = target->GetComponentInParent<IDamageable>()) {
    d->ApplyDamage(damage, dir, origin, attacker, true, false, false, hit.rigidbody, push, false);
    if (IKitPlayer* player = inventory_->player()) player->UpdateHitTime();
  } else if (hit.rigidbody && !hit.rigidbody->isKinematic()) {
    hit.rigidbody->AddForceAtPosition(dir * push, hit.point, ForceMode::Impulse);
  }
  if (fx) fx->Impact(hit.collider, hit.point, hit.normal, target->tag());
}

// Reads the aim when the delay has run out, so the swing lands where the player looks now and not
// where they looked at the press.
void WeaponBehavior::MeleeHit() {
  Transform* aim = inventory_->aimTransform();
  if (!aim) return;
  RaycastHit hit;
  const glm::vec3 origin = aim->position();
  const glm::vec3 dir = aim->forward();
  // A short sphere sweep: a swing hits what is roughly in front, not only under the dot.
  if (!Physics::SphereCast(origin, 0.15f, dir, &hit, data->meleeRange, hitMask)) return;
  GameObject* target = hit.collider->gameObject();
  Transform* attacker = inventory_->playerObject ? inventory_->playerObject->transform() : nullptr;
  if (IDamageable* d = target->GetComponentInParent<IDamageable>()) {
    d->ApplyDamage(damage, dir, origin, attacker, true, false, false, hit.rigidbody, data->force, false);
    if (IKitPlayer* player = inventory_->player()) player->UpdateHitTime();
  } else if (hit.rigidbody && !hit.rigidbody->isKinematic()) {
    hit.rigidbody->AddForceAtPosition(dir * data->force, hit.point, ForceMode::Impulse);
  }
  if (IWeaponEffects* fx = inventory_->effects()) fx->Impact(hit.collider, hit.point, hit.normal, target->tag());
}

void WeaponBehavior::Kick() {
  MouseLookState* look = inventory_->look();
  if (!look) return;
  float factor = 1.0f;
  // Zooming scales pitch and yaw alike.
  if (inventory_->player() && inventory_->player()->IsZoomed()) factor = data->zoomRecoilFactor;
  const float y = data->recoilPitch * factor;
  const float x = Random::Range(-data->recoilYaw, data->recoilYaw) * factor;
  look->recoilY += y;
  look->recoilX += x;
  // Must match what was added to the look, or Recover would leave the view off or pull it too far.
  kickedY_ += y;
  kickedX_ += x;
}

void WeaponBehavior::Recover(float dt) {
  MouseLookState* look = inventory_ ? inventory_->look() : nullptr;
  // With no look to correct, the record is dropped so it cannot be applied later to one that
  // appears.
  if (!look) {
    kickedX_ = kickedY_ = 0;
    return;
  }
  // At 10 degrees per second a 0.02 s frame returns 0.2 degrees, so a kick of 1.5 degrees takes
  // 0.15 s.
  const float step = kRecoilRecovery * dt;
  const float y = std::min(kickedY_, step);
  look->recoilY -= y;
  kickedY_ -= y;
  // Yaw kicks go either way, so the step is limited on both sides and the remainder moves towards
  // zero without passing it.
  const float x = std::clamp(kickedX_, -step, step);
  look->recoilX -= x;
  kickedX_ -= x;
}

void WeaponBehavior::PlaySound(const std::shared_ptr<AudioClip>& clip) {
  // A missing source or clip just means silence, so callers pass the data's clips unchecked.
  if (audio_ && clip) audio_->PlayOneShot(clip);
}

// Few fields are stored here because Init fills the rest from the data asset.
void WeaponBehavior::Visit(Archive& a) {
  a("data", data);
  a("hitMask", hitMask);
  a("noiseLoudness", noiseLoudness);
  a("haveWeapon", haveWeapon);  // true: owned whatever the data says (test scenes)
}

}  // namespace fw
