/*
 * Turns anchors, pivot, offset and size into a screen rectangle, and offers two shortcuts for
 * common placements. Compute is the plain arithmetic for one element inside a given parent
 * rectangle; the queries on an instance go through UiLayout::Resolve instead.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiLayout.h"

namespace fw::ui {

FW_COMPONENT(RectTransform);

// A null rt fills the parent. For example, in an 800 by 600 parent at the origin with 2 pixels per
// unit, anchors and pivot (1, 1), position (-10, -10) and size (100, 50) give a pivot point of
// (780, 580) and a 200 by 100 rectangle at (580, 480).
ScreenRect RectTransform::Compute(const RectTransform* rt, const ScreenRect& parent, glm::vec2 units, glm::vec2 scale) {
  const glm::vec2 p0(parent.x, parent.y);
  const glm::vec2 psize(parent.width, parent.height);
  const glm::vec2 amin = rt ? rt->anchorMin : glm::vec2(0.0f);
  const glm::vec2 amax = rt ? rt->anchorMax : glm::vec2(1.0f);
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  const glm::vec2 sizeDelta = rt ? rt->sizeDelta : glm::vec2(0.0f);
  const glm::vec2 offset = rt ? rt->anchoredPosition : glm::vec2(0.0f);

  const glm::vec2 boxMin = p0 + amin * psize;
  const glm::vec2 boxMax = p0 + amax * psize;
  glm::vec2 size = (boxMax - boxMin) + sizeDelta * units;
  const glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + offset * units;
  // Scaling after the pivot point is fixed makes the element grow or shrink around its pivot. A
  // negative scale acts by its size only and does not mirror.
  size *= glm::abs(scale);
  // A negative sizeDelta larger than the anchor box would otherwise give a negative size.
  size = glm::max(size, glm::vec2(0.0f));
  const glm::vec2 min = pivotPoint - pivot * size;
  return ScreenRect{min.x, min.y, size.x, size.y};
}

ScreenRect RectTransform::GetScreenRect() const { return UiLayout::Resolve(gameObject()).rect; }

glm::vec2 RectTransform::ParentUnitsToPixels() const { return UiLayout::Resolve(gameObject()).parentUnitsToPixels; }

bool RectTransform::IsShown() const { return UiLayout::Resolve(gameObject()).shown; }

// The centred pivot splits the size change evenly: an inset of 10 in a 200 unit wide parent leaves
// 180, with 10 free on each side.
void RectTransform::Stretch(float inset) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  pivot = glm::vec2(0.5f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(-2.0f * inset);
}

// Sharing one value ties matching points together: with anchor (1, 0) the element's top right
// corner sits at position from the parent's top right corner.
void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Visit(Archive& a) {
  a("anchorMin", anchorMin);
  a("anchorMax", anchorMax);
  a("pivot", pivot);
  a("anchoredPosition", anchoredPosition);
  a("sizeDelta", sizeDelta);
}

}  // namespace fw::ui
