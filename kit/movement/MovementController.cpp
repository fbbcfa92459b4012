/*
 * Moves a character capsule one step per Update, measuring every stance against the standing
 * height and centre stored in Awake. Stance is settled first because it picks the speed;
 * horizontal velocity and fallSpeed_ then go into a single Move, whose collision flags set
 * grounded. Landing damage, water, footsteps and head placement follow from the result.
 * UpdateWater runs after the move, so a change of swimming reaches stance, speed and vertical
 * motion on the next frame.
 */
#include "kit/movement/MovementController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kit/IKitPlayer.h"
#include "kit/KitInput.h"
#include "kit/MouseLookState.h"

namespace fw {

FW_COMPONENT(MovementController);

namespace {
constexpr float kSwimRise = 2.0f;  // m/s upwards while jump is held in water
// Stops exactly at the target instead of overshooting, so callers can pass a plain rate times dt.
float Approach(float from, float to, float step) {
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
}  // namespace

void MovementController::Awake() {
  capsule_ = GetComponent<CharacterController>();
  if (capsule_) {
    // Taken before any stance changes the capsule; reading it later could record a crouched height
    // as standing.
    standHeight_ = capsule_->height;
    standCentreY_ = capsule_->center.y;
  }
}

void MovementController::Start() {
  input_ = GetComponent<KitInput>();
  player_ = GetComponent<IKitPlayer>();
  audio_ = GetComponent<AudioSource>();
  // Without a scene-set head, the mouse look's object below the player is it.
  if (!look)
    if (auto* ml = GetComponentInChildren<MouseLookState>(true)) look = Ref<Transform>(dynamic_cast<Component*>(ml)->transform());
}

void MovementController::Update() {
  if (!capsule_ || !capsule_->isActiveAndEnabled()) return;
  const float dt = Time::deltaTime();
  if (dt <= 0) return;

  const bool restarting = player_ && player_->IsRestarting();
  // A restart is treated as having no input, so the player stops and also stands up if there is
  // room.
  const KitInput* in = restarting ? nullptr : input_;
  inputX = in ? std::clamp(in->moveX, -1.0f, 1.0f) : 0.0f;
  inputY = in ? std::clamp(in->moveY, -1.0f, 1.0f) : 0.0f;
  if (restarting) cancelSprint = true;

  UpdateStance(in && in->crouchHold, in && in->proneHold);

  // Sprint: forward input with the sprint control, standing, on the ground.
  const bool wantSprint = in && in->sprintHold && inputY > 0 && !crouched && !prone && !swimming;
  if (!wantSprint) cancelSprint = false;  // a cancel lasts until the sprint is let go
  const bool wasSprinting = sprintActive;
  sprintActive = wantSprint && !cancelSprint;
  if (wasSprinting && !sprintActive) sprintStopTime = Time::time();

  // The order is the priority: swimming overrides prone, prone overrides crouching, and sprint
  // counts only when none of them holds.
  const float baseSpeed = swimming ? swimSpeed
                          : prone  ? proneSpeed
                          : crouched ? crouchSpeed
                          : sprintActive ? sprintSpeed
                                         : walkSpeed;
  const float speed = baseSpeed * std::max(speedMult, 0.0f);

  // Walk along the look's yaw.
  const Transform* steer = view ? view.Get() : look ? look.Get() : transform();
  glm::vec3 fwd = steer->forward();
  fwd.y = 0;
  // A steer direction that is straight up or down has no horizontal part to normalise, so world
  // forward stands in.
  if (glm::dot(fwd, fwd) < 1e-6f) fwd = glm::vec3(0, 0, 1);
  fwd = glm::normalize(fwd);
  const glm::vec3 right(fwd.z, 0, -fwd.x);
  glm::vec3 wish = right * inputX + fwd * inputY;
  const float len = glm::length(wish);
  // Only lengths above 1 are cut, so a diagonal (1, 1) is no faster than straight ahead while a
  // half-pushed stick still walks slowly.
  if (len > 1.0f) wish /= len;
  velocity = wish * speed;

  // Vertical: jump and gravity on land, buoyancy in water.
  if (swimming) {
    // Without jump the vertical speed drifts towards sinking at 0.5 m/s, changing by 4 m/s each
    // second, so a fast plunge is braked gradually.
    fallSpeed_ = (in && in->jumpHold) ? kSwimRise : Approach(fallSpeed_, -0.5f, 4.0f * dt);
    peakFall_ = 0;
  } else {
    if (grounded) {
      // Resetting this each grounded frame also stops gravity from building up while standing.
      fallSpeed_ = -1.0f;  // keeps the capsule pressed to slopes and steps down
      if (in && in->jumpPress && !prone) {
        if (crouched) {
          UpdateStance(false, false);  // jump stands up first
        } else {
          fallSpeed_ = jumpSpeed;
        }
      }
    }
    fallSpeed_ += Physics::gravity().y * dt;
  }
  velocity.y = fallSpeed_;

  const CollisionFlags flags = capsule_->Move(velocity * dt);
  // Drops the remaining upward speed at a ceiling, so the player falls at once instead of hanging
  // there.
  if (Any(flags, CollisionFlags::Above) && fallSpeed_ > 0) fallSpeed_ = 0;
  grounded = Any(flags, CollisionFlags::Below);

  if (!grounded && !swimming) peakFall_ = std::max(peakFall_, -fallSpeed_);
  if (grounded && !wasGrounded_) {
    // Uses the peak from the airborne frames, so it must run before the reset below. A peak of 13
    // m/s against a limit of 11 and a multiplier of 8 deals 16 damage.
    if (peakFall_ > fallDamageSpeed && player_)
      player_->ApplyDamage((peakFall_ - fallDamageSpeed) * fallDamageMultiplier, nullptr, false);
  }
  if (grounded || swimming) peakFall_ = 0;
  // Water counts as ground here, so touching the bottom after a swim is not taken for a landing.
  wasGrounded_ = grounded || swimming;

  UpdateWater(dt);
  hideWeapon = swimming;
  if (grounded && !swimming) Footsteps(glm::length(glm::vec3(velocity.x, 0, velocity.z)) * dt);
  PlaceHead(dt, glm::length(glm::vec3(velocity.x, 0, velocity.z)));
}

void MovementController::UpdateStance(bool wantCrouch, bool wantProne) {
  float target = standHeight_;
  if (wantProne) target = proneHeight;
  else if (wantCrouch) target = crouchHeight;
  // Swimming asks for full height whatever is held, still subject to the head room test.
  if (swimming) target = standHeight_;
  const float now = capsule_->height;
  // Only growing needs the test; shrinking is applied directly.
  if (target > now + 1e-4f && !RoomToGrow(target)) {
    // Not enough head room: stay low. From prone try crouching at least.
    if (now < crouchHeight - 1e-4f && RoomToGrow(crouchHeight)) target = crouchHeight;
    else target = now;
  }
  SetHeight(target);
  // The flags come from the height actually reached, not the buttons, so a player held down by a
  // low ceiling keeps the crouched or prone speed.
  prone = capsule_->height <= proneHeight + 1e-3f && proneHeight < standHeight_;
  crouched = !prone && capsule_->height < standHeight_ - 1e-3f;
  heightAdjustment = standHeight_ - capsule_->height;
}

bool MovementController::RoomToGrow(float height) const {
  // The capsule's top at `height` must not reach into static scenery.
  const glm::vec3 feet = transform()->position() + glm::vec3(0, standCentreY_ - standHeight_ * 0.5f, 0);
  // Slightly slimmer than the capsule, so a wall merely touching its side does not prevent
  // standing up.
  const float r = capsule_->radius * 0.9f;
  // The test runs from the present top sphere to the future one. Growing from 1.2 to 2.0 with r
  // 0.27 checks centres from 0.93 to 1.73 above the feet.
  const glm::vec3 low = feet + glm::vec3(0, capsule_->height - r, 0);
  const glm::vec3 high = feet + glm::vec3(0, height - r, 0);
  if (high.y <= low.y) return true;
  LayerMask mask = LayerMask::Everything();
  // Leaves out the player's own layer, or its own colliders could block it.
  mask = mask & ~LayerMask::Of(gameObject()->layer());
  return !Physics::CheckCapsule(low, high, r, mask);
}

void MovementController::SetHeight(float height) {
  // Keep the feet where they are: the centre drops by half the height lost.
  capsule_->height = height;
  // With a standing height of 2.0 and centre 1.0, a height of 1.2 puts the centre at 0.6 and the
  // bottom still at 0.
  capsule_->center.y = standCentreY_ - (standHeight_ - height) * 0.5f;
}

void MovementController::UpdateWater(float dt) {
  const LayerMask mask = waterLayers;
  const glm::vec3 feet = transform()->position() + glm::vec3(0, capsule_->center.y - capsule_->height * 0.5f, 0);
  const glm::vec3 chest = feet + glm::vec3(0, capsule_->height * 0.5f, 0);
  const glm::vec3 eye = feet + glm::vec3(0, capsule_->height - eyeBelowTop, 0);
  // Testing the capsule's middle lets the player wade in shallow water without swimming; triggers
  // must be included because the water volumes are triggers.
  swimming = Physics::CheckSphere(chest, 0.1f, mask, QueryTriggerInteraction::Collide);
  holdingBreath = Physics::CheckSphere(eye, 0.05f, mask, QueryTriggerInteraction::Collide);
  if (!holdingBreath) {
    // One frame with the eye above water restores the full breath.
    underwaterTime_ = 0;
    drowning = false;
    return;
  }
  underwaterTime_ += dt;
  if (underwaterTime_ < holdBreathDuration) return;
  if (!drowning) {
    drowning = true;
    nextDrownHit_ = Time::time();
  }
  // One hit a second while drowning, the first as the breath runs out.
  if (Time::time() >= nextDrownHit_) {
    // Advancing the schedule rather than adding to the current time keeps late frames from
    // stretching the interval.
    nextDrownHit_ += 1.0f;
    if (player_) player_->ApplyDamage(drownDamage, nullptr, false);
  }
}

void MovementController::Footsteps(float planarDistance) {
  if (planarDistance <= 0 || strideLength <= 0) return;
  strideLeft_ -= planarDistance;
  if (strideLeft_ > 0) return;
  // Carries the overshoot into the next stride: 0.1 m left and 0.3 m walked leaves -0.2, so the
  // next step comes after 1.4 m.
  strideLeft_ += strideLength;
  ++stepsTaken;
  if (!audio_) return;
  // What is underfoot: a short ray from the capsule's centre down past the feet.
  const glm::vec3 centre = transform()->position() + capsule_->center;
  RaycastHit hit;
  const Collider* ground = Physics::Raycast(centre, {0, -1, 0}, &hit, capsule_->height * 0.5f + 0.3f,
                                            ~LayerMask::Of(gameObject()->layer()))
                               ? hit.collider
                               : nullptr;
  // Kept when nothing is hit or no entry with a clip matches the tag; otherwise the first match
  // wins.
  std::shared_ptr<AudioClip> clip = defaultFootstep;
  if (ground)
    for (const FootstepSound& f : footsteps)
      if (f.clip && ground->gameObject()->tag() == f.surfaceTag) {
        clip = f.clip;
        break;
      }
  if (clip) audio_->PlayOneShot(clip, footstepVolume);
}

void MovementController::PlaceHead(float dt, float planarSpeed) {
  // Holding both leans cancels out, and sprinting or leaving the ground brings the head back
  // upright.
  const float leanTarget = (input_ && !sprintActive && grounded)
                               ? (input_->leanRightHold ? 1.0f : 0.0f) - (input_->leanLeftHold ? 1.0f : 0.0f)
                               : 0.0f;
  leanAmt = Approach(leanAmt, leanTarget, leanSpeed * dt);
  if (grounded && planarSpeed > 0.1f) {
    // The rate follows actual speed, so half of walkSpeed bobs at half of bobSpeed; wrapping at a
    // full turn keeps the phase small.
    bobPhase_ = std::fmod(bobPhase_ + dt * bobSpeed * planarSpeed / std::max(walkSpeed, 0.1f) * 6.2831853f,
                          6.2831853f);
  } else {
    // Runs to the nearer end of the cycle, where the sine is 0, so the head settles without a
    // jump.
    bobPhase_ = Approach(bobPhase_, bobPhase_ < 3.14159265f ? 0.0f : 6.2831853f, dt * 6.0f);
  }
  if (!look) return;
  const float feetY = capsule_->center.y - capsule_->height * 0.5f;
  // Follows the capsule's current height: 2.0 m puts the eye at 1.85 above the feet, 1.2 m at
  // 1.05, before bob.
  const float eyeY = feetY + capsule_->height - eyeBelowTop + std::sin(bobPhase_) * bobAmount;
  look->localPosition = glm::vec3(leanAmt * leanDistance, eyeY, 0.0f);
  glm::vec3 euler = look->localEulerAngles();
  // Replaces only the roll, keeping the pitch and yaw already on the head.
  euler.z = -leanAmt * leanAngle;
  look->set_localEulerAngles(euler);
}

void MovementController::Visit(Archive& a) {
  a("walkSpeed", walkSpeed);
  a("sprintSpeed", sprintSpeed);
  a("crouchSpeed", crouchSpeed);
  a("proneSpeed", proneSpeed);
  a("swimSpeed", swimSpeed);
  a("jumpSpeed", jumpSpeed);
  a("crouchHeight", crouchHeight);
  a("proneHeight", proneHeight);
  a("eyeBelowTop", eyeBelowTop);
  a("leanDistance", leanDistance);
  a("leanAngle", leanAngle);
  a("leanSpeed", leanSpeed);
  a("bobAmount", bobAmount);
  a("bobSpeed", bobSpeed);
  a("fallDamageSpeed", fallDamageSpeed);
  a("fallDamageMultiplier", fallDamageMultiplier);
  a("holdBreathDuration", holdBreathDuration);
  a("drownDamage", drownDamage);
  a("look", look);
  a("view", view);
  a("waterLayers", waterLayers);
  a("speedMult", speedMult);
  a("strideLength", strideLength);
  a("footstepVolume", footstepVolume);
  a("footsteps", footsteps);
  a("defaultFootstep", defaultFootstep);
}

}  // namespace fw
