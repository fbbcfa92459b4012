#pragma once
// FirstPersonBody: the player's own body, seen when looking down and in the third-
// person view. On an object under the player's root that holds the body's meshes
// (torso and legs, feet at its origin; no colliders, so nothing hits or blocks on it).
// Each LateUpdate, after the look has turned the view, it turns to the view's heading
// (yaw only: the body does not tip with the pitch) and, with the movement controller
// on the player, shortens with the capsule (crouch, prone: its height scale is the
// current height over the standing height), so the legs stay on the ground.
//
//   {"name": "Body", "components": [{"type": "FirstPersonBody"}], "children": [...]}
//
// Scene fields: view (the camera; found under the player when unset).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class MovementController;

class FirstPersonBody : public Behaviour {
 public:
  Ref<Transform> view;

  void Start() override;
  void LateUpdate() override;
  void Visit(Archive& a) override;

 private:
  MovementController* movement_ = nullptr;
};

}  // namespace fw
