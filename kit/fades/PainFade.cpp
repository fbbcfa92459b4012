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
  if (running_) StopCoroutine(running_);
  running_ = StartCoroutine(Fade(color, seconds));
}

Routine PainFade::Fade(glm::vec4 color, float seconds) {
  const float start = Time::time();
  if (painImage) painImage->gameObject()->SetActive(true);
  for (;;) {
    const float k = seconds > 0 ? std::min(1.0f, (Time::time() - start) / seconds) : 1.0f;
    alpha = color.a * (1.0f - k);
    if (painImage) painImage->color = glm::vec4(color.r, color.g, color.b, alpha);
    if (k >= 1.0f) break;
    co_await NextFrame();
  }
  if (painImage) painImage->gameObject()->SetActive(false);
  running_ = 0;
}

void PainFade::Visit(Archive& a) { a("painImage", painImage); }

}  // namespace fw
