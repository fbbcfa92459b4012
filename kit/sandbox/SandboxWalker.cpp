/*
 * Each Update builds a horizontal velocity from the held buttons, sizes the capsule for crouching,
 * updates the vertical speed and makes one Move with the result. Only fallSpeed_ carries motion
 * over between frames. Without a CharacterController the component does nothing.
 */
#include "kit/sandbox/SandboxWalker.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

FW_COMPONENT(SandboxWalker);

void SandboxWalker::Start() {
  capsule_ = GetComponent<CharacterController>();
  if (capsule_) {
    standHeight_ = capsule_->height;
    standCentre_ = capsule_->center.y;
  }
}

void SandboxWalker::Update() {
  if (!capsule_) return;
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  glm::vec3 move(0.0f);
  if (TouchControls::GetButton("Forward")) move.z += 1;
  if (TouchControls::GetButton("Back")) move.z -= 1;
  if (TouchControls::GetButton("Right")) move.x += 1;
  if (TouchControls::GetButton("Left")) move.x -= 1;
  // Normalising keeps diagonal walking at the same speed as straight walking; the test avoids
  // normalising a zero vector.
  if (glm::dot(move, move) > 0) move = glm::normalize(move) * speed;
  const bool crouch = TouchControls::GetButton("Crouch");
  capsule_->height = crouch ? crouchHeight : standHeight_;
  // Lowering the centre by half the lost height keeps the capsule's bottom in place: from 1.8 m to
  // 1.1 m the centre drops 0.35 m.
  capsule_->center.y = crouch ? standCentre_ - (standHeight_ - crouchHeight) * 0.5f : standCentre_;
  // On the ground the speed restarts from zero, so gravity does not build up while standing; the
  // gravity added below still presses the capsule down.
  if (capsule_->isGrounded()) {
    fallSpeed_ = TouchControls::GetButtonDown("Jump") ? jumpSpeed : 0.0f;
  }
  fallSpeed_ += Physics::gravity().y * dt;
  capsule_->Move(glm::vec3(move.x, fallSpeed_, move.z) * dt);
  // Hitting a ceiling ends the rise at once, instead of hanging there until gravity has used up
  // the jump speed.
  if (Any(capsule_->collisionFlags(), CollisionFlags::Above) && fallSpeed_ > 0) fallSpeed_ = 0;
}

void SandboxWalker::Visit(Archive& a) {
  a("speed", speed);
  a("jumpSpeed", jumpSpeed);
  a("crouchHeight", crouchHeight);
}

}  // namespace fw
