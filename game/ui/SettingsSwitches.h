#pragma once
// SettingsSwitches: the switches and the sensitivity value shared by the settings
// screen and the pause pop-up.
//
// Each switch is stored as the string "on"/"off" (default "on") under its screen key
// and, when flipped, also sets what it names in the game:
//   "Music"        → LumoSoundManager::SetMusicValue(1/0); the music source stops at
//                    once, or plays its clip again at once
//   "Sound"        → LumoSoundManager::SetSoundValue(1/0)
//   "TargetAssit"  → the mission's int "TargetAssist" (GameConfiguration)
// The keys stay separate: nothing is copied between them except by a flip.
// Sound-manager steps are skipped when there is no manager. Main thread only.
#include <string>

#include <glm/vec4.hpp>

#include "engine/prefs/Setting.h"

namespace fw::ui {
class Button;
}

class SettingsSwitches {
 public:
  SettingsSwitches() = delete;

  // Whether a switch (SettingsKeys::MusicSwitch, SoundSwitch, TargetAssitSwitch) is "on".
  static bool IsOn(const fw::Setting<std::string>& key);
  // A switch's button looks on or off, not only its label: full colour while its key
  // is "on", dimmed while "off" (still pressable).
  static constexpr glm::vec4 kOffTint{0.42f, 0.44f, 0.5f, 1.0f};
  static void ShowSwitch(fw::ui::Button* button, const fw::Setting<std::string>& key);

  // The labels as the screens show them ("MUSIC: On", "Sound: Off", "TargetAssit: On").
  static std::string MusicLabel();
  static std::string SoundLabel();
  static std::string TargetAssistLabel();

  // Flip a switch (see above); return the new label.
  static std::string FlipMusic();
  static std::string FlipSound();
  static std::string FlipTargetAssist();

  static float Sensitivity();
  // Stores the value.
  static void SetSensitivity(float value);
  // "X" + the value with two decimals, halves away from zero ("X0.75", "X0.13" at
  // 0.125), always with "." (NumberText::Fixed).
  static std::string SensitivityLabel(float value);
};
