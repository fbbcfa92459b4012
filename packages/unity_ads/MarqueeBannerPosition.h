/*
 * Names seven screen places and maps each to an anchor at compile time or run time. TOP_RIGHT, for
 * example, gives (1, 0), since y grows downwards.
 */
#pragma once
// MarqueeBannerPosition: where the Marquee banner sits on the screen.
#include <glm/vec2.hpp>

namespace fw {

enum class MarqueeBannerPosition : int {
  TOP_LEFT = 0,
  TOP_CENTER = 1,
  TOP_RIGHT = 2,
  BOTTOM_LEFT = 3,
  BOTTOM_CENTER = 4,
  BOTTOM_RIGHT = 5,
  CENTER = 6,
};

// The screen anchor: (0, 0) top-left … (1, 1) bottom-right.
constexpr glm::vec2 MarqueeBannerAnchor(MarqueeBannerPosition position) {
  switch (position) {
    case MarqueeBannerPosition::TOP_LEFT: return {0.0f, 0.0f};
    case MarqueeBannerPosition::TOP_CENTER: return {0.5f, 0.0f};
    case MarqueeBannerPosition::TOP_RIGHT: return {1.0f, 0.0f};
    case MarqueeBannerPosition::BOTTOM_LEFT: return {0.0f, 1.0f};
    case MarqueeBannerPosition::BOTTOM_CENTER: return {0.5f, 1.0f};
    case MarqueeBannerPosition::BOTTOM_RIGHT: return {1.0f, 1.0f};
    // CENTER leaves the switch for the final return, which also answers an int cast to no listed
    // value.
    case MarqueeBannerPosition::CENTER: break;
  }
  return {0.5f, 0.5f};
}

}  // namespace fw
