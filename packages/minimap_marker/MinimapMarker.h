#pragma once
// MinimapMarker: the item an object carries to show as a dot on the marker minimap
// (MarkerMinimap). While enabled and active its object's position is on the map in
// `color`.
//
//   {"type": "MinimapMarker", "fields": {"color": [0.9, 0.15, 0.1, 1]}}
//
// DestroyMarker(immediate) is the marker's own way out: immediate takes it off the map
// at once and destroys the component at the end of the frame; otherwise the dot fades
// over `fadeTime` seconds of game time where the object stood when the call came (it
// no longer follows the object), and then goes as an immediate destroy does. The object itself is never touched. Calling it again
// while a fade runs changes nothing, except that `immediate` ends the fade at once.
//
// `Live()` lists the markers on the map, in the order they came on; it holds raw
// pointers because each marker leaves it when disabled or destroyed. Main thread only.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace fw {

class MinimapMarker : public Behaviour {
 public:
  glm::vec4 color{0.9f, 0.15f, 0.1f, 1.0f};
  float fadeTime = 0.5f;

  ~MinimapMarker() override;

  static const std::vector<MinimapMarker*>& Live();

  void DestroyMarker(bool immediate);
  bool fading() const { return fading_; }
  // Where the dot is: the object's position, or where the fade began.
  glm::vec3 MapPosition() const;
  // color's alpha times what is left of a fade (1 when none runs).
  float Alpha() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Visit(Archive& a) override;
  static void RegisterMethods(MethodTable& m);

 private:
  void Leave();
  bool fading_ = false;
  float fadeStart_ = 0.0f;
  glm::vec3 fadeAt_{0.0f};
};

}  // namespace fw
