/*
 * Places one dot per live MinimapMarker on a map element each frame. LateUpdate pairs marker i
 * with dot i, takes its place from MapPoint and obtains the dot from DotAt, which grows the pool
 * when needed. The pairing shifts when a marker leaves the list, so position, scale and colour are
 * all rewritten every frame.
 */
#include "packages/minimap_marker/MarkerMinimap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/minimap_marker/MinimapMarker.h"

namespace fw {

FW_COMPONENT(MarkerMinimap);

// Turns the offset from the centre into right and ahead parts, then scales them. With the centre
// at the origin facing +x, yaw is 90 degrees and a marker at x = 10 gives right 0, ahead 10; on a
// 100 by 100 map with range 40 that is (0, -12.5), straight up.
glm::vec2 MarkerMinimap::MapPoint(const glm::vec3& world, bool* shown) const {
  glm::vec3 origin(0.0f);
  float yaw = 0.0f;  // radians, the centre's heading from +z towards +x
  if (center) {
    origin = center->transform()->position();
    if (rotateWithCenter) {
      const glm::vec3 f = center->transform()->forward();
      // A centre looking straight up or down has no heading, so north stays up.
      if (f.x != 0.0f || f.z != 0.0f) yaw = std::atan2(f.x, f.z);
    }
  }
  const float dx = world.x - origin.x, dz = world.z - origin.z;
  const float c = std::cos(yaw), s = std::sin(yaw);
  const float right = dx * c - dz * s;
  const float ahead = dx * s + dz * c;
  glm::vec2 half(50.0f);
  if (auto* rt = GetComponent<ui::RectTransform>()) half = rt->sizeDelta * 0.5f;
  // The shorter side sets the scale. A 200 by 100 map with range 40 has 1.25 units per metre, so
  // when not round it shows markers up to 80 metres away sideways.
  const float unitsPerMetre = range > 0.0f ? std::min(half.x, half.y) / range : 0.0f;
  const glm::vec2 p(right * unitsPerMetre, -ahead * unitsPerMetre);
  if (shown)
    *shown = range > 0.0f && (round ? right * right + ahead * ahead <= range * range
                                    : std::abs(p.x) <= half.x && std::abs(p.y) <= half.y);
  return p;
}

// The reference holds only until a later call adds a dot, which may move the vector's contents.
MarkerMinimap::Dot& MarkerMinimap::DotAt(size_t i) {
  while (dots_.size() <= i) {
    GameObject* g = GameObject::Create("Dot " + std::to_string(dots_.size()), transform());
    auto* rect = g->AddComponent<ui::RectTransform>();
    auto* image = g->AddComponent<ui::Image>();
    image->raycastTarget = false;
    dots_.push_back({rect, image});
  }
  return dots_[i];
}

void MarkerMinimap::LateUpdate() {
  const auto& live = MinimapMarker::Live();
  used_ = static_cast<int>(live.size());
  for (size_t i = 0; i < live.size(); ++i) {
    const MinimapMarker* m = live[i];
    Dot& d = DotAt(i);
    bool shown = false;
    const glm::vec2 p = MapPoint(m->MapPosition(), &shown);
    d.rect->Place({0.5f, 0.5f}, p, {dotSize, dotSize});
    d.rect->transform()->localScale = shown ? glm::vec3(1.0f) : glm::vec3(0.0f);
    d.image->color = {m->color.r, m->color.g, m->color.b, m->Alpha()};
  }
  // Dots left over from a frame with more markers are kept for reuse.
  for (size_t i = live.size(); i < dots_.size(); ++i) dots_[i].rect->transform()->localScale = glm::vec3(0.0f);
}

void MarkerMinimap::Visit(Archive& a) {
  a("center", center);
  a("range", range);
  a("dotSize", dotSize);
  a("rotateWithCenter", rotateWithCenter);
  a("round", round);
  // Refuses such a range on loading only; MapPoint keeps its own test because the field is public
  // and can change later.
  if (a.loading() && range <= 0.0f) {
    Json at;
    a.Sub(at, "range").Fail("a range above 0 metres");
  }
}

}  // namespace fw
