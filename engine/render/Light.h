#pragma once
// Light: a directional light (shines along its object's forward, like the sun; its
// position does not matter) or a point light (shines in all directions from its
// object's position and fades to nothing at `range`). Switched off and on with
// set_enabled (or by deactivating its object); a switched-off light lights nothing
// from the next render on.
//
// The renderer uses one directional light per frame: the brightest enabled one
// (`intensity`; the first enabled on a tie). Point lights: any number; each mesh is lit
// by up to 8 of those reaching it (FrameData.h).
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace fw {

class Light : public Behaviour {
 public:
  enum class Type { Directional = 0, Point = 1 };

  Type type = Type::Point;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // alpha is ignored
  float intensity = 1.0f;
  float range = 10.0f;  // point lights, world units

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;
};

}  // namespace fw
