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
// screenMatchMode Expand instead takes the smaller of the two ratios, measured on the
// safe area (UiService::SafeArea): the whole reference box always fits inside the
// safe area, and on other shapes the canvas is larger than the reference on one axis
// (1280 × 960 units on 4:3, 1600 × 720 on 20:9), which anchored elements spread into.
// The menus use it: their screens are laid out in the reference box and never shrink
// below it.
//
// The canvas fills the screen (UiService::ScreenSize); its own RectTransform, if it
// has one, is ignored. A zero scale of the canvas object hides the whole canvas.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace fw::ui {

class Canvas : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 width … 1 height
  float scaleFactor = 1.0f;         // ConstantPixelSize only
  int sortOrder = 0;

  // Pixels per layout unit on a screen of that size whose safe area has `safePixels`
  // (Expand only; the one-argument form takes the whole screen as safe).
  float ScaleFor(glm::vec2 screenPixels, glm::vec2 safePixels) const;
  float ScaleFor(glm::vec2 screenPixels) const { return ScaleFor(screenPixels, screenPixels); }
  // On the current screen.
  float scale() const;
  // Size of the canvas in layout units on the current screen.
  glm::vec2 sizeInUnits() const;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;
};

}  // namespace fw::ui
