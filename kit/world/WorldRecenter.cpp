/*
 * Shifts the scene's root objects horizontally so that this object returns above the origin;
 * children follow their roots.
 */
#include "kit/world/WorldRecenter.h"

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace fw {

FW_COMPONENT(WorldRecenter);

void WorldRecenter::LateUpdate() {
  if (recenterDistance <= 0) return;
  glm::vec3 offset = transform()->position();
  offset.y = 0;
  // Squared lengths avoid a root: at distance 100, position (60, 5, 80) gives 10000 and recentres,
  // keeping height 5.
  if (glm::dot(offset, offset) < recenterDistance * recenterDistance) return;
  Scene* scene = gameObject()->scene();
  if (!scene) return;
  for (GameObject* root : scene->GetRootGameObjects()) root->transform()->localPosition -= offset;
  Physics::SyncTransforms();
  ++recenters;
}

void WorldRecenter::Visit(Archive& a) { a("recenterDistance", recenterDistance); }

}  // namespace fw
