#pragma once
// PlaceholderName: a point in the game where an ad may be shown (a placement). The
// configuration names placements by their member names.
#include <array>
#include <string_view>

enum class PlaceholderName : int {
  NONE = -1,
  MainMenuPlay = 0,
  LvlSelectNext = 1,
  ItemSelectNext = 2,
  GamePlayComplete = 3,
  GamePlayFail = 4,
  SettingsBtn = 5,
  HomeBtn = 6,
  RetryBtn = 7,
  PauseBtn = 8,
  Location1 = 9,
  Location2 = 10,
  Location3 = 11,
  Location4 = 12,
  MainMenuRewarded = 13,
  LvlSelectionRewarded = 14,
  ItemSelectionRewarded = 15,
  LvlRetryRewarded = 16,
  RewardedLocation1 = 17,
  RewardedLocation2 = 18,
  RewardedLocation3 = 19,
};

// Member names by value 0..19.
inline constexpr std::array<std::string_view, 20> kPlaceholderNames = {
    "MainMenuPlay",     "LvlSelectNext",        "ItemSelectNext",        "GamePlayComplete",
    "GamePlayFail",     "SettingsBtn",          "HomeBtn",               "RetryBtn",
    "PauseBtn",         "Location1",            "Location2",             "Location3",
    "Location4",        "MainMenuRewarded",     "LvlSelectionRewarded",  "ItemSelectionRewarded",
    "LvlRetryRewarded", "RewardedLocation1",    "RewardedLocation2",     "RewardedLocation3",
};

// "MainMenuPlay", ... ; "NONE" for a value that is no member.
constexpr std::string_view MemberName(PlaceholderName value) {
  const int i = static_cast<int>(value);
  return i >= 0 && i < static_cast<int>(kPlaceholderNames.size()) ? kPlaceholderNames[static_cast<size_t>(i)]
                                                                   : std::string_view("NONE");
}
