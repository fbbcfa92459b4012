#pragma once
// BackKeyTarget: what the back key does on a screen or pop-up. The back key is Escape,
// the Android back button and a game pad's B. Put the target on the screen's root (or
// anywhere inside it) and list the buttons that close or leave it.
//
// In each frame the back key goes down (the input phase, after the pointers) the UI
// service hands it to the topmost shown target in drawing order; while a modal layer
// is shown only targets inside the topmost layer count, and a layer without one
// swallows the key. The target clicks the first of `buttons` that is shown and
// interactable, exactly as a tap would (its onClick listeners run, sound included).
//
// `escapeKey` false leaves Escape to something else where it is bound (a mission's
// pause control); the Android back button and pad B still reach the target, and
// Escape then goes no further down.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw::ui {

class Button;

class BackKeyTarget : public Behaviour {
 public:
  std::vector<Ref<Button>> buttons;
  bool escapeKey = true;

  // Clicks the first shown, interactable button; false when there is none.
  bool GoBack();

  void Visit(Archive& a) override;
};

}  // namespace fw::ui
