/*
 * Swings the camera around a target: Update() flips the direction at two rotation limits and
 * between them keeps the last one, so the motion continues.
 */
#include "game/ui/CameraRotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

FW_COMPONENT(CameraRotate);

void CameraRotate::Update() {
  const float y = transform()->rotation().y;
  if (y >= 0.4f)
    direction_ = -20.0f;
  else if (y <= -0.1f)
    direction_ = 20.0f;
  if (!mainMenuCharacter) return;
  transform()->RotateAround(mainMenuCharacter->position(), glm::vec3(0.0f, 1.0f, 0.0f),
                            direction_ * fw::Time::deltaTime() * 0.25f);
}
