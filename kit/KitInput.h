#pragma once
// KitInput: the per-frame input record the kit's movement, weapons, ironsights and
// camera read. Whatever reads the controls derives from it and fills it each frame
// before the kit's components run (ExecutionOrder::kInput): the kit's own
// KitInputReader on test scenes, the game's input component in missions. The kit
// finds it with GetComponent<KitInput>() on the player object.
//
// "Press" fields are true in the frame the control went down only; "Hold" fields
// while it is down. Axes: moveX, moveY in [-1, 1] (+x right, +y forward); lookX,
// lookY in degrees before sensitivity. `injectHold` is the exception to "every field
// is recomputed each frame": it stays set until the weapon inventory performs the
// injection and clears it.

namespace fw {

struct KitInput {
  virtual ~KitInput() = default;

  bool fireHold = false, firePress = false;
  bool zoomHold = false, zoomPress = false;
  bool reloadPress = false, fireModePress = false;
  bool jumpHold = false, jumpPress = false;
  bool crouchHold = false, proneHold = false, sprintHold = false;
  bool leanLeftHold = false, leanRightHold = false;
  bool useHold = false, usePress = false, usePressUp = false;
  bool toggleCameraHold = false, toggleCameraDown = false;
  bool grenadeHold = false;
  bool injectHold = false;
  bool deadzonePress = false, meleePress = false, flashlightPress = false, holsterPress = false,
       dropPress = false, bulletTimePress = false, helpPress = false, menuPress = false, pausePress = false;
  bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
  bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false,
       selectWeap5Press = false, selectWeap6Press = false, selectWeap7Press = false, selectWeap8Press = false,
       selectWeap9Press = false, selectWeap0Press = false;
  float mouseWheel = 0.0f;
  float moveX = 0.0f, moveY = 0.0f;
  float lookX = 0.0f, lookY = 0.0f;

  // Reads the buttons every reader shares from the touch controls (reload through the
  // weapon numbers); the sticks, triggers, pad and sprint are each reader's own.
  void ReadButtons();

  // The number key pressed this frame ("Select Weapon n"), lowest first; -1 for none.
  int SelectWeapPressed() const {
    const bool keys[10] = {selectWeap0Press, selectWeap1Press, selectWeap2Press, selectWeap3Press, selectWeap4Press,
                           selectWeap5Press, selectWeap6Press, selectWeap7Press, selectWeap8Press, selectWeap9Press};
    for (int n = 0; n < 10; ++n)
      if (keys[n]) return n;
    return -1;
  }
};

}  // namespace fw
