#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletNative.h"
#include "engine/physics/ColliderChecks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fw {

FW_COMPONENT(CharacterController);

struct CharacterController::SweepHit : CapsuleSweep {};

namespace {
constexpr int kSlideContacts = 4;
constexpr float kTiny = 1e-6f;
}  // namespace

CharacterController::CharacterController() { native().character = true; }

void CharacterController::DescribeLocal(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Capsule;
  out.axis = 1;
  out.radius = radius;
  out.height = std::max(height, 2.0f * radius);
}

bool CharacterController::Sweep(const glm::vec3& from, const glm::vec3& motion, SweepHit& hit) const {
  PhysicsWorld* w = native().world;
  if (!w) return false;
  return w->SweepCapsule(this, from, radius, std::max(height, 2.0f * radius), motion, hit);
}

glm::vec3 CharacterController::Recover(glm::vec3 pos) const {
  PhysicsWorld* w = native().world;
  if (!w) return pos;
  const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
  const float full = std::max(height, 2.0f * radius);
  for (int i = 0; i < 3; ++i) {
    // With the skin added: the capsule starts every sweep at least skinWidth clear.
    CapsuleSweep contacts[8];
    const int n = w->CapsuleOverlaps(this, pos, radius + skinWidth, full + 2.0f * skinWidth, contacts, 8);
    if (n == 0) break;
    const float foot = pos.y - full * 0.5f;
    glm::vec3 push(0.0f);
    for (int k = 0; k < n; ++k) {
      glm::vec3 out = contacts[k].normal;
      // Out of a steep slope sideways only: pushed up it would climb it. The edge of a
      // step within reach is the exception: that is how the capsule gets onto it.
      if (out.y > 0 && out.y < cosLimit &&
          !(contacts[k].point.y - foot <= stepOffset + skinWidth &&
            StepEdgeHolds(pos, contacts[k].point, contacts[k].collider, cosLimit))) {
        out.y = 0;
        const float l = glm::length(out);
        if (l < kTiny) continue;
        out /= l;
      }
      const glm::vec3 want = out * contacts[k].distance;
      // The largest push along each axis, not the sum of many small ones.
      for (int a = 0; a < 3; ++a) {
        if (want[a] > 0 && want[a] > push[a]) push[a] = want[a];
        if (want[a] < 0 && want[a] < push[a]) push[a] = want[a];
      }
    }
    if (glm::dot(push, push) < 1e-10f) break;
    pos += push;
  }
  return pos;
}

void CharacterController::Push(Collider* other, const glm::vec3& normal, const glm::vec3& motion) {
  Rigidbody* rb = other->attachedRigidbody();
  if (!rb || rb->isKinematic() || pushPower <= 0) return;
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  const glm::vec3 into = -normal;  // from the capsule into the body
  const float speed = glm::dot(motion, into) / dt * pushPower;
  if (speed <= 0) return;
  const float has = glm::dot(rb->velocity(), into);
  if (has >= speed) return;
  rb->AddForce(into * (speed - has), ForceMode::VelocityChange);
  ++pushed_;
}

glm::vec3 CharacterController::Slide(glm::vec3 pos, const glm::vec3& motion, bool side, CollisionFlags& flags) {
  const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
  glm::vec3 remaining = motion;
  const glm::vec3 intended = motion;
  for (int i = 0; i < kSlideContacts; ++i) {
    const float len = glm::length(remaining);
    if (len < kTiny) break;
    SweepHit hit;
    if (!Sweep(pos, remaining, hit)) {
      pos += remaining;
      break;
    }
    const glm::vec3 dir = remaining / len;
    const float travel = std::max(hit.distance - skinWidth, 0.0f);
    if (hit.distance < skinWidth * 0.5f) recoverNext_ = true;
    pos += dir * travel;
    glm::vec3 n = hit.normal;
    if (n.y >= cosLimit) {
      flags = flags | CollisionFlags::Below;
    } else if (n.y <= -0.5f) {
      flags = flags | CollisionFlags::Above;
    } else {
      flags = flags | CollisionFlags::Sides;
    }
    if (side) Push(hit.collider, n, intended);
    if (side && n.y >= 0.0f && n.y < cosLimit) {
      // A wall (or a slope too steep to walk): slide along it without rising. A face
      // from above (a ceiling's edge met while lifted for a step) is slid under.
      n.y = 0;
      const float h = glm::length(n);
      if (h < kTiny) break;
      n /= h;
    }
    remaining = dir * (len - travel);
    remaining -= n * glm::dot(remaining, n);
    // Never slide back against the way we meant to go.
    if (glm::dot(remaining, intended) <= 0) break;
  }
  return pos;
}

bool CharacterController::StepEdgeHolds(const glm::vec3& capsuleCentre, const glm::vec3& contact, const Collider* other,
                                        float cosLimit) const {
  // The contact's own normal on an edge is the capsule's, not the surface's: look at
  // the surface just past the contact from above.
  glm::vec3 in = contact - capsuleCentre;
  in.y = 0;
  const float l = glm::length(in);
  if (l < kTiny) return true;
  const glm::vec3 probe = contact + in / l * 0.02f + glm::vec3(0, 0.05f, 0);
  RaycastHit below;
  PhysicsWorld* w = native().world;
  if (!w || !w->Raycast(probe, {0, -1, 0}, &below, 0.1f, 0xFFFFFFFFu, QueryTriggerInteraction::Ignore)) return false;
  return below.collider == other && below.normal.y >= cosLimit;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
  pushed_ = 0;
  if (!PhysicsWorld::CheckFinite(motion, "a character capsule's motion")) return flags_;
  PhysicsWorld* w = native().world;
  if (!w || !isActiveAndEnabled()) return flags_;
  if (glm::length(motion) < minMoveDistance) return flags_;
  glm::vec3 start;
  glm::quat rot;
  WorldPose(start, rot);
  w->CharacterMoved(this);
  // Every move ends skinWidth clear of what it met, so the push out of overlaps is
  // needed only after a teleport, a change of size, or a move that ended too close.
  const bool sameSize = height == placedHeight_ && radius == placedRadius_;
  glm::vec3 pos = (recoverNext_ || start != placed_ || !sameSize) ? Recover(start) : start;
  recoverNext_ = false;

  CollisionFlags flags = CollisionFlags::None;
  const glm::vec3 horizontal(motion.x, 0.0f, motion.z);
  const bool sideways = glm::dot(horizontal, horizontal) > kTiny * kTiny;
  const float rise = std::max(motion.y, 0.0f);
  const float fall = std::min(motion.y, 0.0f);

  // Walking in the open (the usual case): when nothing stands in the way, the side move
  // is made as it is, without the lift for a step and the drop back after it.
  bool sideDone = false;
  if (sideways && rise == 0.0f) {
    SweepHit ahead;
    if (!Sweep(pos, horizontal, ahead)) {
      pos += horizontal;
      sideDone = true;
    }
  }

  // 1. Up: the rising part and, to climb steps, the step offset.
  const float lift = rise + (sideways && !sideDone ? std::max(stepOffset, 0.0f) : 0.0f);
  float lifted = 0.0f;
  if (lift > 0) {
    SweepHit hit;
    if (Sweep(pos, glm::vec3(0, lift, 0), hit)) {
      lifted = std::max(hit.distance - skinWidth, 0.0f);
      if (rise > 0 && lifted < rise) flags = flags | CollisionFlags::Above;
    } else {
      lifted = lift;
    }
    pos.y += lifted;
  }
  const float stepLift = std::max(lifted - rise, 0.0f);

  // 2. Side.
  if (sideways && !sideDone) pos = Slide(pos, horizontal, true, flags);

  // 3. Down: back by the step lift and on by the falling part. A walkable surface, or
  // the edge of a step no higher than stepOffset above where the move began, holds
  // the capsule; anything steeper it slides down along.
  const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
  const float footStart = start.y - std::max(height, 2.0f * radius) * 0.5f;
  glm::vec3 down(0.0f, -(stepLift + (-fall)), 0.0f);
  for (int i = 0; i < kSlideContacts && glm::length(down) > kTiny; ++i) {
    SweepHit hit;
    if (!Sweep(pos, down, hit)) {
      pos += down;
      break;
    }
    const float len = glm::length(down);
    const glm::vec3 dir = down / len;
    const float travel = std::max(hit.distance - skinWidth, 0.0f);
    if (hit.distance < skinWidth * 0.5f) recoverNext_ = true;
    pos += dir * travel;
    if (hit.normal.y >= cosLimit || (hit.normal.y > 0.0f && hit.point.y - footStart <= stepOffset + skinWidth &&
                                     StepEdgeHolds(pos, hit.point, hit.collider, cosLimit))) {
      flags = flags | CollisionFlags::Below;
      break;
    }
    flags = flags | CollisionFlags::Sides;
    // Slide down along it for the whole of the drop still to go, so a lift for a step
    // that was not one is given back in full.
    const float dropLeft = -(dir * (len - travel)).y;
    glm::vec3 along = glm::vec3(0, -1, 0) - hit.normal * glm::dot(glm::vec3(0, -1, 0), hit.normal);
    if (-along.y < 0.2f) break;  // a face too close to level from below: stop here
    down = along * (dropLeft / -along.y);
  }
  // Standing still on the ground still counts as grounded.
  if (!Any(flags, CollisionFlags::Below)) {
    SweepHit hit;
    if (fall <= 0 && Sweep(pos, glm::vec3(0, -2.0f * skinWidth - 1e-3f, 0), hit) && hit.normal.y > 0.0f)
      flags = flags | CollisionFlags::Below;
  }

  Place(pos);
  const float dt = Time::deltaTime();
  velocity_ = dt > 0 ? (pos - start) / dt : glm::vec3(0.0f);
  flags_ = flags;
  return flags_;
}

CollisionFlags CharacterController::SimpleMove(const glm::vec3& speed) {
  const float dt = Time::deltaTime();
  if (!PhysicsWorld::CheckFinite(speed, "a character capsule's speed")) return flags_;
  const float g = PhysicsWorld::Get().gravity().y;
  gravitySpeed_ = isGrounded() ? g * dt : gravitySpeed_ + g * dt;
  return Move(glm::vec3(speed.x, gravitySpeed_, speed.z) * dt);
}

void CharacterController::Place(const glm::vec3& capsuleCentre) {
  Transform* t = transform();
  t->set_position(capsuleCentre - t->rotation() * center);
  glm::quat unused;
  WorldPose(placed_, unused);
  placedHeight_ = height;
  placedRadius_ = radius;
  if (PhysicsWorld* w = native().world) w->CharacterMoved(this);
}

void CharacterController::Visit(Archive& a) {
  a("center", center);
  a("radius", radius);
  a("height", height);
  a("slopeLimit", slopeLimit);
  a("stepOffset", stepOffset);
  a("skinWidth", skinWidth);
  a("minMoveDistance", minMoveDistance);
  a("pushPower", pushPower);
  if (a.loading()) CheckFields(a);
}

void CharacterController::CheckFields(Archive& a) const {
  if (!(radius > 0)) FailField(a, "radius", "a radius above 0 (metres)");
  if (!(height >= 2.0f * radius)) FailField(a, "height", "a height of at least the diameter (2 × radius)");
  if (!(slopeLimit >= 0 && slopeLimit <= 90)) FailField(a, "slopeLimit", "an angle from 0 to 90 degrees");
  if (!(stepOffset >= 0)) FailField(a, "stepOffset", "a height of 0 or more (metres)");
  if (!(skinWidth >= 0)) FailField(a, "skinWidth", "a width of 0 or more (metres)");
}

}  // namespace fw
