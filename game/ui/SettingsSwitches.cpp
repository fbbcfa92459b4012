/*
 * Reads, flips and labels three stored switches and passes the sensitivity value through, keeping
 * no state of its own. A flip first writes the inverted string to the key, then pushes the result
 * to the sound manager or GameConfiguration, and finally builds the label from the key again. The
 * caller gets only the text and redraws its button separately, for example with ShowSwitch.
 */
#include "game/ui/SettingsSwitches.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/GameConfiguration.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/NumberText.h"
#include "game/core/SettingsKeys.h"

namespace {
std::string Label(const char* prefix, bool on) { return std::string(prefix) + (on ? "On" : "Off"); }

// Stores the flipped value; returns it.
bool Flip(const fw::Setting<std::string>& key) {
  const bool on = !SettingsSwitches::IsOn(key);
  key.Set(on ? "on" : "off");
  return on;
}
}  // namespace

// An exact match: "On" or "1" counts as off, and the next flip then stores "on".
bool SettingsSwitches::IsOn(const fw::Setting<std::string>& key) { return key.Get() == "on"; }

void SettingsSwitches::ShowSwitch(fw::ui::Button* button, const fw::Setting<std::string>& key) {
  if (button) button->normalColor = IsOn(key) ? glm::vec4(1.0f) : kOffTint;
}

std::string SettingsSwitches::MusicLabel() { return Label("MUSIC: ", IsOn(SettingsKeys::MusicSwitch)); }
std::string SettingsSwitches::SoundLabel() { return Label("Sound: ", IsOn(SettingsKeys::SoundSwitch)); }
std::string SettingsSwitches::TargetAssistLabel() { return Label("TargetAssit: ", IsOn(SettingsKeys::TargetAssitSwitch)); }

std::string SettingsSwitches::FlipMusic() {
  const bool on = Flip(SettingsKeys::MusicSwitch);
  // The key is already written here, so the choice is kept even without a manager.
  if (LumoSoundManager* sound = LumoSoundManager::instance.Get()) {
    sound->SetMusicValue(on ? 1 : 0);
    if (!on) {
      sound->StopBgMusic();
    } else if (sound->_audioSourceMusic && sound->_audioSourceMusic->clip) {
      // Play is reached only with a source that has a clip; otherwise just the value is set.
      sound->_audioSourceMusic->Play();
    }
  }
  return MusicLabel();
}

std::string SettingsSwitches::FlipSound() {
  const bool on = Flip(SettingsKeys::SoundSwitch);
  if (LumoSoundManager::instance) LumoSoundManager::instance->SetSoundValue(on ? 1 : 0);
  return SoundLabel();
}

std::string SettingsSwitches::FlipTargetAssist() {
  const bool on = Flip(SettingsKeys::TargetAssitSwitch);
  // The mission's int is separate from the switch's string key, so a flip has to write both.
  GameConfiguration::SetTargetAssist(on ? 1 : 0);
  return TargetAssistLabel();
}

float SettingsSwitches::Sensitivity() { return SettingsKeys::Sensitivity.Get(); }

void SettingsSwitches::SetSensitivity(float value) { SettingsKeys::Sensitivity.Set(value); }

std::string SettingsSwitches::SensitivityLabel(float value) {
  std::string label = "X";  // appended, not "X" + text: g++ 12 warns falsely on that at -O3
  label += NumberText::Fixed(value, 2);
  return label;
}
