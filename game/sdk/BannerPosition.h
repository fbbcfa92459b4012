#pragma once
// BannerPosition: where a banner or native rectangle sits on the screen. The
// configuration's texts ("TopCentre", ...) convert through LumoUtils.
#include <string_view>

enum class BannerPosition : int {
  NONE = -1,
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

// "Top", "Bottom", ... ; "NONE" for a value that is no member.
constexpr std::string_view MemberName(BannerPosition value) {
  switch (value) {
    case BannerPosition::Top: return "Top";
    case BannerPosition::Bottom: return "Bottom";
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomRight: return "BottomRight";
    case BannerPosition::Center: return "Center";
    case BannerPosition::NONE: break;
  }
  return "NONE";
}
