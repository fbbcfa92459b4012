/*
 * Puts the scene's chosen colour on the object's text label once, at start; a later change to
 * textColor is not passed on here.
 */
#include "game/player/HealthText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

FW_COMPONENT(HealthText);

void HealthText::Visit(fw::Archive& a) {
  a("healthGui", healthGui);
  a("textColor", textColor);
  a("showNegativeHP", showNegativeHP);
}

void HealthText::Start() {
  label_ = fw::Ref<fw::ui::Text>(GetComponent<fw::ui::Text>());
  if (label_) label_->color = textColor;
  oldHealthGui_ = -512.0f;
}
