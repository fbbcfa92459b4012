/*
 * Keeps the list of markers that the minimap draws, and lets a marker fade out before it is
 * destroyed. Enabling joins the list, and disabling or destruction leaves it. A fading marker
 * stays listed, with its position frozen and its alpha falling, until Update ends the fade.
 */
#include "packages/minimap_marker/MinimapMarker.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"

namespace fw {

FW_COMPONENT(MinimapMarker);

namespace {
std::vector<MinimapMarker*>& LiveList() {
  static std::vector<MinimapMarker*> live = [] {
    std::vector<MinimapMarker*> v;
    // Room for 128 markers up front, so the list does not reallocate until more are live.
    v.reserve(128);
    return v;
  }();
  return live;
}
}  // namespace

const std::vector<MinimapMarker*>& MinimapMarker::Live() { return LiveList(); }

MinimapMarker::~MinimapMarker() { Leave(); }

// Does nothing when the marker is not listed, so the several ways out may each call it. erase
// keeps the others in order.
void MinimapMarker::Leave() {
  auto& live = LiveList();
  auto it = std::find(live.begin(), live.end(), this);
  if (it != live.end()) live.erase(it);
}

void MinimapMarker::OnEnable() {
  auto& live = LiveList();
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void MinimapMarker::OnDisable() { Leave(); }

void MinimapMarker::DestroyMarker(bool immediate) {
  if (immediate) {
    Leave();
    // Stops Update from asking for the destruction a second time.
    fading_ = false;
    Object::Destroy(this);
    return;
  }
  if (fading_) return;
  fading_ = true;
  fadeStart_ = Time::time();
  fadeAt_ = transform()->position();
  // Without a fade time the marker goes now, before Alpha could divide by zero.
  if (fadeTime <= 0.0f) DestroyMarker(true);
}

glm::vec3 MinimapMarker::MapPosition() const { return fading_ ? fadeAt_ : transform()->position(); }

float MinimapMarker::Alpha() const {
  if (!fading_) return color.a;
  // With fadeTime 0.5 and 0.2 seconds gone, 0.6 of the alpha is left. The clamp covers a frame
  // that lands past the end.
  const float left = 1.0f - (Time::time() - fadeStart_) / fadeTime;
  return color.a * std::clamp(left, 0.0f, 1.0f);
}

void MinimapMarker::Update() {
  if (fading_ && Time::time() - fadeStart_ >= fadeTime) DestroyMarker(true);
}

void MinimapMarker::Visit(Archive& a) {
  a("color", color);
  a("fadeTime", fadeTime);
}

void MinimapMarker::RegisterMethods(MethodTable& m) { m.Add("DestroyMarker", &MinimapMarker::DestroyMarker); }

}  // namespace fw
