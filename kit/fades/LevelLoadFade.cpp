/*
 * Drives a full-screen image's opacity from one routine, used both for fading in and for fading
 * out before a reload. Each step updates `alpha` and then calls Show, which copies it to the
 * image.
 */
#include "kit/fades/LevelLoadFade.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace fw {

FW_COMPONENT(LevelLoadFade);

void LevelLoadFade::Start() {
  if (fadeInOnStart) FadeIn(fadeInSeconds);
}

void LevelLoadFade::FadeIn(float seconds) { StartCoroutine(Fade(1.0f, 0.0f, seconds, false)); }

void LevelLoadFade::FadeAndLoadLevel(float seconds) {
  loadPending = true;
  // Starts from the present opacity, so a screen already partly black does not jump back to clear.
  StartCoroutine(Fade(alpha, 1.0f, seconds, true));
}

void LevelLoadFade::Show() {
  if (!fadeImage) return;
  fadeImage->color = glm::vec4(0, 0, 0, alpha);
  // A practically clear image is switched off rather than drawn.
  fadeImage->gameObject()->SetActive(alpha > 0.001f);
}

Routine LevelLoadFade::Fade(float from, float to, float seconds, bool reload) {
  const float start = Time::unscaledTime();
  alpha = from;
  Show();
  // A duration of zero or less skips the loop and lands on `to` at once.
  while (Time::unscaledTime() - start < seconds) {
    co_await NextFrame();
    // Capped because the last frame can overshoot the duration.
    const float k = seconds > 0 ? std::min(1.0f, (Time::unscaledTime() - start) / seconds) : 1.0f;
    alpha = from + (to - from) * k;
    Show();
  }
  alpha = to;
  Show();
  if (reload) {
    loadPending = false;
    if (Scene* s = SceneManager::GetActiveScene()) SceneManager::LoadScene(s->buildIndex());
  }
}

void LevelLoadFade::Visit(Archive& a) {
  a("fadeImage", fadeImage);
  a("fadeInOnStart", fadeInOnStart);
  a("fadeInSeconds", fadeInSeconds);
}

}  // namespace fw
