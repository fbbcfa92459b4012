/*
 * Turns physics state into coloured line segments when the render service calls AppendDebugLines.
 * AppendOutline writes a shape as pairs of points into a shared scratch buffer, and that buffer is
 * turned into lines of one colour and emptied before the next collider is drawn. Switching the
 * view on registers it as a line source and switching it off unregisters it. Path sources are held
 * as raw pointers, so they must be removed before they are destroyed.
 */
#include "engine/physics/PhysicsDebugView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BulletNative.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/DebugPathSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderService.h"

namespace fw {

namespace {
constexpr int kCircle = 24;
constexpr std::size_t kMaxMeshTriangles = 4096;  // beyond this a mesh shows its bounds only

// Draws segments `from` to `to` of a 24-part circle, 15 degrees each. `u` and `v` must be unit
// vectors at right angles; the arc starts at `u` and turns towards `v`, so segments 0 to 12 give
// the half on the `v` side.
void Circle(std::vector<glm::vec3>& out, const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, float r,
            int from = 0, int to = kCircle) {
  for (int i = from; i < to; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / kCircle;
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / kCircle;
    out.push_back(c + (u * std::cos(a0) + v * std::sin(a0)) * r);
    out.push_back(c + (u * std::cos(a1) + v * std::sin(a1)) * r);
  }
}

void BoxEdges(std::vector<glm::vec3>& out, const glm::vec3& c, const glm::mat3& r, const glm::vec3& h) {
  glm::vec3 corner[8];
  for (int i = 0; i < 8; ++i)
    corner[i] = c + r * glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // A corner's number holds one sign bit per axis, so setting a clear bit leads to a neighbour.
  // Corner 0 joins 1, 2 and 4, and the test on the bit keeps the 12 edges from being drawn twice.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) {
        out.push_back(corner[i]);
        out.push_back(corner[i | bit]);
      }
}
}  // namespace

PhysicsDebugView& PhysicsDebugView::Get() {
  RenderService::Get();  // made first, so it is torn down after this view
  return Engine::Current().Service<PhysicsDebugView>();
}

PhysicsDebugView::PhysicsDebugView() : render_(&RenderService::Get()) {}

PhysicsDebugView::~PhysicsDebugView() { render_->RemoveLineSource(this); }

void PhysicsDebugView::set_enabled(bool on) {
  enabled_ = on;
  if (on) {
    render_->AddLineSource(this);
  } else {
    render_->RemoveLineSource(this);
    lastLines_ = 0;
  }
}

void PhysicsDebugView::AddPathSource(const DebugPathSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void PhysicsDebugView::RemovePathSource(const DebugPathSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void PhysicsDebugView::AppendOutline(const ColliderShape& s, std::vector<glm::vec3>& out) {
  const glm::mat3 r = glm::mat3_cast(s.rotation);
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      BoxEdges(out, s.position, r, s.halfExtents);
      break;
    case ColliderShape::Kind::Sphere:
      Circle(out, s.position, r[0], r[1], s.radius);
      Circle(out, s.position, r[1], r[2], s.radius);
      Circle(out, s.position, r[2], r[0], s.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      const glm::vec3 axis = r[s.axis];
      // The index wraps round to reach the two remaining axes: axis 1 (y) gives z for `u` and x
      // for `v`.
      const glm::vec3 u = r[(s.axis + 1) % 3];
      const glm::vec3 v = r[(s.axis + 2) % 3];
      // Height 2 with radius 0.5 puts the cap centres 0.5 from the middle; a height below twice
      // the radius is drawn as a sphere.
      const float half = std::max(s.height * 0.5f - s.radius, 0.0f);
      const glm::vec3 top = s.position + axis * half, bottom = s.position - axis * half;
      Circle(out, top, u, v, s.radius);
      Circle(out, bottom, u, v, s.radius);
      for (const glm::vec3& side : {u, -u, v, -v}) {
        out.push_back(top + side * s.radius);
        out.push_back(bottom + side * s.radius);
      }
      // The caps: half circles through the axis.
      Circle(out, top, u, axis, s.radius, 0, kCircle / 2);
      Circle(out, top, v, axis, s.radius, 0, kCircle / 2);
      Circle(out, bottom, u, -axis, s.radius, 0, kCircle / 2);
      Circle(out, bottom, v, -axis, s.radius, 0, kCircle / 2);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.vertices || !s.indices) break;
      if (s.indices->size() / 3 > kMaxMeshTriangles) {
        const glm::vec3 c = (s.boundsMin + s.boundsMax) * 0.5f;
        BoxEdges(out, c, glm::mat3(1.0f), (s.boundsMax - s.boundsMin) * 0.5f);
        break;
      }
      const auto& vs = *s.vertices;
      const auto& is = *s.indices;
      for (std::size_t i = 0; i + 2 < is.size(); i += 3) {
        const glm::vec3 a = s.position + r * vs[is[i]], b = s.position + r * vs[is[i + 1]],
                        c = s.position + r * vs[is[i + 2]];
        out.insert(out.end(), {a, b, b, c, c, a});
      }
      break;
    }
  }
}

void PhysicsDebugView::AppendDebugLines(std::vector<DebugLine>& lines) {
  lastLines_ = 0;
  if (!enabled_) return;
  const std::size_t before = lines.size();
  // Clearing the buffer here keeps one collider's points from being drawn again in the next
  // colour.
  auto add = [&](const glm::vec4& color) {
    for (std::size_t i = 0; i + 1 < scratch_.size(); i += 2) lines.push_back({scratch_[i], scratch_[i + 1], color});
    scratch_.clear();
  };
  if (PhysicsWorld* world = PhysicsWorld::Find()) {
    world->ForEachCollider([&](const Collider& c) {
      AppendOutline(c.WorldShape(), scratch_);
      glm::vec4 color(0.2f, 0.9f, 0.3f, 1.0f);  // static
      // The order settles mixed cases: a trigger riding on a body stays yellow, and a character
      // capsule gets its colour before a body is looked for.
      if (c.isTrigger) {
        color = {1.0f, 0.85f, 0.1f, 1.0f};
      } else if (c.native().character) {
        color = {0.1f, 0.9f, 1.0f, 1.0f};
      } else if (const Rigidbody* rb = c.attachedRigidbody()) {
        color = rb->isKinematic() ? glm::vec4(0.3f, 0.5f, 1.0f, 1.0f)
                : rb->IsSleeping() ? glm::vec4(0.6f, 0.6f, 0.6f, 1.0f)
                                   : glm::vec4(1.0f, 0.55f, 0.1f, 1.0f);
      }
      add(color);
    });
  }
  for (const DebugPathSource* s : sources_) s->AppendPathSegments(scratch_);
  // With no path points in the buffer this adds nothing.
  add({1.0f, 0.2f, 0.9f, 1.0f});
  lastLines_ = static_cast<int>(lines.size() - before);
}

}  // namespace fw
