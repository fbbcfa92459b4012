#pragma once
// UiNode: one visible element of the UI pass, as UiTree placed it this frame.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/ScreenRect.h"

namespace fw {
class GameObject;
}

namespace fw::ui {

class Canvas;
class Graphic;

struct UiNode {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it is drawn with
  ScreenRect rect;           // screen pixels, origin top-left
  // Screen pixels per layout unit (x, y) of this element's children: the canvas
  // scale times the scales of the element and its parents.
  glm::vec2 unitsToPixels{1.0f};
  bool clipped = false;  // when true only `clip` shows (and takes pointer input)
  ScreenRect clip;
  float alpha = 1.0f;         // product of the canvas groups above
  bool interactable = true;   // no canvas group above says otherwise
  bool blocksRaycasts = true;
  bool raycastTarget = false;  // some component of the element takes pointer input
  // The element's enabled graphics: UiTree::Graphics()[firstGraphic, +graphicCount).
  std::uint32_t firstGraphic = 0;
  std::uint32_t graphicCount = 0;
};

}  // namespace fw::ui
