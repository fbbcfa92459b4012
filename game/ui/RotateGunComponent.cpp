/*
 * Turns horizontal drag into yaw: 10 pixels to the right give -10 degrees.
 */
#include "game/ui/RotateGunComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"

FW_COMPONENT(RotateGunComponent);

void RotateGunComponent::OnDrag(fw::ui::PointerEventData& event) {
  if (Gun) Gun->Rotate(glm::vec3(0.0f, -event.delta.x, 0.0f));
}
