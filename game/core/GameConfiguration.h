#pragma once
// The two mission preferences of the HUD, stored as ints 1 (on) / 0 (off).
// Separate from the settings screens' string switches ("TargetAssit" etc.):
// nothing copies one into the other. The keys are declared in SettingsKeys.
#include "game/core/SettingsKeys.h"

class GameConfiguration {
 public:
  GameConfiguration() = delete;

  static constexpr const char* autoFirePref = SettingsKeys::AutoFire.key;
  static constexpr const char* targetAssistPref = SettingsKeys::TargetAssist.key;

  static void SetAutoFire(int val);
  // The int under "AutoFire"; 0 when absent.
  static int GetAutoFirePref();
  static void SetTargetAssist(int val);
  // The int under "TargetAssist"; 1 when absent.
  static int GetTargetAssist();
};
