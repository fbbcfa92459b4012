#pragma once
// Names of settings-store keys shared by several screens (declared in SettingsKeys).
#include "game/core/SettingsKeys.h"

class Constants {
 public:
  Constants() = delete;

  // int; 1 once the weapon-ownership keys have been initialised by the shop.
  static constexpr const char* ISFIRSTPLAY = SettingsKeys::FirstPlay.key;
};
