/*
 * Sets an orthographic camera's size once from the screen and image proportions, and leaves it
 * unchanged when a reference, the rectangle or a positive height is missing.
 */
#include "game/player/CameraResolution.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

FW_COMPONENT(CameraResolution);

void CameraResolution::Start() {
  fw::Camera* cam = camera.Get();
  fw::ui::RawImage* image = rink.Get();
  if (!cam || !image) return;
  const auto* rect = image->GetComponent<fw::ui::RectTransform>();
  if (!rect) return;
  const glm::ivec2 screen = fw::ui::UiService::ScreenSize();
  const fw::ScreenRect r = rect->GetScreenRect();
  if (screen.y <= 0 || r.height <= 0.0f) return;
  const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
  // A 1920 x 1080 screen and a 400 x 200 rectangle give 1.78 * 2 = 3.56.
  cam->orthographicSize = (w / h) * r.width / r.height;
}

void CameraResolution::Visit(fw::Archive& a) {
  a("rink", rink);
  a("camera", camera);
}
