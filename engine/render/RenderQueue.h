#pragma once
// The per-camera draw list both devices share: which meshes a camera sees (layer mask
// and view frustum), in what order (opaque sorted by state, then near to far;
// transparent far to near), which point lights reach each mesh, and the runs of
// neighbouring meshes that share all GPU state and so go out as one instanced draw.
//
// Internal to the render backends; scene code never needs it. One queue is reused
// for every camera of every frame, so building it allocates nothing once warm.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/FrameData.h"
#include "engine/render/MeshData.h"

namespace fw {

// What a device knows about each mesh id (index = MeshHandle::id).
struct MeshRecord {
  bool alive = false;
  MeshBounds bounds;
  std::uint32_t indexCount = 0;
};

// Point lights one camera can use at once; each mesh takes up to kMaxPointLights of them.
inline constexpr int kMaxCameraLights = 32;

struct QueuedMesh {
  const MeshDraw* draw = nullptr;
  float depth = 0.0f;  // view-space z of the bounds centre
  // The point lights reaching this mesh: indices into RenderQueue::Lights().
  std::uint8_t lightCount = 0;
  std::array<std::uint8_t, kMaxPointLights> lights{};
};

// Meshes [first, first + count) of one list that share mesh, texture, lighting and
// face culling: one draw call.
struct DrawRun {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

class RenderQueue {
 public:
  // Cameras in drawing order (ascending depth, stable).
  static void SortCameras(const FrameData& frame, std::vector<const CameraView*>& out);

  // Prepares the enabled point lights of the frame. Call once per frame before Build.
  void BeginFrame(const FrameData& frame);
  // Fills the lists for one camera whose viewport has `aspect` (width / height).
  void Build(const FrameData& frame, const CameraView& camera, float aspect, const std::vector<MeshRecord>& meshes);

  const std::vector<QueuedMesh>& Opaque() const { return opaque_; }
  const std::vector<QueuedMesh>& Transparent() const { return transparent_; }
  const std::vector<DrawRun>& OpaqueRuns() const { return opaqueRuns_; }
  const std::vector<DrawRun>& TransparentRuns() const { return transparentRuns_; }
  // Indices into frame.particles of the non-empty batches this camera sees.
  const std::vector<int>& ParticleBatches() const { return particles_; }
  // The point lights this camera uses: enabled, with range and intensity above zero,
  // reaching into the view; the kMaxCameraLights nearest the camera when there are more.
  const std::vector<const PointLightData*>& Lights() const { return cameraLights_; }
  int Culled() const { return culled_; }

  const glm::mat4& ViewProjection() const { return viewProjection_; }
  const glm::mat4& Projection() const { return projection_; }
  const glm::vec3& CameraPosition() const { return cameraPosition_; }

 private:
  void AssignLights(QueuedMesh& q, const glm::vec3& center, float radius);
  bool Visible(const glm::vec3& center, float radius) const;
  static void MakeRuns(const std::vector<QueuedMesh>& list, std::vector<DrawRun>& runs);

  std::vector<QueuedMesh> opaque_;
  std::vector<QueuedMesh> transparent_;
  std::vector<DrawRun> opaqueRuns_;
  std::vector<DrawRun> transparentRuns_;
  std::vector<int> particles_;
  std::vector<const PointLightData*> lights_;
  std::vector<const PointLightData*> cameraLights_;
  std::vector<std::pair<float, std::uint16_t>> candidates_;
  std::vector<std::pair<float, const PointLightData*>> nearCamera_;
  int culled_ = 0;
  glm::mat4 viewProjection_{1.0f};
  glm::mat4 projection_{1.0f};
  glm::vec3 cameraPosition_{0.0f};
  std::array<glm::vec4, 6> planes_{};
};

}  // namespace fw
