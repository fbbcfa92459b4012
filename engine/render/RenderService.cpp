/*
 * Keeps lists of the enabled scene components and turns them into one frame_ that device_ draws.
 * Update hands camera pictures to the UI; later in the frame Render calls Gather, which refills
 * frame_ from the lists and the overlay, and passes it to the device. Textures and render targets
 * are cached in two maps whose handles belong to device_, so both maps are emptied on the old
 * device before another takes over. While no real device is set, the overlay's size decides the
 * screen size.
 */
#include "engine/render/RenderService.h"

#include <algorithm>
#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/IUiOverlay.h"
#include "engine/render/DebugLineSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace fw {

namespace {

// The file an asset path names: as given, else with .png/.jpg/.jpeg when it has no
// extension; "" when none exists.
std::string ResolvePicture(const std::string& assetPath) {
  // With an error_code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ec;
  const std::string full = Assets::FullPath(assetPath);
  if (std::filesystem::is_regular_file(full, ec)) return full;
  // "pics/wall" goes on to try pics/wall.png, then .jpg, then .jpeg; "pics/wall.v2" already has
  // the extension ".v2", so nothing is appended and it fails.
  if (std::filesystem::path(assetPath).extension().empty()) {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
      if (std::filesystem::is_regular_file(full + ext, ec)) return full + ext;
    }
  }
  return {};
}

}  // namespace

RenderService::RenderService() {
  ownNull_ = std::make_unique<NullRenderDevice>(1280, 720);  // follows the overlay's size
  device_ = ownNull_.get();
}

// The body runs before the members are destroyed, so ownNull_ still exists if it is the device
// being released on.
RenderService::~RenderService() { ReleaseResources(); }

RenderService& RenderService::Get() { return Engine::Current().Service<RenderService>(); }

RenderService* RenderService::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindService<RenderService>() : nullptr;
}

// targets_ is keyed by address, so the entry must go with the camera: a later camera at the same
// address would otherwise inherit it. A camera added again gets a fresh target from TargetFor.
void RenderService::Remove(Camera* c) {
  RemoveFrom(cameras_, c);
  ReleaseTarget(c);
}

// Device ---------------------------------------------------------------------------

void RenderService::SetDevice(RenderDevice* device) {
  RenderDevice* next = device ? device : ownNull_.get();
  // Setting the current device again changes nothing: cached resources stay and generation_ keeps
  // its value.
  if (next == device_) return;
  // Must come before device_ changes, because the handles mean something only to the device that
  // made them.
  ReleaseResources();
  const glm::ivec2 size = device_->ScreenSize();
  device_ = next;
  realDevice_ = device != nullptr;
  ++generation_;
  // The null device takes over the size of the device it replaces, so the screen does not jump
  // when a real device is removed.
  if (!device) device_->SetScreenSize(size.x, size.y);
  if (overlay_) overlay_->SetOverlayDevice(device);
  // Frame data may hold handles of the old device.
  frame_.Clear();
  frame_.particles.clear();
}

void RenderService::SetScreenSize(int width, int height) {
  device_->SetScreenSize(width, height);
  sizeTold_ = true;
  if (overlay_) overlay_->SetOverlayScreenSize(width, height);
}

glm::ivec2 RenderService::ScreenSize() const {
  // Asks the overlay directly, since the null device catches up with the overlay's size only at
  // the next Gather.
  if (!realDevice_ && overlay_) return overlay_->OverlayScreenSize();
  return device_->ScreenSize();
}

void RenderService::SetOverlay(IUiOverlay* overlay) {
  overlay_ = overlay;
  if (!overlay_) {
    frame_.ui.Clear();
    return;
  }
  if (realDevice_) overlay_->SetOverlayDevice(device_);
  // On the null device with no size ever told, the overlay keeps its own size and Gather makes the
  // device follow it.
  if (realDevice_ || sizeTold_) {
    const glm::ivec2 size = device_->ScreenSize();
    overlay_->SetOverlayScreenSize(size.x, size.y);
  }
}

void RenderService::ReleaseResources() {
  for (auto& [path, texture] : textures_) device_->DestroyTexture(texture);
  textures_.clear();
  for (auto& [camera, entry] : targets_) device_->DestroyRenderTarget(entry.handle);
  targets_.clear();
}

TextureHandle RenderService::Texture(const std::string& assetPath) {
  if (assetPath.empty()) return {};
  // The key is the path as asked for, not the resolved file, so "wall" and "wall.png" are cached
  // as two textures.
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  TextureOptions options;
  options.wrap = TextureWrap::Repeat;
  options.mipmaps = true;
  TextureHandle handle;
  const std::string file = ResolvePicture(assetPath);
  if (file.empty()) {
    Log::Error("Picture not found: " + assetPath + " (under " + Assets::Root() + "); drawing a placeholder");
    handle = device_->CreateTexture(Image::Placeholder(), options);
  } else {
    handle = device_->LoadTexture(file, options);
  }
  // Placeholders are cached too, so a missing picture is searched for and logged once, and a file
  // added later is not noticed until ReleaseResources empties the map.
  textures_.emplace(assetPath, handle);
  return handle;
}

RenderTargetHandle RenderService::TargetFor(const Camera* camera, glm::ivec2 size) {
  // Clamped before the comparison below: a request for 5000x0 becomes 4096x1, and repeating it
  // matches the stored size instead of remaking the target each time.
  size = glm::clamp(size, glm::ivec2(1), glm::ivec2(4096));
  TargetEntry& entry = targets_[camera];
  if (entry.handle && entry.size == size) return entry.handle;
  // A size change ends the old handle, so callers should ask again rather than keep one.
  if (entry.handle) device_->DestroyRenderTarget(entry.handle);
  entry.handle = device_->CreateRenderTarget(size.x, size.y);
  entry.size = size;
  return entry.handle;
}

void RenderService::ReleaseTarget(const Camera* camera) {
  auto it = targets_.find(camera);
  if (it == targets_.end()) return;
  device_->DestroyRenderTarget(it->second.handle);
  targets_.erase(it);
}

// Frame ----------------------------------------------------------------------------

void RenderService::Gather() {
  if (!HasRealDevice() && overlay_) {
    // The pretend screen follows the UI's, so headless cameras see what a window would.
    const glm::ivec2 screen = overlay_->OverlayScreenSize();
    if (device_->ScreenSize() != screen) device_->SetScreenSize(screen.x, screen.y);
  }
  frame_.cameras.clear();
  frame_.meshes.clear();
  frame_.lighting.pointLights.clear();

  for (Camera* c : cameras_) frame_.cameras.push_back(c->View());

  LightingData& lighting = frame_.lighting;
  // frame_ lives on between frames, so lighting is reset first; otherwise ambient and fog would
  // linger after the last RenderSettings is disabled.
  const LightingData defaults;
  lighting.ambient = defaults.ambient;
  lighting.sun = defaults.sun;
  lighting.fog = defaults.fog;
  if (const RenderSettings* s = ActiveSettings()) s->Apply(lighting);
  const Light* sun = nullptr;
  for (const Light* l : lights_) {
    if (l->type == Light::Type::Directional) {
      // The strongest directional light becomes the sun; a tie keeps the one enabled first.
      // Intensities 1, 2, 2 pick the second light.
      if (!sun || l->intensity > sun->intensity) sun = l;
      continue;
    }
    PointLightData& p = lighting.pointLights.emplace_back();
    p.position = l->transform()->position();
    p.color = glm::vec3(l->color);
    p.range = l->range;
    p.intensity = l->intensity;
  }
  // Overrides the default, so a scene without a directional light has no sun at all.
  lighting.sun.enabled = sun != nullptr;
  if (sun) {
    lighting.sun.direction = sun->transform()->forward();
    lighting.sun.color = glm::vec3(sun->color);
    lighting.sun.intensity = sun->intensity;
  }

  // The list was cleared above, so resize makes fresh entries and FillDraw never meets last
  // frame's values. Entry i belongs to meshes_[i].
  frame_.meshes.resize(meshes_.size());
  for (std::size_t i = 0; i < meshes_.size(); ++i) meshes_[i]->FillDraw(*this, frame_.meshes[i]);

  // Batches are kept (with their memory) from frame to frame: those a frame does not
  // use wait in spareBatches_ for a frame with more systems showing.
  std::size_t n = 0;
  // n counts the batches used so far. With 3 batches left from last frame and 1 system showing,
  // the first is refilled and the loop below moves 2 to spareBatches_; when 2 systems show next,
  // the second takes one of those back. A reused batch still has its old contents when FillBatch
  // receives it.
  for (ParticleSystem* p : particles_) {
    if (p->particleCount() == 0) continue;
    if (frame_.particles.size() <= n) {
      if (spareBatches_.empty()) {
        frame_.particles.emplace_back();
      } else {
        frame_.particles.push_back(std::move(spareBatches_.back()));
        spareBatches_.pop_back();
      }
    }
    p->FillBatch(*this, frame_.particles[n++]);
  }
  while (frame_.particles.size() > n) {
    spareBatches_.push_back(std::move(frame_.particles.back()));
    frame_.particles.pop_back();
  }

  frame_.lines.clear();
  for (DebugLineSource* source : lineSources_) source->AppendDebugLines(frame_.lines);

  if (overlay_) {
    frame_.ui = overlay_->OverlayMesh();  // copied into memory kept from frame to frame
  } else {
    frame_.ui.Clear();
  }
}

void RenderService::ShowCameraPictures() {
  for (Camera* c : cameras_) {
    if (c->targetRawImage) c->targetRawImage->ShowCameraPicture(c->targetTexture());
  }
}

void RenderService::Update() { ShowCameraPictures(); }

void RenderService::Render() {
  Gather();
  device_->Render(frame_);
  ++rendered_;
}

// The order matters: the overlay's mesh has to be built after the camera pictures are handed over
// and before Gather copies it.
void RenderService::RenderNow() {
  ShowCameraPictures();
  if (overlay_) overlay_->BuildOverlayNow();
  Render();
}

}  // namespace fw
