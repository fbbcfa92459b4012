#pragma once
// NavSurface: names the layers a scene walks on and bakes the scene's navigation grid
// from the physics world's static colliders when the scene starts (its Start, after
// every Awake of the scene, so every collider is in the world).
//
//   {"type": "NavSurface", "fields": {"groundLayers": ["Default"], "agentRadius": 0.4}}
//
// Static colliders of the ground layers are ground (agents stand on their tops);
// every other static collider only takes room away. Triggers, rigid bodies and
// character capsules are not part of the grid. Bake() bakes again (after static
// scenery moved); agents plan their paths again on the next update. The grid lives
// as long as the surface: a scene without one (the menu after a mission) holds none.
// Scene values: cellSize 0.05..10 m, agentRadius 0..10, agentHeight 0.1..20,
// stepHeight 0..10, maxSlope 0..89 degrees; others stop the load with a DataError.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace fw {

class NavSurface : public Behaviour {
 public:
  LayerMask groundLayers = LayerMask::Of(0);
  float cellSize = 0.5f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float stepHeight = 0.4f;
  float maxSlope = 45.0f;

  void Visit(Archive& a) override;
  void Start() override;
  // The grid this surface baked goes with it (its memory freed), unless another
  // surface has baked since.
  void OnDestroy() override;
  void Bake();
};

}  // namespace fw
