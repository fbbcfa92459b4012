#pragma once
// UiLayout: where one element is, computed by walking up from it (for single
// queries; the per-frame pass, UiTree, places everything top-down instead).
#include <glm/vec2.hpp>

#include "engine/render/ScreenRect.h"

namespace fw {
class GameObject;
}

namespace fw::ui {

class Canvas;

struct UiPlacement {
  ScreenRect rect;                   // screen pixels
  glm::vec2 unitsToPixels{1.0f};        // per axis, for the element's children
  glm::vec2 parentUnitsToPixels{1.0f};  // for its own anchoredPosition and sizeDelta
  bool shown = false;                // active, and no zero scale up to the canvas
  Canvas* canvas = nullptr;          // the outermost canvas above (or the element)
};

class UiLayout {
 public:
  // Element scales below this are treated as 0 (hidden).
  static constexpr float kMinScale = 1e-6f;

  // On a screen of `screen` pixels whose safe area is `safe`. Without a canvas above,
  // the screen stands in for the parent at one pixel per unit.
  static UiPlacement Resolve(const GameObject* object, glm::vec2 screen, const ScreenRect& safe);
  // The same with the whole screen safe.
  static UiPlacement Resolve(const GameObject* object, glm::vec2 screen);
  // On the current UI screen size and safe area.
  static UiPlacement Resolve(const GameObject* object);
  // The overlap of two rectangles (zero size when they do not overlap).
  static ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b);
  static bool Overlaps(const ScreenRect& a, const ScreenRect& b);
};

}  // namespace fw::ui
