/*
 * Moves and turns an object straight from the input axes, scaled by frame time so speed does not
 * depend on frame rate.
 */
#include "game/player/Walker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "packages/touch_controls/TouchControls.h"

FW_COMPONENT(Walker);

void Walker::Update() {
  const float dt = fw::Time::deltaTime();
  fw::Transform* t = transform();
  t->Translate(glm::vec3(0.0f, 0.0f, fw::TouchControls::GetAxis("Vertical") * dt * 2.0f));
  // Turning follows the step, so this frame's move used the old heading.
  t->Rotate(glm::vec3(0.0f, fw::TouchControls::GetAxis("Horizontal") * dt * 100.0f, 0.0f));
}
