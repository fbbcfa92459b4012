#pragma once
// WorldRecenter: keeps coordinates small on large levels by moving every root object
// of the scene back by the player's offset once the player is farther than
// `recenterDistance` from the origin. Idle unless the scene sets a distance above 0
// (the default is 0: no level of this game is large enough to need it). Physics
// bodies move with their objects; call counts in `recenters`.
#include "engine/core/Component.h"

namespace fw {

class WorldRecenter : public Behaviour {
 public:
  float recenterDistance = 0.0f;  // metres; 0 = idle
  int recenters = 0;

  void LateUpdate() override;
  void Visit(Archive& a) override;
};

}  // namespace fw
