/*
 * Merges buttons, sticks and mouse into one set of input fields per Update, with both sticks
 * passing through DeadZone first.
 */
#include "kit/input/KitInputReader.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

FW_COMPONENT(KitInputReader, ExecutionOrder::kInput);

namespace {
glm::vec2 DeadZone(glm::vec2 v, float dz) {
  const float len = glm::length(v);
  if (len < dz || len <= 0) return glm::vec2(0.0f);
  // Rescales so output grows from 0 at the zone's edge instead of jumping: with dz 0.2 a length of
  // 0.6 gives 0.4 / 0.8 = 0.5.
  return v / len * std::min(1.0f, (len - dz) / (1.0f - dz));
}
}  // namespace

void KitInputReader::Update() {
  using T = TouchControls;
  const float bx = (T::GetButton("Right") ? 1.0f : 0.0f) - (T::GetButton("Left") ? 1.0f : 0.0f);
  const float by = (T::GetButton("Forward") ? 1.0f : 0.0f) - (T::GetButton("Back") ? 1.0f : 0.0f);
  const glm::vec2 move = DeadZone({T::GetAxis("Joystick Move X"), T::GetAxis("Joystick Move Y")}, deadzone);
  const glm::vec2 stick = DeadZone({T::GetAxis("Joystick Look X"), T::GetAxis("Joystick Look Y")}, deadzone);
  // Keys and stick add up, so the clamp keeps both together within full input.
  moveX = std::clamp(bx + move.x, -1.0f, 1.0f);
  moveY = std::clamp(by + move.y, -1.0f, 1.0f);
  lookX = T::GetAxisRaw("Mouse X") + stick.x * stickLookSpeed;
  lookY = T::GetAxisRaw("Mouse Y") + stick.y * stickLookSpeed;
  fireHold = T::GetAxisRaw("Xbox R Trigger") > 0.1f || T::GetButton("Fire");
  firePress = T::GetButtonDown("Fire");
  zoomHold = T::GetAxisRaw("Xbox L Trigger") > 0.1f || T::GetButton("Zoom");
  zoomPress = T::GetButtonDown("Zoom");
  mouseWheel = T::GetAxis("Mouse Scroll Wheel");
  ReadButtons();
  // Needs the summed moveY from above: the forward key with the stick pulled half back falls short
  // of 0.85 and does not sprint.
  sprintHold = moveY > 0.85f || T::GetButton("Sprint");
}

void KitInputReader::Visit(Archive& a) {
  a("deadzone", deadzone);
  a("stickLookSpeed", stickLookSpeed);
}

}  // namespace fw
