#pragma once
// LevelLoadFade: the black screen over a level's start and end. On the player; its
// `fadeImage` is a full-screen UI image (made black and shown by the fade).
//
//   FadeIn(1.5)           from black to clear over 1.5 s (Start does this when
//                         `fadeInOnStart`)
//   FadeAndLoadLevel(1.2) from clear to black over 1.2 s, then reloads the active scene
//
// Both run as routines of this component in unscaled time, so a paused or slowed game
// still fades; StopAllCoroutines() stops them (the game does on death and restart).
// `alpha` is the black's opacity now.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

namespace ui {
class Image;
}

class LevelLoadFade : public Behaviour {
 public:
  Ref<ui::Image> fadeImage;
  bool fadeInOnStart = true;
  float fadeInSeconds = 1.5f;
  float alpha = 0.0f;
  bool loadPending = false;  // a fade out that ends in a reload is running

  void Start() override;
  void Visit(Archive& a) override;

  void FadeIn(float seconds);
  void FadeAndLoadLevel(float seconds);

 private:
  Routine Fade(float from, float to, float seconds, bool reload);
  void Show();
};

}  // namespace fw
