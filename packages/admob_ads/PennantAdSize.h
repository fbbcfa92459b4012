#pragma once
// PennantAdSize: the banner sizes of the Pennant ad network stand-in, in layout units
// of a 1280 × 720 reference screen. SmartBanner spans the screen's width.
#include <glm/vec2.hpp>

namespace fw {

enum class PennantAdSize : int {
  Banner = 0,           // 320 × 50
  MediumRectangle = 1,  // 300 × 250
  IABBanner = 2,        // 468 × 60
  Leaderboard = 3,      // 728 × 90
  SmartBanner = 4,      // full width × 50
};

// Width and height in layout units; a width of 0 means "the whole screen width".
constexpr glm::vec2 PennantAdSizeUnits(PennantAdSize size) {
  switch (size) {
    case PennantAdSize::MediumRectangle: return {300.0f, 250.0f};
    case PennantAdSize::IABBanner: return {468.0f, 60.0f};
    case PennantAdSize::Leaderboard: return {728.0f, 90.0f};
    case PennantAdSize::SmartBanner: return {0.0f, 50.0f};
    case PennantAdSize::Banner: break;
  }
  return {320.0f, 50.0f};
}

}  // namespace fw
