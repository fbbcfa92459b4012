#pragma once
// SandboxWalker: walks the CharacterController on its object from the touch-controls
// names "Forward", "Back", "Left", "Right" (along the world's axes), jumps on "Jump"
// and crouches while "Crouch" is held. The physics sandbox's stand-in for the kit's
// movement controller.
//
// Scene fields: speed (m/s), jumpSpeed (m/s), crouchHeight (capsule height while
// crouched, metres).
#include "engine/core/Component.h"

namespace fw {

class CharacterController;

class SandboxWalker : public Behaviour {
 public:
  float speed = 3.0f;
  float jumpSpeed = 4.5f;
  float crouchHeight = 1.1f;

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  CharacterController* capsule_ = nullptr;
  float standHeight_ = 0.0f;
  float standCentre_ = 0.0f;
  float fallSpeed_ = 0.0f;
};

}  // namespace fw
