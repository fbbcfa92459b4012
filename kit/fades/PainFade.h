#pragma once
// PainFade: the coloured flash over the screen when the player is hurt. Its
// `painImage` is a full-screen UI image; FadeIn(colour, seconds) shows it in that
// colour at once and fades it to clear over `seconds` of game time, then hides its
// object. A new flash replaces one still fading. The fade runs in Update (no routine
// per flash, so a hit costs no heap memory).
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

namespace ui {
class Image;
}

class PainFade : public Behaviour {
 public:
  Ref<ui::Image> painImage;
  float alpha = 0.0f;  // the flash's opacity now

  void Visit(Archive& a) override;
  void Update() override;
  void FadeIn(glm::vec4 color, float seconds);

 private:
  // Colours the image for the time since the flash began; hides it at the end.
  void Step();
  glm::vec4 color_{0.0f};
  float seconds_ = 0.0f;
  float start_ = 0.0f;
  bool fading_ = false;
};

}  // namespace fw
