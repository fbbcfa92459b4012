#pragma once
// RectTransform: the 2D layout of a UI element, next to the object's Transform.
//
// Coordinates follow the screen: x to the right, y DOWN. Anchors and pivot are
// fractions of a rectangle with (0, 0) its top-left and (1, 1) its bottom-right
// corner; anchoredPosition and sizeDelta are layout units (Canvas.h: a unit is
// `scale` pixels, times the scales of the parents).
//
//   anchor box   = the parent's rectangle between anchorMin and anchorMax
//   size         = anchor box size + sizeDelta
//   pivot point  = the anchor box point at `pivot`, moved by anchoredPosition
//   rectangle    = size placed so that its own `pivot` point is the pivot point
//
// So anchors (0.5, 0.5) with sizeDelta (200, 80) is a 200 × 80 box centred on the
// parent, and anchorMin (0, 0), anchorMax (1, 1), sizeDelta (0, 0) fills the parent.
//
// Scale comes from the object's Transform localScale (x and y): the rectangle and
// everything below it scale round the pivot; a scale of 0 on either axis hides the
// element and its children (they are neither drawn nor hit). Transform position and
// rotation are not used by the UI. An object under a canvas without a RectTransform
// fills its parent.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenRect.h"

namespace fw::ui {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The element's rectangle on the current screen (UiService::ScreenSize), from the
  // parents up to the outermost canvas. Costs a walk up the hierarchy.
  ScreenRect GetScreenRect() const;
  // Pixels per unit (x, y) of this element's anchoredPosition and sizeDelta.
  glm::vec2 ParentUnitsToPixels() const;
  // Active in the hierarchy and no zero scale on the way up.
  bool IsShown() const;

  // Fills the parent with `inset` units of margin on every side.
  void Stretch(float inset = 0.0f);
  // Fixed size at an anchor point: anchorMin = anchorMax = pivot = `anchor`.
  void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

  // The rectangle of an element inside `parent` (screen pixels), whose layout units
  // are `parentUnitsToPixels` pixels (per axis), with the element's own scale
  // `scale`. `rt` null fills the parent.
  static ScreenRect Compute(const RectTransform* rt, const ScreenRect& parent, glm::vec2 parentUnitsToPixels,
                            glm::vec2 scale);

  void Visit(Archive& a) override;
};

}  // namespace fw::ui
