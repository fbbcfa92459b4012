#pragma once
// Canvas: the root of a screen-space UI. Everything below it is laid out in layout
// units and drawn over the 3D picture, in hierarchy order (later siblings on top);
// canvases are drawn by ascending sortOrder (equal orders: the one enabled first
// below). A canvas inside another canvas is an ordinary element of the outer one.
//
// Scaling (ScaleWithScreenSize, the default): one layout unit is `scale` pixels,
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// with the reference resolution 1280 × 720 and matchWidthOrHeight 0.5: a geometric
// blend of the width and height ratios. At 1280 × 720 a unit is one pixel; at
// 1920 × 1080 it is 1.5; on a 4:3 1024 × 768 screen about 0.924, so the canvas is
// about 1108 × 831 units and anchored elements spread to its edges. 0 matches the
// width only, 1 the height only. ConstantPixelSize uses `scaleFactor` everywhere.
//
// The canvas fills the screen (UiService::ScreenSize); its own RectTransform, if it
// has one, is ignored. A zero scale of the canvas object hides the whole canvas.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace fw::ui {

class Canvas : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;  // 0 width … 1 height
  float scaleFactor = 1.0f;         // ConstantPixelSize only
  int sortOrder = 0;

  // Pixels per layout unit on a screen of that size.
  float ScaleFor(glm::vec2 screenPixels) const;
  // On the current screen.
  float scale() const;
  // Size of the canvas in layout units on the current screen.
  glm::vec2 sizeInUnits() const;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;
};

}  // namespace fw::ui
