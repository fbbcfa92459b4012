#pragma once
// Selectable: the base of the controls (Button, Toggle, Slider). It tracks presses
// and tints its target graphic (`targetGraphic`, or the graphic on the same object):
// normalColor, pressedColor while a pointer holds it down, disabledColor (dimmed)
// while it is not interactable. A control that is not interactable still takes the
// pointer (presses do not fall through to what lies below) but ignores it.
//
// `raycastTarget` lets the control take pointer input by itself, without a graphic
// of its own.
#include <cstdint>
#include <set>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiBehaviour.h"

namespace fw::ui {

class Graphic;

class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  bool raycastTarget = true;
  Ref<Graphic> targetGraphic;  // null: the graphic on the same object
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // interactable, active and enabled, and no canvas group above turns input off.
  bool IsInteractable() const;
  // Some pointer pressed it and has not been released yet.
  bool IsPressed() const { return !pressedBy_.empty(); }
  Graphic* TargetGraphic() const;
  // The tint the target graphic gets now.
  glm::vec4 CurrentTint() const;

  bool IsRaycastTarget() const override { return raycastTarget; }
  void OnUiLayout(const UiNode& node) override;
  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  std::set<std::int64_t> pressedBy_;  // pointer ids
  mutable Ref<Graphic> ownGraphic_;   // the graphic on the same object, found once
};

}  // namespace fw::ui
