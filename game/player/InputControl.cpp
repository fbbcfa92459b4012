/*
 * Turns the named controls into the movement, look, fire, zoom and pad values of one frame. Start
 * looks up the player, the crosshair's owner and the weapon inventory once. Update then polls the
 * controls, with helpers shaping the sticks and finding pad presses, and finishes with the scope
 * overlay, which needs the sprint flag computed just before.
 */
#include "game/player/InputControl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "game/core/UIManager.h"
#include "game/player/FPSPlayer.h"
#include "kit/IKitPlayer.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"
#include "packages/touch_controls/TouchControls.h"

FW_COMPONENT(InputControl, fw::ExecutionOrder::kInput);

using T = fw::TouchControls;

void InputControl::RegisterMethods(fw::MethodTable& m) { m.Add("SetValueInjectHold", &InputControl::SetValueInjectHold); }

// Multiplying by the absolute value squares the size but keeps the sign: at a steady 60 frames per
// second, 0.5 gives 0.25 and -0.5 gives -0.25.
float InputControl::AccelerateInput(float input) { return input * std::fabs(input) * fw::Time::smoothDeltaTime() * 60.0f; }

glm::vec2 InputControl::ApplyDeadzone(glm::vec2 stick, float deadzone) {
  const float length = glm::length(stick);
  // The second test prevents a division by zero when the dead zone is 0 and the stick is centred.
  if (length < deadzone || length <= 0.0f) return glm::vec2(0.0f);
  // Rescaling makes the output start from 0 at the edge instead of jumping: with a dead zone of
  // 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5. The dead zone must stay below 1.
  return stick / length * ((length - deadzone) / (1.0f - deadzone));
}

void InputControl::SetValueInjectHold(bool state) {
  if (!player_ || player_->HealthKitCount() <= 0) return;
  injectHold = state;
  if (fps_) fps_->crosshairDisableOnly();
}

void InputControl::Start() {
  player_ = GetComponent<fw::IKitPlayer>();
  fps_ = GetComponent<FPSPlayer>();
  weapons_ = GetComponentInChildren<fw::WeaponInventory>(true);
}

void InputControl::ReadPad(float axis, bool& negativeHold, bool& positiveHold, bool& negativePress,
                           bool& positivePress, bool& negativeState, bool& positiveState) {
  // A centred axis also clears the edge memory, so the next push counts as a new press.
  if (axis == 0.0f) {
    negativeHold = positiveHold = negativePress = positivePress = negativeState = positiveState = false;
    return;
  }
  // The held direction's press lasts one frame (its edge memory); the other direction
  // is not held, so it has neither a press nor an edge to remember.
  const bool positive = axis > 0.0f;
  // These references alias the caller's fields, so one body serves both directions of either axis.
  bool& hold = positive ? positiveHold : negativeHold;
  bool& press = positive ? positivePress : negativePress;
  bool& state = positive ? positiveState : negativeState;
  (positive ? negativeHold : positiveHold) = false;
  (positive ? negativePress : positivePress) = false;
  (positive ? negativeState : positiveState) = false;
  hold = true;
  // Must be read before state is set below, or no press would ever be reported.
  press = !state;
  state = true;
}

void InputControl::Update() {
  if (!player_ || player_->IsRestarting()) {
    fireHold = false;
    return;
  }

  // Movement buttons: one direction alone moves; both cancel.
  leftHold = T::GetButton("Left");
  rightHold = T::GetButton("Right");
  forwardHold = T::GetButton("Forward");
  backHold = T::GetButton("Back");
  moveXButton = leftHold && !rightHold ? -1.0f : rightHold && !leftHold ? 1.0f : 0.0f;
  moveYButton = forwardHold && !backHold ? 1.0f : backHold && !forwardHold ? -1.0f : 0.0f;

  moveInput = ApplyDeadzone({T::GetAxis("Joystick Move X"), T::GetAxis("Joystick Move Y")}, deadzone);
  // The dead zone acts on the accelerated values: at 60 frames per second a lone deflection of 0.4
  // becomes 0.16, which is under 0.2 and reads 0.
  lookInput = ApplyDeadzone(
      {AccelerateInput(T::GetAxis("Joystick Look X")), AccelerateInput(T::GetAxis("Joystick Look Y"))}, deadzone);

  // Buttons and stick add up, so right plus a stick at 0.5 is cut from 1.5 to 1, while left plus
  // the same stick gives -0.5.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  lookX = T::GetAxisRaw("Mouse X") + lookInput.x;
  lookY = T::GetAxisRaw("Mouse Y") + lookInput.y;

  fireHold = T::GetAxisRaw("Xbox R Trigger") > 0.1f || T::GetButton("Fire");
  firePress = T::GetButtonDown("Fire");
  zoomHold = T::GetAxisRaw("Xbox L Trigger") > 0.1f || T::GetButton("Zoom");
  zoomPress = T::GetButtonDown("Zoom");

  ReadPad(T::GetAxis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress, xboxDpadRightPress,
          xbdpLstate, xbdpRstate);
  ReadPad(T::GetAxis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress, xboxDpadUpPress,
          xbdpDstate, xbdpUstate);

  mouseWheel = T::GetAxis("Mouse Scroll Wheel");

  ReadButtons();
  if (T::GetButtonDown("Health Injection")) SetValueInjectHold(true);

  // Sprint comes from the move stick alone.
  sprintHold = moveY > 0.85f;

  UpdateZoomOverlay();
}

void InputControl::UpdateZoomOverlay() {
  if (!UIManager::Instance) return;
  fw::GameObject* overlay = UIManager::Instance->zoomImage.Get();
  if (!overlay) return;
  if (sprintHold) {
    overlay->SetActive(false);
    return;
  }
  // Update has already returned if there is no player, so player_ needs no check here. When the
  // player is neither sprinting nor zoomed, the overlay is left as it is.
  const fw::WeaponBehavior* weapon = weapons_ ? weapons_->Current() : nullptr;
  if (player_->IsZoomed() && weapon && weapon->haveZoomPanel) overlay->SetActive(true);
}

void InputControl::Visit(fw::Archive& a) {
  a("deadzone", deadzone);
}
