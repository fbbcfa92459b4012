/*
 * Turns a frame's scene data into the culled and sorted lists that one camera draws. BeginFrame
 * collects the usable lights once; Build then runs per camera, finding the view's planes,
 * narrowing the lights, culling and sorting the meshes and grouping neighbours into runs. The
 * lists hold pointers and indices into the FrameData, so it must stay alive and unchanged while
 * they are used. Each Build overwrites the lists of the camera before it.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/render/CameraMath.h"

namespace fw {

void RenderQueue::SortCameras(const FrameData& frame, std::vector<const CameraView*>& out) {
  out.clear();
  for (const CameraView& c : frame.cameras) out.push_back(&c);
  // Equal depths keep the frame's order: the pointers run in it. std::sort with that
  // tie-break is stable without stable_sort's buffer (an allocation every frame).
  std::sort(out.begin(), out.end(), [](const CameraView* a, const CameraView* b) {
    return a->depth < b->depth || (a->depth == b->depth && a < b);
  });
}

void RenderQueue::BeginFrame(const FrameData& frame) {
  lights_.clear();
  for (const PointLightData& l : frame.lighting.pointLights) {
    if (l.enabled && l.range > 0.0f && l.intensity > 0.0f) lights_.push_back(&l);
  }
}

bool RenderQueue::Visible(const glm::vec3& center, float radius) const {
  for (const glm::vec4& p : planes_) {
    // The planes face inwards, so a sphere is out only when it lies wholly behind one of them:
    // with radius 2, a distance of −1.5 stays and −2.5 goes. Near a corner, a sphere just outside
    // can still pass.
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  }
  return true;
}

void RenderQueue::AssignLights(QueuedMesh& q, const glm::vec3& center, float radius) {
  candidates_.clear();
  for (std::size_t i = 0; i < cameraLights_.size(); ++i) {
    const PointLightData& l = *cameraLights_[i];
    // The light reaches the mesh when the two spheres overlap: range 5 and radius 1 compare d2
    // with 36, without a square root.
    const float reach = l.range + radius;
    const glm::vec3 d = l.position - center;
    const float d2 = glm::dot(d, d);
    if (d2 < reach * reach) candidates_.emplace_back(d2, static_cast<std::uint16_t>(i));
  }
  if (candidates_.size() > static_cast<std::size_t>(kMaxPointLights)) {
    // Pairs compare by distance and then by index, so equally near lights are chosen the same way
    // each time.
    std::partial_sort(candidates_.begin(), candidates_.begin() + kMaxPointLights, candidates_.end());
    candidates_.resize(kMaxPointLights);
  }
  q.lightCount = static_cast<std::uint8_t>(candidates_.size());
  // The index fits in 8 bits because Build keeps at most kMaxCameraLights (32) camera lights.
  for (std::size_t i = 0; i < candidates_.size(); ++i) q.lights[i] = static_cast<std::uint8_t>(candidates_[i].second);
}

void RenderQueue::MakeRuns(const std::vector<QueuedMesh>& list, std::vector<DrawRun>& runs) {
  runs.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const MeshDraw& d = *list[i].draw;
    if (!runs.empty()) {
      // Only neighbours join, so the list's order is kept, as blending needs: meshes A A B A give
      // the runs {0, 2}, {2, 1} and {3, 1}.
      const MeshDraw& prev = *list[runs.back().first].draw;
      if (prev.mesh == d.mesh && prev.texture == d.texture && prev.unlit == d.unlit &&
          prev.doubleSided == d.doubleSided) {
        ++runs.back().count;
        continue;
      }
    }
    runs.push_back(DrawRun{static_cast<std::uint32_t>(i), 1});
  }
}

void RenderQueue::Build(const FrameData& frame, const CameraView& camera, float aspect,
                        const std::vector<MeshRecord>& meshes) {
  opaque_.clear();
  transparent_.clear();
  particles_.clear();
  culled_ = 0;
  projection_ = CameraMath::Projection(camera, aspect);
  viewProjection_ = projection_ * camera.view;
  cameraPosition_ = CameraMath::Position(camera);

  const glm::mat4& m = viewProjection_;
  // glm stores columns first, so a row is gathered across the four columns.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is in view when −w ≤ x, y, z ≤ w in clip space; each sum or difference of rows is one
  // of those six tests as a world-space plane.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // Scaling the normal to length 1 makes the plane test a true distance, which Visible compares
  // with a radius.
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));

  cameraLights_.clear();
  nearCamera_.clear();
  for (const PointLightData* l : lights_) {
    if (!Visible(l->position, l->range)) continue;
    const glm::vec3 d = l->position - cameraPosition_;
    nearCamera_.emplace_back(glm::dot(d, d), l);
  }
  // The lights are put in order only when there are too many; otherwise they keep the frame's
  // order.
  if (nearCamera_.size() > static_cast<std::size_t>(kMaxCameraLights)) {
    std::partial_sort(nearCamera_.begin(), nearCamera_.begin() + kMaxCameraLights, nearCamera_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    nearCamera_.resize(kMaxCameraLights);
  }
  for (const auto& entry : nearCamera_) cameraLights_.push_back(entry.second);

  for (const MeshDraw& draw : frame.meshes) {
    const std::uint32_t id = draw.mesh.id;
    // Meshes without a live record are skipped and not counted as culled.
    if (id == 0 || id >= meshes.size() || !meshes[id].alive) continue;
    // The layer is checked first, since shifting a 32-bit value by 32 or more is undefined.
    if (draw.layer >= 32 || (camera.cullingMask & (1u << draw.layer)) == 0) {
      ++culled_;
      continue;
    }
    const MeshBounds& b = meshes[id].bounds;
    const glm::vec3 center = glm::vec3(draw.model * glm::vec4(b.center, 1.0f));
    // The longest axis scales the radius, so the sphere still covers an unevenly scaled mesh:
    // scale (1, 3, 2) turns 0.5 into 1.5.
    const float scale = std::max({glm::length(glm::vec3(draw.model[0])), glm::length(glm::vec3(draw.model[1])),
                                  glm::length(glm::vec3(draw.model[2]))});
    const float radius = b.radius * scale;
    if (!Visible(center, radius)) {
      ++culled_;
      continue;
    }
    QueuedMesh q;
    q.draw = &draw;
    q.depth = (camera.view * glm::vec4(center, 1.0f)).z;
    if (!draw.unlit) AssignLights(q, center, radius);
    (draw.transparent ? transparent_ : opaque_).push_back(q);
  }

  // State comes before depth, so meshes that can share a draw call end up side by side; near to
  // far holds only within the same state.
  std::sort(opaque_.begin(), opaque_.end(), [](const QueuedMesh& a, const QueuedMesh& b) {
    const MeshDraw& x = *a.draw;
    const MeshDraw& y = *b.draw;
    return std::tie(x.unlit, x.doubleSided, x.texture.id, x.mesh.id, a.depth) <
           std::tie(y.unlit, y.doubleSided, y.texture.id, y.mesh.id, b.depth);
  });
  // Far to near; equal depths in the frame's order (the draws' addresses run in it).
  std::sort(transparent_.begin(), transparent_.end(), [](const QueuedMesh& a, const QueuedMesh& b) {
    return a.depth > b.depth || (a.depth == b.depth && a.draw < b.draw);
  });
  // Runs store positions in the lists, so they are made after sorting.
  MakeRuns(opaque_, opaqueRuns_);
  MakeRuns(transparent_, transparentRuns_);

  for (std::size_t i = 0; i < frame.particles.size(); ++i) {
    const ParticleBatch& batch = frame.particles[i];
    // Batches are tested by layer only, not against the view, and keep the frame's order; those
    // skipped do not add to culled_.
    if (batch.particles.empty() || batch.layer >= 32 || (camera.cullingMask & (1u << batch.layer)) == 0) continue;
    particles_.push_back(static_cast<int>(i));
  }
}

}  // namespace fw
