#pragma once
// Rectangles used by the 2D side of rendering.
#include <glm/vec2.hpp>

namespace fw {

// A rectangle in screen pixels: origin at the top-left corner of the screen, x to the
// right, y downwards. Used for UI geometry, clip rectangles and text layout boxes.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const ScreenRect&) const = default;
};

// A rectangle of texture coordinates. (0,0) is the top-left texel of the picture as
// it was loaded, (1,1) the bottom-right; render-target textures follow the same rule.
struct UvRect {
  glm::vec2 min{0.0f, 0.0f};
  glm::vec2 max{1.0f, 1.0f};
  bool operator==(const UvRect&) const = default;
};

}  // namespace fw
