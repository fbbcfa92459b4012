/*
 * Runs one timed fade: FadeIn stores the colour, length and start time and draws the first frame
 * through Step, then Update repeats Step until the time is up.
 */
#include "kit/fades/PainFade.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace fw {

FW_COMPONENT(PainFade);

void PainFade::FadeIn(glm::vec4 color, float seconds) {
  color_ = color;
  seconds_ = seconds;
  start_ = Time::time();
  fading_ = true;
  if (painImage) painImage->gameObject()->SetActive(true);
  Step();
}

void PainFade::Update() {
  if (fading_) Step();
}

void PainFade::Step() {
  // A length of zero or less counts as finished, which avoids the division and hides the image
  // within the same call.
  const float k = seconds_ > 0 ? std::min(1.0f, (Time::time() - start_) / seconds_) : 1.0f;
  alpha = color_.a * (1.0f - k);
  if (painImage) painImage->color = glm::vec4(color_.r, color_.g, color_.b, alpha);
  if (k < 1.0f) return;
  fading_ = false;
  if (painImage) painImage->gameObject()->SetActive(false);
}

void PainFade::Visit(Archive& a) { a("painImage", painImage); }

}  // namespace fw
