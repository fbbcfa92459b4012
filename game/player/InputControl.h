#pragma once
// InputControl: the player's per-frame input record. On the player object; it is the
// kit's input record (KitInput), so the kit's movement, weapons, ironsights and camera
// read it, and the game's player reads it too. Each frame, before the kit's components
// run, it polls the touch-controls names ("Fire", "Joystick Move X", "Select Weapon 3",
// ...) that the on-screen controls, the keyboard, the mouse and a gamepad all drive
// through the bindings (assets/input/bindings.json).
//
// Per frame: the movement buttons give moveXButton/moveYButton (−1, 0, +1; both
// directions held give 0); the move stick and the look stick get a radial dead zone
// (`deadzone`: shorter vectors read 0, longer ones keep their direction with length
// (length − deadzone) / (1 − deadzone)); the look stick is first passed through
// AccelerateInput. moveX/moveY are buttons + stick clamped to [−1, 1]; lookX/lookY are
// the raw mouse axes + the look stick. Fire and zoom are held by their controls or by
// a trigger past 0.1. The pad directions have hold and press flags (press in the first
// frame of a hold only). Sprint is the move stick pushed past 0.85 forward; no control
// drives it. While sprinting the scope overlay (UIManager::zoomImage) is hidden; when
// not sprinting it is shown again if the player is zoomed with a weapon that has one.
//
// Without a player (the IKitPlayer of this object: FPSPlayer in missions) or while the level restarts, only
// fireHold is cleared and nothing else is read. Every field is recomputed each frame
// except `injectHold`, which SetValueInjectHold sets and the weapon inventory clears,
// and the pad's edge memory.
//
// "Health Injection" pressed (H, the pad's up direction, or an on-screen TouchButton
// of that name) calls SetValueInjectHold(true), as the HUD's injection button does.
// Main thread only; a steady frame allocates nothing.
#include <glm/vec2.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "kit/KitInput.h"

namespace fw {
class IKitPlayer;
class MethodTable;
class WeaponInventory;
}  // namespace fw
class FPSPlayer;

class InputControl : public fw::Behaviour, public fw::KitInput {
 public:
  bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
  float moveXButton = 0.0f, moveYButton = 0.0f;
  float deadzone = 0.2f;  // radial dead zone of both sticks, 0..1
  bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false, xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false, xboxDpadDownPress = false;

  // Requests a health injection: with at least one health kit, sets injectHold to
  // `state` and hides the crosshair (FPSPlayer::crosshairDisableOnly); without one it
  // does nothing. Also callable by
  // name ("SetValueInjectHold", a bool argument).
  void SetValueInjectHold(bool state);
  // input × |input| × the smoothed frame time × 60: a stick's small deflections turn
  // the view slowly and full ones fast, at the same speed whatever the frame rate.
  static float AccelerateInput(float input);
  // The radial dead zone described above, for a stick vector.
  static glm::vec2 ApplyDeadzone(glm::vec2 stick, float deadzone);

  // The stick values after the dead zone, as this frame read them.
  glm::vec2 moveInputValue() const { return moveInput; }
  glm::vec2 lookInputValue() const { return lookInput; }

  void Start() override;
  void Update() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

 private:
  void ReadPad(float axis, bool& negativeHold, bool& positiveHold, bool& negativePress, bool& positivePress,
               bool& negativeState, bool& positiveState);
  void UpdateZoomOverlay();

  glm::vec2 moveInput{0.0f}, lookInput{0.0f};
  bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
  fw::IKitPlayer* player_ = nullptr;  // the game's FPSPlayer in missions
  FPSPlayer* fps_ = nullptr;           // for the crosshair; null under a stand-in player
  fw::WeaponInventory* weapons_ = nullptr;
};
