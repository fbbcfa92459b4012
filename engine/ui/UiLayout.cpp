/*
 * Finds the screen rectangle and unit scale of a single element. Resolve gathers the parents up to
 * the root, picks the outermost canvas, then walks back down, feeding each rectangle and scale
 * into the next. The shorter overloads only supply the screen size and safe area. Nothing is
 * cached, so a query costs the depth of the hierarchy.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiService.h"

namespace fw::ui {

UiPlacement UiLayout::Resolve(const GameObject* object) {
  return Resolve(object, glm::vec2(UiService::ScreenSize()), UiService::SafeArea());
}

UiPlacement UiLayout::Resolve(const GameObject* object, glm::vec2 screen) {
  return Resolve(object, screen, ScreenRect{0.0f, 0.0f, screen.x, screen.y});
}

UiPlacement UiLayout::Resolve(const GameObject* object, glm::vec2 screen, const ScreenRect& safe) {
  UiPlacement out;
  // Null gives the default placement, which is not shown and has no canvas.
  if (!object) return out;
  std::vector<const GameObject*> chain;  // the element first, its root last
  for (const GameObject* g = object; g; g = g->Parent()) chain.push_back(g);
  size_t top = chain.size();  // index of the outermost canvas
  // The last match wins, so top ends at the canvas nearest the root; canvases nested below it are
  // placed like ordinary elements.
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->GetComponent<Canvas>()) top = i;

  bool shown = object->activeInHierarchy();
  // Clears `shown` as a side effect, and returns the scale without its sign, so a mirrored element
  // keeps a positive size.
  auto scaleOf = [&](const GameObject* g) {
    const glm::vec3 s = g->transform()->localScale;
    if (std::abs(s.x) < kMinScale || std::abs(s.y) < kMinScale) shown = false;
    return glm::abs(glm::vec2(s.x, s.y));
  };

  ScreenRect rect{0, 0, screen.x, screen.y};
  glm::vec2 units(1.0f);
  glm::vec2 parentUnits(1.0f);
  size_t start = chain.size();
  if (top < chain.size()) {
    out.canvas = chain[top]->GetComponent<Canvas>();
    // Called just for the zero check: the canvas's units come from ScaleFor, not from its
    // localScale.
    scaleOf(chain[top]);
    units = glm::vec2(out.canvas->ScaleFor(screen, glm::vec2(safe.width, safe.height)));
    start = top;  // the canvas itself is placed: it fills the screen
  }
  // Goes from just below the canvas, or from the root when there is none, down to the element at
  // index 0.
  for (size_t i = start; i-- > 0;) {
    const GameObject* g = chain[i];
    const glm::vec2 s = scaleOf(g);
    rect = RectTransform::Compute(g->GetComponent<RectTransform>(), rect, units, s);
    if (const SafeArea* area = g->GetComponent<SafeArea>(); area && area->enabled()) rect = safe;
    // Taken before the element's own scale is applied, which affects its children's units but not
    // its own position. With a canvas scale of 2 and a panel scaled 0.5, the panel has 2 parent
    // units and its children 1.
    parentUnits = units;
    units *= s;
  }
  out.rect = rect;
  out.unitsToPixels = units;
  out.parentUnitsToPixels = parentUnits;
  out.shown = shown;
  return out;
}

ScreenRect UiLayout::Intersect(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
  // Rectangles apart would give a negative size: 0 to 10 against 20 to 30 yields 10 - 20, raised
  // to 0.
  return ScreenRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool UiLayout::Overlaps(const ScreenRect& a, const ScreenRect& b) {
  // Strict comparisons, so rectangles that merely share an edge do not overlap.
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

}  // namespace fw::ui
