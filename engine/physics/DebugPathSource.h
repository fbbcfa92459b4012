#pragma once
// DebugPathSource: what navigation hands the physics debug view so that paths show
// with the colliders. The nav module implements it and registers with
// PhysicsDebugView::AddPathSource while it has paths to show.
#include <vector>

#include <glm/vec3.hpp>

namespace fw {

class DebugPathSource {
 public:
  virtual ~DebugPathSource() = default;
  // Appends every current path as line segments: points in pairs (start, end).
  virtual void AppendPathSegments(std::vector<glm::vec3>& segments) const = 0;
};

}  // namespace fw
