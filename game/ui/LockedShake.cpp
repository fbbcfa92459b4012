/*
 * Plays a short sideways shake that fades out. elapsed_ is both the clock and the on/off flag:
 * Shake sets it to 0 and remembers the resting position, Update advances it and moves the element,
 * and Stop sets it back to -1 and restores that position.
 */
#include "game/ui/LockedShake.h"

#include <cmath>
#include <numbers>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

FW_COMPONENT(LockedShake);

void LockedShake::Visit(fw::Archive& a) {
  a("seconds", seconds);
  a("amplitude", amplitude);
}

void LockedShake::Shake() {
  auto* rect = GetComponent<fw::ui::RectTransform>();
  if (!rect) return;
  // Taken only while still: in mid-shake the element is off its place, and using that as the base
  // would shift it for good.
  if (!IsShaking()) base_ = rect->anchoredPosition;
  elapsed_ = 0.0f;
}

void LockedShake::OnPointerClick(fw::ui::PointerEventData&) {
  const auto* button = GetComponent<fw::ui::Button>();
  if (button && !button->IsInteractable()) Shake();
}

void LockedShake::Update() {
  if (!IsShaking()) return;
  auto* rect = GetComponent<fw::ui::RectTransform>();
  if (!rect) return;
  elapsed_ += fw::Time::unscaledDeltaTime();
  // Testing for the end before dividing means that a duration of 0 stops here instead of dividing
  // by zero.
  if (elapsed_ >= seconds) {
    Stop();
    return;
  }
  const float t = elapsed_ / seconds;
  // Four full swings, scaled by the time left: at t = 0.0625 the sine is 1, so an amplitude of 10
  // gives about 9.4 units.
  const float swing = std::sin(t * 4.0f * 2.0f * std::numbers::pi_v<float>) * (1.0f - t);
  rect->anchoredPosition = base_ + glm::vec2(amplitude * swing, 0.0f);
}

void LockedShake::OnDisable() { Stop(); }

void LockedShake::Stop() {
  if (!IsShaking()) return;
  elapsed_ = -1.0f;
  if (auto* rect = GetComponent<fw::ui::RectTransform>()) rect->anchoredPosition = base_;
}
