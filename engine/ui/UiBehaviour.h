#pragma once
// UiBehaviour: the base of the UI components that take part in the UI pass
// (graphics, controls, scroll views). The UI service walks every canvas each frame
// (UiTree) and calls these hooks; UI components need no Update of their own.
#include "engine/core/Component.h"

namespace fw::ui {

struct UiNode;

class UiBehaviour : public Behaviour {
 public:
  // True when the element this component sits on should take pointer input.
  virtual bool IsRaycastTarget() const { return false; }
  // Called once per UI pass when the element has been placed, before its children
  // are placed (a slider moves its fill here). Must not create, destroy, activate or
  // re-parent objects.
  virtual void OnUiLayout(const UiNode& /*node*/) {}
};

}  // namespace fw::ui
