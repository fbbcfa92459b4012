#pragma once
// BannerSize: the size of a banner or native rectangle. No member has the value 0;
// the empty configuration leaves a size of 0, which maps to no network size.
#include <string_view>

enum class BannerSize : int {
  NONE = -1,
  Banner = 1,
  MediumRectangle = 2,
  IABBanner = 3,
  Leaderboard = 4,
  SmartBanner = 5,
};

// "Banner", "MediumRectangle", ... ; "NONE" for a value that is no member (0 included).
constexpr std::string_view MemberName(BannerSize value) {
  switch (value) {
    case BannerSize::Banner: return "Banner";
    case BannerSize::MediumRectangle: return "MediumRectangle";
    case BannerSize::IABBanner: return "IABBanner";
    case BannerSize::Leaderboard: return "Leaderboard";
    case BannerSize::SmartBanner: return "SmartBanner";
    case BannerSize::NONE: break;
  }
  return "NONE";
}
