/*
 * Turns pointer drags and wheel steps into changes of the content's anchoredPosition. Both inputs
 * go through ScrollBy in screen pixels, which converts them to the content's layout units and ends
 * in Clamp. Positions are resolved afresh from the hierarchy for each call, so no rectangle is
 * kept between events.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace fw::ui {

FW_COMPONENT(ScrollRect);

ScreenRect ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return UiLayout::Resolve(v->gameObject()).rect;
  return UiLayout::Resolve(gameObject()).rect;
}

void ScrollRect::ScrollBy(glm::vec2 pixels) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) pixels.x = 0;
  if (!vertical) pixels.y = 0;
  // The units of the content's parent, since anchoredPosition is measured in those: at 2 pixels
  // per unit a 30 pixel drag adds 15. A zero scale above gives 0 here, and that axis is then left
  // alone instead of divided by zero.
  const glm::vec2 units = UiLayout::Resolve(c->gameObject()).parentUnitsToPixels;
  if (units.x > 0) c->anchoredPosition.x += pixels.x / units.x;
  if (units.y > 0) c->anchoredPosition.y += pixels.y / units.y;
  Clamp();
}

void ScrollRect::Clamp() {
  RectTransform* c = content.Get();
  if (!c || !clamped) return;
  // Resolved after the move in ScrollBy, so the rectangle already includes it.
  const UiPlacement placed = UiLayout::Resolve(c->gameObject());
  const ScreenRect r = placed.rect;
  const ScreenRect v = ViewRect();
  // Per axis: the offset that brings the content back inside its limits.
  auto fix = [](float start, float size, float viewStart, float viewSize) {
    // Content that fits is pinned to the view's start. Otherwise, with a view from 0 to 200 and
    // content 500 long at -350, the content ends at 150 and the result is +50.
    if (size <= viewSize) return viewStart - start;
    if (start > viewStart) return viewStart - start;
    if (start + size < viewStart + viewSize) return viewStart + viewSize - (start + size);
    return 0.0f;
  };
  glm::vec2 offset(0.0f);
  if (horizontal) offset.x = fix(r.x, r.width, v.x, v.width);
  if (vertical) offset.y = fix(r.y, r.height, v.y, v.height);
  const glm::vec2 units = placed.parentUnitsToPixels;
  if (units.x > 0) c->anchoredPosition.x += offset.x / units.x;
  if (units.y > 0) c->anchoredPosition.y += offset.y / units.y;
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& event) { ScrollBy(event.delta); }

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& event) {
  // Sensitivity is in layout units while ScrollBy wants pixels: 40 units at 2 pixels per unit move
  // 80 pixels per step.
  const glm::vec2 units = UiLayout::Resolve(gameObject()).unitsToPixels;
  // Wheel away from the user shows what is above: the content moves down.
  glm::vec2 px(-event.scrollDelta.x * scrollSensitivity * units.x, event.scrollDelta.y * scrollSensitivity * units.y);
  if (!vertical && horizontal && px.x == 0) px.x = px.y;  // a plain wheel scrolls a sideways list
  ScrollBy(px);
}

void ScrollRect::Visit(Archive& a) {
  a("content", content);
  a("viewport", viewport);
  a("horizontal", horizontal);
  a("vertical", vertical);
  a("clamped", clamped);
  a("raycastTarget", raycastTarget);
  a("scrollSensitivity", scrollSensitivity);
}

}  // namespace fw::ui
