#pragma once
// CanvasGroup: settings for an element and everything below it. `alpha` multiplies
// the opacity of the graphics; `interactable` false makes the controls below ignore
// input and show their disabled tint; `blocksRaycasts` false lets pointers pass
// through the whole subtree. Nested groups combine (alpha multiplies, the flags and).
// A disabled group has no effect.
#include "engine/core/Component.h"

namespace fw::ui {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  void Visit(Archive& a) override;
};

}  // namespace fw::ui
