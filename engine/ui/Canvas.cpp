/*
 * Computes how many pixels a layout unit covers and, from that, the canvas size in units. scale()
 * feeds the current screen and safe area into ScaleFor, and sizeInUnits() divides the screen by
 * the result. Enabling and disabling add and remove the canvas at the UI service.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiService.h"

namespace fw::ui {

FW_COMPONENT(Canvas);

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 safe) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 0.0f);
  // Also keeps zero or negative ratios away from log2 below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Expand) {
    // An empty safe area falls back to the whole screen.
    if (safe.x <= 0 || safe.y <= 0) safe = screen;
    return std::min(safe.x / referenceResolution.x, safe.y / referenceResolution.y);
  }
  // For 1024 × 768 against 1280 × 720 the logs are about -0.322 and 0.093; halfway is -0.114, and
  // 2 to that power is 0.924.
  const float lw = std::log2(screen.x / referenceResolution.x);
  const float lh = std::log2(screen.y / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scale() const {
  const ScreenRect safe = UiService::SafeArea();
  return ScaleFor(glm::vec2(UiService::ScreenSize()), glm::vec2(safe.width, safe.height));
}

glm::vec2 Canvas::sizeInUnits() const {
  const float s = scale();
  // A scale of zero gives an empty canvas instead of a division by zero.
  return s > 0 ? glm::vec2(UiService::ScreenSize()) / s : glm::vec2(0.0f);
}

void Canvas::OnEnable() { UiService::Get().AddCanvas(this); }

void Canvas::OnDisable() {
  // Find() may give null, and then there is nothing to leave.
  if (UiService* ui = UiService::Find()) ui->RemoveCanvas(this);
}

void Canvas::Visit(Archive& a) {
  a("scaleMode", scaleMode);
  a("referenceResolution", referenceResolution);
  a("screenMatchMode", screenMatchMode);
  a("matchWidthOrHeight", matchWidthOrHeight);
  a("scaleFactor", scaleFactor);
  a("sortOrder", sortOrder);
}

}  // namespace fw::ui
