/*
 * Places its object above the map's focus each frame and turns it to the focus's heading, taking
 * the map from its parents if the scene set none. With no map or focus it stays where it was.
 */
#include "game/player/MinimapCamera.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/MinimapSystem.h"

FW_COMPONENT(MinimapCamera, fw::ExecutionOrder::kCamera);

void MinimapCamera::Start() {
  if (!map) map = GetComponentInParent<MinimapSystem>();
}

void MinimapCamera::LateUpdate() {
  const MinimapSystem* system = map.Get();
  const fw::GameObject* focus = system ? system->m_mapFocus.Get() : nullptr;
  if (!focus) return;
  const fw::Transform* f = focus->transform();
  const glm::vec3 ahead = f->forward();
  // Heading from +z towards +x: facing +x gives 90 degrees. A focus pointing straight up or down
  // has no heading, so 0 is used.
  const float yaw = (ahead.x != 0.0f || ahead.z != 0.0f) ? glm::degrees(std::atan2(ahead.x, ahead.z)) : 0.0f;
  transform()->set_position(f->position() + glm::vec3(0.0f, height, 0.0f));
  transform()->set_rotation(fw::Transform::FromEuler({90.0f, yaw, 0.0f}));
}

void MinimapCamera::Visit(fw::Archive& a) {
  a("map", map);
  a("height", height);
}
