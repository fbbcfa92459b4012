#pragma once
// PennantAdPosition: where a banner view of the Pennant ad network stand-in sits.
#include <glm/vec2.hpp>

namespace fw {

enum class PennantAdPosition : int {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

// The screen anchor of a position: (0, 0) top-left … (1, 1) bottom-right.
constexpr glm::vec2 PennantAdAnchor(PennantAdPosition position) {
  switch (position) {
    case PennantAdPosition::Top: return {0.5f, 0.0f};
    case PennantAdPosition::Bottom: return {0.5f, 1.0f};
    case PennantAdPosition::TopLeft: return {0.0f, 0.0f};
    case PennantAdPosition::TopRight: return {1.0f, 0.0f};
    case PennantAdPosition::BottomLeft: return {0.0f, 1.0f};
    case PennantAdPosition::BottomRight: return {1.0f, 1.0f};
    case PennantAdPosition::Center: break;
  }
  return {0.5f, 0.5f};
}

}  // namespace fw
