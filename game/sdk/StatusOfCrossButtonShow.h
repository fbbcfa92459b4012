#pragma once
// StatusOfCrossButtonShow: whether a screen shows the button that hides the
// cross-promotion icons.
enum class StatusOfCrossButtonShow : int {
  NO = 0,
  YES = 1,
};
