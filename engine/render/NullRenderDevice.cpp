/*
 * Keeps plain records in place of GPU objects and counts what a frame would draw. A handle's id is
 * an index into the matching vector; slot 0 is a dummy, so id 0 means no resource. Destroying
 * clears only the alive flag, so ids are not reused and an old handle cannot reach a newer
 * resource. Render passes each drawn camera through queue_ and adds the resulting lists to stats_,
 * then counts the UI once.
 */
#include "engine/render/NullRenderDevice.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/Primitives.h"

namespace fw {

NullRenderDevice::NullRenderDevice(int width, int height)
    : screen_(std::max(width, 1), std::max(height, 1)), meshes_(1), textures_(1), targets_(1) {
  // Built in enum order, so BuiltinMesh can index by the kind's value.
  for (int i = 0; i < kPrimitiveMeshCount; ++i) {
    builtin_[i] = CreateMesh(Primitives::Build(static_cast<PrimitiveMesh>(i)));
  }
}

void NullRenderDevice::SetScreenSize(int width, int height) { screen_ = {std::max(width, 1), std::max(height, 1)}; }

MeshHandle NullRenderDevice::CreateMesh(const MeshData& data) {
  if (data.vertices.empty() || data.indices.size() < 3) {
    Log::Error("CreateMesh: the mesh has no triangles");
    return {};
  }
  for (std::uint32_t i : data.indices) {
    if (i >= data.vertices.size()) {
      Log::Error("CreateMesh: index " + std::to_string(i) + " is out of range (" +
                 std::to_string(data.vertices.size()) + " vertices)");
      return {};
    }
  }
  MeshRecord r;
  r.alive = true;
  r.bounds = data.ComputeBounds();
  // An incomplete last triangle is dropped: 8 indices count as 6.
  r.indexCount = static_cast<std::uint32_t>(data.indices.size() - data.indices.size() % 3);
  meshes_.push_back(r);
  return MeshHandle{static_cast<std::uint32_t>(meshes_.size() - 1)};
}

void NullRenderDevice::DestroyMesh(MeshHandle mesh) {
  if (mesh.id == 0 || mesh.id >= meshes_.size()) return;
  // The built-in shapes are shared by their users and live as long as the device, so a request to
  // destroy one is ignored.
  for (MeshHandle b : builtin_) {
    if (b == mesh) return;
  }
  meshes_[mesh.id].alive = false;
}

MeshHandle NullRenderDevice::BuiltinMesh(PrimitiveMesh kind) const { return builtin_[static_cast<int>(kind)]; }

MeshBounds NullRenderDevice::Bounds(MeshHandle mesh) const {
  if (mesh.id == 0 || mesh.id >= meshes_.size() || !meshes_[mesh.id].alive) return {};
  return meshes_[mesh.id].bounds;
}

TextureHandle NullRenderDevice::CreateTexture(const Image& image, const TextureOptions&) {
  TextureRecord r;
  r.alive = true;
  // An empty image still yields a live handle, with a placeholder size; CreateBlankTexture instead
  // returns no handle for a size below 1.
  if (image.Empty()) {
    Log::Error("CreateTexture: the image is empty; showing a placeholder");
    r.size = {8, 8};
  } else {
    r.size = {image.width, image.height};
  }
  textures_.push_back(r);
  return TextureHandle{static_cast<std::uint32_t>(textures_.size() - 1)};
}

void NullRenderDevice::UpdateTexture(TextureHandle texture, const Image& image) {
  if (texture.id == 0 || texture.id >= textures_.size()) return;
  TextureRecord& r = textures_[texture.id];
  // A render target's texture keeps the size of its target, so it cannot be resized from here.
  if (!r.alive || r.ownedByTarget || image.Empty()) return;
  r.size = {image.width, image.height};
}

TextureHandle NullRenderDevice::CreateBlankTexture(glm::ivec2 size, const TextureOptions&) {
  if (size.x < 1 || size.y < 1) return {};
  TextureRecord r;
  r.alive = true;
  r.size = size;
  textures_.push_back(r);
  return TextureHandle{static_cast<std::uint32_t>(textures_.size() - 1)};
}

// A region update leaves the texture's size as it was, and no pixels are stored, so there is
// nothing to record.
void NullRenderDevice::UpdateTextureRegion(TextureHandle, glm::ivec2, const Image&) {}

void NullRenderDevice::DestroyTexture(TextureHandle texture) {
  if (texture.id == 0 || texture.id >= textures_.size()) return;
  // This texture goes only with its target, in DestroyRenderTarget.
  if (textures_[texture.id].ownedByTarget) return;
  textures_[texture.id].alive = false;
}

glm::ivec2 NullRenderDevice::TextureSize(TextureHandle texture) const {
  if (texture.id == 0 || texture.id >= textures_.size() || !textures_[texture.id].alive) return {0, 0};
  return textures_[texture.id].size;
}

RenderTargetHandle NullRenderDevice::CreateRenderTarget(int width, int height) {
  TargetRecord t;
  t.alive = true;
  // A request for 0 × 5000 gives 1 × 4096, and RenderTargetSize reports the clamped size.
  t.size = {std::clamp(width, 1, 4096), std::clamp(height, 1, 4096)};
  TextureRecord tex;
  tex.alive = true;
  tex.ownedByTarget = true;
  tex.size = t.size;
  textures_.push_back(tex);
  t.texture = TextureHandle{static_cast<std::uint32_t>(textures_.size() - 1)};
  targets_.push_back(t);
  return RenderTargetHandle{static_cast<std::uint32_t>(targets_.size() - 1)};
}

void NullRenderDevice::DestroyRenderTarget(RenderTargetHandle target) {
  if (target.id == 0 || target.id >= targets_.size() || !targets_[target.id].alive) return;
  TargetRecord& t = targets_[target.id];
  t.alive = false;
  textures_[t.texture.id].alive = false;
}

TextureHandle NullRenderDevice::RenderTargetTexture(RenderTargetHandle target) const {
  if (target.id == 0 || target.id >= targets_.size() || !targets_[target.id].alive) return {};
  return targets_[target.id].texture;
}

glm::ivec2 NullRenderDevice::RenderTargetSize(RenderTargetHandle target) const {
  if (target.id == 0 || target.id >= targets_.size() || !targets_[target.id].alive) return {0, 0};
  return targets_[target.id].size;
}

void NullRenderDevice::Render(const FrameData& frame) {
  // Counts start afresh each frame, while frames_ runs on.
  stats_ = RenderStats{};
  ++frames_;
  RenderQueue::SortCameras(frame, cameras_);
  queue_.BeginFrame(frame);
  const bool covered = frame.ui.CoversScreen(screen_);
  for (const CameraView* camera : cameras_) {
    // UI that covers the screen hides what screen cameras would draw, so they are only tallied.
    // Cameras with a target still run, as their picture goes elsewhere.
    if (covered && !camera->target) {
      ++stats_.coveredCameras;
      continue;
    }
    glm::ivec2 size = screen_;
    if (camera->target) {
      size = RenderTargetSize(camera->target);
      // Live targets are at least 1 wide, so 0 means the target is gone.
      if (size.x == 0) continue;
    }
    const float w = camera->viewport.width * size.x, h = camera->viewport.height * size.y;
    // Skips viewports under one pixel, which also keeps the aspect ratio below from dividing by
    // zero. A half-width viewport on 1280 × 720 gives 640 / 720.
    if (w < 1.0f || h < 1.0f) continue;
    ++stats_.cameras;
    queue_.Build(frame, *camera, w / h, meshes_);
    stats_.culledMeshes += queue_.Culled();
    for (const auto* list : {&queue_.Opaque(), &queue_.Transparent()}) {
      for (const QueuedMesh& q : *list) {
        ++stats_.meshDraws;
        stats_.triangles += meshes_[q.draw->mesh.id].indexCount / 3;
      }
    }
    // A run counts as one batch however many meshes it holds, so meshBatches can be lower than
    // meshDraws.
    stats_.meshBatches += static_cast<int>(queue_.OpaqueRuns().size() + queue_.TransparentRuns().size());
    // Added for each drawn camera: 10 lines seen by two cameras count as 20.
    stats_.debugLines += static_cast<int>(frame.lines.size());
    for (int i : queue_.ParticleBatches()) {
      ++stats_.particleDraws;
      const auto n = static_cast<int>(frame.particles[i].particles.size());
      stats_.particles += n;
      // Two triangles per particle, so 50 particles add 100.
      stats_.triangles += 2 * n;
    }
  }
  for (const UiBatch& whole : frame.ui.Batches()) {
    const UiBatch b = frame.ui.Visible(whole, screen_);
    // Batches with nothing left on the screen cost no draw.
    if (b.count == 0) continue;
    ++stats_.uiDraws;
    stats_.triangles += b.count / 3;
  }
  // Built from batches, not single meshes: 10 meshes in 3 runs, 1 particle batch and 2 UI batches
  // make 6 calls. Debug lines are not included.
  stats_.drawCalls = stats_.meshBatches + stats_.particleDraws + stats_.uiDraws;
}

// There are no pixels to read, so the image is left untouched.
bool NullRenderDevice::ReadPixels(Image&, RenderTargetHandle) { return false; }

}  // namespace fw
