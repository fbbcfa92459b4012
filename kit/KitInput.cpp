/*
 * Copies the state of named touch controls into the button fields of the input record, for
 * whichever reader derives from it. Each field is assigned outright, so a call replaces what the
 * previous one left. The fire, zoom, sprint, inject, wheel and axis fields are not touched here
 * and keep the values the reader gave them.
 */
#include "kit/KitInput.h"

#include "packages/touch_controls/TouchControls.h"

namespace fw {

// Call it once each frame: a press field has no reset of its own and stays true until the next
// call overwrites it.
void KitInput::ReadButtons() {
  reloadPress = TouchControls::GetButtonDown("Reload");
  fireModePress = TouchControls::GetButtonDown("Fire Mode");
  jumpHold = TouchControls::GetButton("Jump");
  jumpPress = TouchControls::GetButtonDown("Jump");
  crouchHold = TouchControls::GetButton("Crouch");
  proneHold = TouchControls::GetButton("Prone");
  leanLeftHold = TouchControls::GetButton("Lean Left");
  leanRightHold = TouchControls::GetButton("Lean Right");
  // Use is the one control read in all three ways, so press, hold and release can be told apart.
  useHold = TouchControls::GetButton("Use");
  usePress = TouchControls::GetButtonDown("Use");
  usePressUp = TouchControls::GetButtonUp("Use");
  toggleCameraHold = TouchControls::GetButton("Toggle Camera");
  toggleCameraDown = TouchControls::GetButtonDown("Toggle Camera");
  grenadeHold = TouchControls::GetButton("Throw Grenade");
  meleePress = TouchControls::GetButtonDown("Melee Attack");
  flashlightPress = TouchControls::GetButtonDown("Toggle Flashlight");
  holsterPress = TouchControls::GetButtonDown("Holster Weapon");
  dropPress = TouchControls::GetButtonDown("Drop Weapon");
  bulletTimePress = TouchControls::GetButtonDown("Bullet Time");
  deadzonePress = TouchControls::GetButtonDown("Toggle Deadzone Aiming");
  helpPress = TouchControls::GetButtonDown("Help");
  menuPress = TouchControls::GetButtonDown("Main Menu");
  pausePress = TouchControls::GetButtonDown("Pause");
  selectNextPress = TouchControls::GetButtonDown("Select Next Weapon");
  selectPrevPress = TouchControls::GetButtonDown("Select Previous Weapon");
  selectGrenPress = TouchControls::GetButtonDown("Select Next Grenade");
  // Control and field numbers match, 0 included, and SelectWeapPressed turns them into an index.
  // With 3 and 7 pressed in the same frame it answers 3; 0 would win over both.
  selectWeap1Press = TouchControls::GetButtonDown("Select Weapon 1");
  selectWeap2Press = TouchControls::GetButtonDown("Select Weapon 2");
  selectWeap3Press = TouchControls::GetButtonDown("Select Weapon 3");
  selectWeap4Press = TouchControls::GetButtonDown("Select Weapon 4");
  selectWeap5Press = TouchControls::GetButtonDown("Select Weapon 5");
  selectWeap6Press = TouchControls::GetButtonDown("Select Weapon 6");
  selectWeap7Press = TouchControls::GetButtonDown("Select Weapon 7");
  selectWeap8Press = TouchControls::GetButtonDown("Select Weapon 8");
  selectWeap9Press = TouchControls::GetButtonDown("Select Weapon 9");
  selectWeap0Press = TouchControls::GetButtonDown("Select Weapon 0");
}

}  // namespace fw
