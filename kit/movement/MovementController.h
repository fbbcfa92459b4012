#pragma once
// MovementController: walks the player's character capsule from the kit input: walk,
// sprint (sprintHold with forward input), jump, crouch and prone (the capsule shrinks;
// standing up waits for head room), lean, swimming in trigger volumes on the "Water"
// layer, head bob, and falling damage through the player (IKitPlayer::ApplyDamage with
// no attacker). Moves along the yaw of `look` (the camera's parent, turned by the
// mouse look) or `view` (the camera), else of its own object.
//
// Needs a CharacterController on its object; the kit input (KitInput) and the player
// (IKitPlayer) on the same object are optional: without input it stands still, without
// a player falls and drowning hurt nobody. Runs after the input readers.
//
// Per frame: read input → stance (height) → speed → jump/gravity or swimming → Move →
// landing damage → breath → footsteps → head placement (eye height, lean, bob).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace fw {

class AudioClip;
class AudioSource;
class CharacterController;

// One surface's footstep: the tag of what the player stands on ("Metal", "Wood", ...)
// and the clip a step on it plays.
struct FootstepSound {
  std::string surfaceTag;
  std::shared_ptr<AudioClip> clip;
  template <class A>
  void Visit(A& a) {
    a("surfaceTag", surfaceTag);
    a("clip", clip);
  }
};
class IKitPlayer;
struct KitInput;

class MovementController : public Behaviour {
 public:
  // Scene fields --------------------------------------------------------------------
  float walkSpeed = 4.0f;     // m/s
  float sprintSpeed = 6.5f;   // m/s, forward input only
  float crouchSpeed = 2.0f;   // m/s
  float proneSpeed = 1.0f;    // m/s
  float swimSpeed = 2.5f;     // m/s
  float jumpSpeed = 4.5f;     // m/s upwards at take-off
  float crouchHeight = 1.2f;  // capsule height while crouched, m
  float proneHeight = 0.6f;   // capsule height while prone, m
  float eyeBelowTop = 0.15f;  // the eye sits this far below the top of the capsule, m
  float leanDistance = 0.35f; // sideways head offset at full lean, m
  float leanAngle = 12.0f;    // head roll at full lean, degrees
  float leanSpeed = 6.0f;     // full lean is reached in 1/leanSpeed s
  float bobAmount = 0.04f;    // head bob height while walking, m
  float bobSpeed = 1.8f;      // bob cycles per second at walk speed
  // Landing faster than this hurts (m/s; 11 is a fall of about 6 m).
  float fallDamageSpeed = 11.0f;
  // Hit points per m/s above fallDamageSpeed.
  float fallDamageMultiplier = 8.0f;
  // Seconds with the head under water before drowning starts, and damage per second
  // while drowning.
  float holdBreathDuration = 15.0f;
  float drownDamage = 10.0f;
  // Footsteps: one every `strideLength` metres walked on the ground, the clip of the
  // surface's tag, else `defaultFootstep`; played on the player's first audio source.
  float strideLength = 1.6f;
  float footstepVolume = 0.6f;
  std::vector<FootstepSound> footsteps;
  std::shared_ptr<AudioClip> defaultFootstep;
  int stepsTaken = 0;
  // The camera's parent: turned by the mouse look (its yaw steers the walk); its local
  // position is set from the eye height, lean and bob.
  Ref<Transform> look;
  // The camera: its yaw steers the walk (the look's when unset, else this object's).
  Ref<Transform> view;
  // Trigger volumes the player swims in ("Water").
  LayerMask waterLayers = LayerMask::Of(4);

  // State the game and the other kit parts read and write -----------------------------
  float inputX = 0.0f, inputY = 0.0f;  // this frame's movement input, [-1, 1]
  bool cancelSprint = false;  // set to stop a sprint; clears once sprint is let go
  bool holdingBreath = false; // the head is under water
  bool drowning = false;      // under water longer than holdBreathDuration
  float speedMult = 1.0f;     // bullet time raises it so the player keeps pace
  bool crouched = false;
  bool prone = false;         // prone movement
  bool hideWeapon = false;    // the weapon is lowered (swimming)
  bool holdingObject = false; // carrying an object (weapons wait)
  bool sprintActive = false;  // sprinting with forward input this frame
  float sprintStopTime = -10.0f;  // game time the last sprint ended
  bool swimming = false;
  bool grounded = false;
  // Standing height minus the capsule's height now (0 standing), m.
  float heightAdjustment = 0.0f;
  float leanAmt = 0.0f;       // -1 full left .. +1 full right
  glm::vec3 velocity{0.0f};   // m/s, this frame's intended velocity

  void Awake() override;
  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

  // The height the capsule is standing at (from the scene's capsule), m.
  float standHeight() const { return standHeight_; }

 private:
  void UpdateStance(bool wantCrouch, bool wantProne);
  bool RoomToGrow(float height) const;
  void SetHeight(float height);
  void UpdateWater(float dt);
  void PlaceHead(float dt, float planarSpeed);
  void Footsteps(float planarDistance);

  CharacterController* capsule_ = nullptr;
  KitInput* input_ = nullptr;
  IKitPlayer* player_ = nullptr;
  float standHeight_ = 2.0f;
  float standCentreY_ = 1.0f;
  float fallSpeed_ = 0.0f;  // vertical speed, m/s (negative falling)
  float peakFall_ = 0.0f;   // fastest downward speed since leaving the ground
  float underwaterTime_ = 0.0f;
  float nextDrownHit_ = 0.0f;
  float bobPhase_ = 0.0f;
  float strideLeft_ = 0.0f;
  AudioSource* audio_ = nullptr;
  bool wasGrounded_ = true;
};

}  // namespace fw
