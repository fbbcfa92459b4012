#pragma once
// LumoNativeAlert: shows a native message box (LumoNativeAlertAndroid). The game's
// only one is "Rewarded video not available, Try again later.".
#include <string>

class LumoNativeAlert {
 public:
  LumoNativeAlert() = delete;
  static void showAlertBox(const std::string& msg);
};
