#pragma once
// MarkerMinimap: a small square map on a UI element that shows every live
// MinimapMarker as a dot around `center` (the player), the centre's forward pointing
// up when `rotateWithCenter`.
//
//   {"type": "MarkerMinimap", "fields": {"center": "Player", "range": 40, "dotSize": 10}}
//
// The element's RectTransform sizeDelta is the map's size in layout units (give it a
// fixed size: anchorMin = anchorMax); `range` metres from the centre reach the nearer
// edge. A marker further out on either axis is not shown; with `round` (a round map)
// one further than `range` metres from the centre is not shown. Dots are child elements
// ("Dot 0", "Dot 1", …) with an Image in the marker's colour and alpha, made when more
// markers are live than there are dots and hidden (scale 0) when unused, so a steady
// frame makes nothing. Without a centre the map is centred on the world origin,
// north (+z) up. Placed in LateUpdate, after everything has moved.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class GameObject;
class MinimapMarker;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui

class MarkerMinimap : public Behaviour {
 public:
  Ref<GameObject> center;
  float range = 40.0f;    // metres from the centre to the nearer edge
  float dotSize = 10.0f;  // layout units
  bool rotateWithCenter = true;
  bool round = false;

  // Where a world point falls on the map, in layout units from the map's centre (x
  // right, y down); `shown` false when it is off the map.
  glm::vec2 MapPoint(const glm::vec3& world, bool* shown) const;

  struct Dot {
    ui::RectTransform* rect;
    ui::Image* image;
  };
  const std::vector<Dot>& dots() const { return dots_; }
  // Dots in use this frame (the first ones of dots(); some may be hidden off the map).
  int usedDots() const { return used_; }

  void LateUpdate() override;
  void Visit(Archive& a) override;

 private:
  Dot& DotAt(size_t i);
  std::vector<Dot> dots_;
  int used_ = 0;
};

}  // namespace fw
