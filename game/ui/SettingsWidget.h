#pragma once
// SettingsWidget: the settings screen, opened from the top bar — switches for music,
// sound and target assist, the look-sensitivity slider, the issue-report mail and the
// privacy-policy page. It survives scene loads: the first instance publishes
// `Instance`, a later copy destroys its object, and both are kept across loads (so it
// must be a root object).
//
// Stored values: "Music", "Sound", "TargetAssit" (strings "on"/"off", default "on")
// and "Sensitivity" (float, default 0.75). A switch also sets what it names in the
// game: music → LumoSoundManager::SetMusicValue and the music stops or starts again
// at once; sound → SetSoundValue; target assist → the mission's int "TargetAssist"
// (GameConfiguration). Each key keeps its own value and type.
//
// Lifecycle
//   Awake      single instance, kept across loads (see above).
//   OnEnable   replaces the handlers of its buttons and of the slider; InitValues().
//   OnDisable  removes them.
// Main thread only.
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class SettingsWidget : public fw::Behaviour {
 public:
  static fw::Ref<SettingsWidget> Instance;
  // Raised after every change of the slider (the look controller re-reads "Sensitivity").
  static fw::Event<> OnSensitivityChanged;

  // Scene data.
  fw::Ref<fw::GameObject> settingsWidget;  // the screen's root
  fw::Ref<fw::ui::Button> MusicButton;
  fw::Ref<fw::ui::Text> MusicButtonText;
  fw::Ref<fw::ui::Button> SoundButton;
  fw::Ref<fw::ui::Text> SoundButtonText;
  fw::Ref<fw::ui::Button> TargetAssistButton;
  fw::Ref<fw::ui::Text> TargetAssistButtonText;
  fw::Ref<fw::ui::Button> BackButton;
  fw::Ref<fw::ui::Button> LanguageButton;  // no behaviour
  fw::Ref<fw::ui::Button> ReportButton;
  fw::Ref<fw::ui::Button> PrivacyButton;
  fw::Ref<fw::ui::Slider> SensitivitySlider;  // its range is scene data
  fw::Ref<fw::ui::Text> SensitivitySliderText;
  // Settings of the scene: where the issue report goes and the privacy-policy page.
  std::string supportEmail;
  std::string privacyPolicyUrl;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // InitValues(), shows the top bar and the screen.
  void Show();
  void Hide();
  // The three labels, the slider and its label from the stored values.
  void InitValues();
  // Each switch's button dimmed while its key is "off" (SettingsSwitches::ShowSwitch).
  void ShowSwitches();

  void MusicButtonClicked();
  void SoundButtonClicked();
  void TargetAssistButtonClicked();
  void ReportProblemButtonClicked();
  void PrivacyButtonClicked();
  void BackButtonClicked();
  void SensitivtyChangeEventHandler(float value);

  // Opens "mailto:<supportEmail>?subject=Ferrowind%20%7c%20Issue%20Report&body=..."
  // with the device's mail application.
  void SendEmail();
  // Percent-escapes the UTF-8 bytes of `url` below 32 or above 126, the space ("%20")
  // and @ " & ; : < > = ? ' / \ ! # % + $ , { } | ^ [ ] ` with lower-case hex digits.
  static std::string MyEscapeURL(const std::string& url);
};
