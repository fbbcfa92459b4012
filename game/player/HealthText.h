#pragma once
// HealthText: the value behind one health label of the mission HUD (the label and its
// shadow copy each carry one). The player writes `healthGui`; the visible readouts of
// the value are the health bar and the percentage text, so the label's own text is
// left as the scene wrote it. `textColor` is the label's normal colour, which the
// player falls back to above the warning thresholds.
//
// Start (first run): takes the Text label of its object, colours it with `textColor`
// and sets `oldHealthGui` to -512 (no value shown yet).
#include <glm/vec4.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class HealthText : public fw::Behaviour {
 public:
  float healthGui = 0.0f;
  glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool showNegativeHP = true;

  void Start() override;
  void Visit(fw::Archive& a) override;

  // The label of this object; null until Start (or when the object has none).
  fw::ui::Text* label() const { return label_.Get(); }
  float oldHealthGui() const { return oldHealthGui_; }

 private:
  float oldHealthGui_ = -512.0f;
  fw::Ref<fw::ui::Text> label_;
};
