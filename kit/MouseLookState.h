#pragma once
// MouseLookState: the fields of the camera's mouse look that the kit writes and reads.
// The look component derives from it (the kit's KitMouseLook on test scenes, the
// game's own look in missions); the kit finds it with GetComponentInParent on the
// camera's object.
//
// Written by the kit: `recoilX`/`recoilY` (degrees of yaw and pitch the weapons kick
// the view by; the look absorbs and clears them), `sensitivityAmt` (the ironsights
// write `sensitivity` × a zoom factor every frame), `playerMovedTime` (game time; the
// look skips smoothing for 0.1 s after it), `dzAiming`, `thirdPerson`, `kickX`/`kickY`.
// Written by the look: `viewRotation`, which the camera control puts on the look's
// object in third person.
#include <glm/gtc/quaternion.hpp>

namespace fw {

struct MouseLookState {
  virtual ~MouseLookState() = default;

  float sensitivity = 4.0f;
  float sensitivityAmt = 4.0f;
  float recoilX = 0.0f, recoilY = 0.0f;
  // View offsets of the camera control's kicks and shakes this frame, degrees (yaw,
  // pitch up); the look adds them to the view like recoil, without keeping them.
  float kickX = 0.0f, kickY = 0.0f;
  float playerMovedTime = -10.0f;
  bool dzAiming = false;
  bool thirdPerson = false;
  // The world rotation the look turns its object to this frame: yaw and pitch from the
  // look input with the recoil, without the kicks. Set every frame the look turns,
  // also in third person, where the game's look leaves its object alone and the
  // camera control turns it (so heading and pitch carry over when the view toggles).
  glm::quat viewRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace fw
