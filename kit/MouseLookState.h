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
};

}  // namespace fw
