/*
 * Turns and shortens the body in LateUpdate, using the view and movement controller looked up once
 * in Start.
 */
#include "kit/movement/FirstPersonBody.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "kit/movement/MovementController.h"

namespace fw {

// After the cameras and looks, so it follows this frame's heading.
FW_COMPONENT(FirstPersonBody, ExecutionOrder::kDefault + 50);

void FirstPersonBody::Start() {
  movement_ = GetComponentInParent<MovementController>();
  if (!view) {
    // Climbs to the topmost ancestor, so the camera may sit on a different branch from the body.
    const Transform* root = transform();
    while (root->parent()) root = root->parent();
    if (auto* camera = root->gameObject()->GetComponentInChildren<Camera>()) view = Ref<Transform>(camera->transform());
  }
}

void FirstPersonBody::LateUpdate() {
  if (view) {
    const glm::vec3 f = view->forward();
    // Looking straight up or down the heading is the view's up (or down) flattened.
    glm::vec3 flat{f.x, 0.0f, f.z};
    // Looking down, the view's up points along the heading; looking up, it points backwards, hence
    // the sign change.
    if (glm::length(flat) < 1e-3f) flat = glm::vec3(view->up().x, 0.0f, view->up().z) * (f.y < 0 ? 1.0f : -1.0f);
    if (glm::length(flat) > 1e-6f)
      transform()->set_rotation(Transform::FromEuler({0.0f, glm::degrees(std::atan2(flat.x, flat.z)), 0.0f}));
  }
  if (movement_ && movement_->standHeight() > 0) {
    // A standing height of 2.0 with an adjustment of 0.8 gives 0.6; the 0.1 floor keeps the mesh
    // from collapsing flat.
    const float h = std::clamp(1.0f - movement_->heightAdjustment / movement_->standHeight(), 0.1f, 1.0f);
    transform()->localScale.y = h;
  }
}

void FirstPersonBody::Visit(Archive& a) { a("view", view); }

}  // namespace fw
