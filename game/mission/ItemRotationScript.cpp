/*
 * Turns its object a little on every physics step.
 */
#include "game/mission/ItemRotationScript.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

FW_COMPONENT(ItemRotationScript);

void ItemRotationScript::FixedUpdate() {
  const float degrees = static_cast<float>(speed) * fw::Time::fixedUnscaledDeltaTime();
  // Multiplying from the left turns about the world's axis, even for a tilted object.
  transform()->set_rotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * transform()->rotation());
}
