/*
 * Describes a camera to the renderer as a CameraView and converts points between world, viewport
 * and screen space. The world and viewport conversions build a fresh View() and pair it with
 * aspect(), so a field change counts from the next call. Screen conversions wrap the viewport
 * ones, adding the offset and scale of `rect` and the y flip. Enabling and disabling keep the
 * RenderService list that main() and allCamerasCount() read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderService.h"

namespace fw {

FW_COMPONENT(Camera);

Camera* Camera::main() {
  RenderService* service = RenderService::Find();
  if (!service) return nullptr;
  // With several tagged cameras, the order of the service's list decides.
  for (Camera* c : service->Cameras()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

int Camera::allCamerasCount() {
  RenderService* service = RenderService::Find();
  return service ? static_cast<int>(service->Cameras().size()) : 0;
}

CameraView Camera::View() const {
  CameraView v;
  v.depth = depth;
  v.view = CameraMath::ViewMatrix(transform()->position(), transform()->rotation());
  v.projection = orthographic ? ProjectionMode::Orthographic : ProjectionMode::Perspective;
  v.fieldOfView = fieldOfView;
  v.orthographicSize = orthographicSize;
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.viewport = ViewportRect{rect.x, rect.y, rect.z, rect.w};
  // There is no default case: a value outside the three leaves `v.clear` as CameraView initialised
  // it.
  switch (clearFlags) {
    case ClearFlags::SolidColor: v.clear = ClearMode::ColorAndDepth; break;
    case ClearFlags::Depth: v.clear = ClearMode::DepthOnly; break;
    case ClearFlags::Nothing: v.clear = ClearMode::None; break;
  }
  v.clearColor = backgroundColor;
  v.cullingMask = cullingMask.value;
  v.target = targetTexture();
  return v;
}

// View() calls this, so even a point conversion asks the service for the picture. Without a
// current engine the handle is empty and the service is not reached.
RenderTargetHandle Camera::targetTexture() const {
  if (!rendersToPicture() || !Engine::HasCurrent()) return {};
  return RenderService::Get().TargetFor(this, {targetWidth, targetHeight});
}

glm::ivec2 Camera::SurfaceSize() const {
  // Each side is clamped on its own: 8192 x 1024 counts as 4096 x 1024.
  if (rendersToPicture()) return {std::clamp(targetWidth, 1, 4096), std::clamp(targetHeight, 1, 4096)};
  if (RenderService* s = RenderService::Find()) return s->ScreenSize();
  return {1280, 720};
}

int Camera::pixelWidth() const {
  // The minimum of 1 keeps aspect() from dividing by zero when `rect` is empty. A width of 0.25 on
  // 1280 pixels gives 320.
  return std::max(1, static_cast<int>(std::lround(rect.z * static_cast<float>(SurfaceSize().x))));
}

int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(std::lround(rect.w * static_cast<float>(SurfaceSize().y))));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  CameraView v = View();
  return CameraMath::WorldToViewportPoint(v, aspect(), world);
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  CameraView v = View();
  return CameraMath::ViewportPointToRay(v, aspect(), viewport);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 vp = WorldToViewportPoint(world);
  const glm::vec2 size(SurfaceSize());
  // For `rect` (0.5, 0, 0.5, 1) on 1280 x 720, viewport (0.5, 0.25) gives x = 0.75 * 1280 = 960
  // and yUp = 180, so y = 540.
  const float x = (rect.x + vp.x * rect.z) * size.x;
  const float yUp = (rect.y + vp.y * rect.w) * size.y;
  return {x, size.y - yUp, vp.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const glm::vec2 size(SurfaceSize());
  // Inverse of WorldToScreenPoint: with that `rect`, (960, 540) returns to (0.5, 0.25). At least
  // one pixel per side avoids a division by zero.
  const float w = std::max(rect.z * size.x, 1.0f), h = std::max(rect.w * size.y, 1.0f);
  const glm::vec2 vp((screen.x - rect.x * size.x) / w, ((size.y - screen.y) - rect.y * size.y) / h);
  return ViewportPointToRay(vp);
}

void Camera::OnEnable() { RenderService::Get().Add(this); }

void Camera::OnDisable() {
  RenderService& s = RenderService::Get();
  s.Remove(this);
  // The empty handle replaces the picture of a camera that has left the service's list.
  if (targetRawImage) targetRawImage->ShowCameraPicture({});
}

void Camera::Visit(Archive& a) {
  a("fieldOfView", fieldOfView);
  a("orthographic", orthographic);
  a("orthographicSize", orthographicSize);
  a("depth", depth);
  a("nearClipPlane", nearClipPlane);
  a("farClipPlane", farClipPlane);
  a("rect", rect);
  a("clearFlags", clearFlags);
  a("backgroundColor", backgroundColor);
  a("cullingMask", cullingMask);
  a("targetWidth", targetWidth);
  a("targetHeight", targetHeight);
  a("targetRawImage", targetRawImage);
}

}  // namespace fw
