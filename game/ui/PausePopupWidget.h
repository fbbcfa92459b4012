#pragma once
// PausePopupWidget: the pause pop-up of a mission — the same three switches and slider
// as the settings screen, a resume button (`ReportButton`) and a button back to the
// menu (`PrivacyButton`). It stops game time while open. It survives scene loads (it
// is placed in the menu scene and used by the missions): the first instance publishes
// `Instance`, a later copy destroys its object, and both are kept across loads.
//
// Switches and slider behave as on the settings screen (SettingsWidget.h) and raise
// this screen's OnSensitivityChanged. The player listens to OnResumeButtonClicked and
// calls Hide() when it resumes.
//
// Lifecycle
//   Awake      single instance, kept across loads.
//   OnEnable   replaces the handlers of the five buttons and of the slider; InitValues().
//   OnDisable  removes them.
// Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class PausePopupWidget : public fw::Behaviour {
 public:
  static fw::Ref<PausePopupWidget> Instance;
  static fw::Event<> OnSensitivityChanged;
  static fw::Event<> OnResumeButtonClicked;

  // Scene data.
  fw::Ref<fw::GameObject> pausePopupWidget;  // the pop-up's root
  fw::Ref<fw::ui::Button> MusicButton;
  fw::Ref<fw::ui::Text> MusicButtonText;
  fw::Ref<fw::ui::Button> SoundButton;
  fw::Ref<fw::ui::Text> SoundButtonText;
  fw::Ref<fw::ui::Button> TargetAssistButton;
  fw::Ref<fw::ui::Text> TargetAssistButtonText;
  fw::Ref<fw::ui::Button> ReportButton;   // resume
  fw::Ref<fw::ui::Button> PrivacyButton;  // return to the menu
  fw::Ref<fw::ui::Slider> SensitivitySlider;
  fw::Ref<fw::ui::Text> SensitivitySliderText;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // ButtonClick, shows the top bar and the pop-up, time scale 0.
  void Show();
  // Hides the pop-up and the top bar, time scale 1.
  void Hide();
  void InitValues();
  // Each switch's button dimmed while its key is "off" (SettingsSwitches::ShowSwitch).
  void ShowSwitches();

  void MusicButtonClicked();
  void SoundButtonClicked();
  void TargetAssistButtonClicked();
  // Resume: raises OnResumeButtonClicked, ButtonClick.
  void ReportProblemButtonClicked();
  // Return to the menu: time scale 1, the loading panel, load the menu scene (build
  // index 1), Hide(), ButtonClick. Nothing of the mission is recorded.
  void PrivacyButtonClicked();
  // Hide(), BackBtn. Not attached by code.
  void BackButtonClicked();
  void SensitivtyChangeEventHandler(float value);
};
