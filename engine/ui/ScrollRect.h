#pragma once
// ScrollRect: a scroll view. `content` (a child of the viewport) moves with drags
// and the mouse wheel along the enabled axes; only the part inside `viewport` (or the
// scroll view's own rectangle when no viewport is set) is drawn and takes pointer
// input. With `clamped` the content cannot be pulled past its edges: a content
// larger than the viewport always covers it, a smaller one stays at the top/left.
//
// A press that starts on a button inside the content and turns into a drag scrolls
// the view; the button then gets its pointer-up and no click.
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/ScreenRect.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/UiBehaviour.h"

namespace fw::ui {

class ScrollRect : public UiBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  bool clamped = true;
  bool raycastTarget = true;
  float scrollSensitivity = 40.0f;  // layout units per wheel step

  // Moves the content by `pixels` (screen pixels; disabled axes are ignored), then
  // clamps it.
  void ScrollBy(glm::vec2 pixels);
  // Pulls the content back inside its limits (when `clamped`).
  void Clamp();
  // The viewport's rectangle on screen.
  ScreenRect ViewRect() const;
  bool IsDragging() const { return dragging_; }

  bool IsRaycastTarget() const override { return raycastTarget; }
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnScroll(PointerEventData& event) override;
  void Visit(Archive& a) override;

 private:
  bool dragging_ = false;
};

}  // namespace fw::ui
