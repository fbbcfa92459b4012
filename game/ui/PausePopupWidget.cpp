/*
 * Runs the pause pop-up: it stops game time, offers three switches and a sensitivity slider, and
 * provides the ways out. The setting values live behind SettingsSwitches and SettingsKeys; a click
 * flips one there, then the widget redraws the label and the buttons. Show and Hide are a pair
 * that changes the pop-up, the top bar and the time scale together. Two static events announce a
 * resume request and a sensitivity change, so listeners can subscribe without holding the widget.
 */
#include "game/ui/PausePopupWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/LoadingWidget.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/SettingsSwitches.h"
#include "game/ui/TopBarWidget.h"

FW_COMPONENT(PausePopupWidget);

fw::Ref<PausePopupWidget> PausePopupWidget::Instance;
fw::Event<> PausePopupWidget::OnSensitivityChanged;
fw::Event<> PausePopupWidget::OnResumeButtonClicked;

namespace {
constexpr int kMenuScene = 1;
void Play(SoundType type) {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(type);
}
void SetText(const fw::Ref<fw::ui::Text>& label, const std::string& text) {
  if (label) label->set_text(text);
}
}  // namespace

void PausePopupWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &PausePopupWidget::Show);
  m.Add("Hide", &PausePopupWidget::Hide);
  m.Add("InitValues", &PausePopupWidget::InitValues);
  m.Add("MusicButtonClicked", &PausePopupWidget::MusicButtonClicked);
  m.Add("SoundButtonClicked", &PausePopupWidget::SoundButtonClicked);
  m.Add("TargetAssistButtonClicked", &PausePopupWidget::TargetAssistButtonClicked);
  m.Add("ReportProblemButtonClicked", &PausePopupWidget::ReportProblemButtonClicked);
  m.Add("PrivacyButtonClicked", &PausePopupWidget::PrivacyButtonClicked);
  m.Add("BackButtonClicked", &PausePopupWidget::BackButtonClicked);
  m.Add("SensitivtyChangeEventHandler", &PausePopupWidget::SensitivtyChangeEventHandler);
}

void PausePopupWidget::Visit(fw::Archive& a) {
  a("pausePopupWidget", pausePopupWidget);
  a("MusicButton", MusicButton);
  a("MusicButtonText", MusicButtonText);
  a("SoundButton", SoundButton);
  a("SoundButtonText", SoundButtonText);
  a("TargetAssistButton", TargetAssistButton);
  a("TargetAssistButtonText", TargetAssistButtonText);
  a("ReportButton", ReportButton);
  a("PrivacyButton", PrivacyButton);
  a("SensitivitySlider", SensitivitySlider);
  a("SensitivitySliderText", SensitivitySliderText);
}

void PausePopupWidget::Awake() {
  // Comparing with this lets the published instance pass through again without destroying itself.
  if (Instance && Instance.Get() != this) {
    fw::Object::Destroy(gameObject());
  } else {
    Instance = this;
  }
  fw::GameObject::DontDestroyOnLoad(gameObject());
}

void PausePopupWidget::OnEnable() {
  // A member pointer lets one helper wire all five buttons and skip missing ones. Replacing
  // instead of adding matters for the switches: with two handlers, one tap would flip the setting
  // twice and end where it began.
  auto bind = [this](const fw::Ref<fw::ui::Button>& button, void (PausePopupWidget::*handler)()) {
    if (!button) return;
    button->onClick.ReplaceListeners(this, [this, handler] { (this->*handler)(); });
  };
  bind(MusicButton, &PausePopupWidget::MusicButtonClicked);
  bind(SoundButton, &PausePopupWidget::SoundButtonClicked);
  bind(TargetAssistButton, &PausePopupWidget::TargetAssistButtonClicked);
  bind(ReportButton, &PausePopupWidget::ReportProblemButtonClicked);
  bind(PrivacyButton, &PausePopupWidget::PrivacyButtonClicked);
  if (SensitivitySlider) {
    SensitivitySlider->onValueChanged.ReplaceListeners(this, [this](float v) { SensitivtyChangeEventHandler(v); });
  }
  // The same settings can be changed on the settings screen, so they are read again on each
  // enable.
  InitValues();
}

void PausePopupWidget::OnDisable() {
  // The list holds pointers to the references, hence the double dereference. Removal is keyed on
  // this, the same owner that OnEnable passes when binding.
  for (const auto* button : {&MusicButton, &SoundButton, &TargetAssistButton, &ReportButton, &PrivacyButton})
    if (*button) (*button)->onClick.RemoveListener(this);
  if (SensitivitySlider) SensitivitySlider->onValueChanged.RemoveListener(this);
}

void PausePopupWidget::Show() {
  Play(SoundType::ButtonClick);
  // Refreshed before the root is activated, so the pop-up opens with current values even if they
  // changed while it was hidden.
  InitValues();
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  if (pausePopupWidget) pausePopupWidget->SetActive(true);
  // Scaled time stands still until Hide runs, so whatever must move while the pop-up is open needs
  // unscaled time.
  fw::Time::set_timeScale(0.0f);
}

void PausePopupWidget::Hide() {
  if (pausePopupWidget) pausePopupWidget->SetActive(false);
  if (TopBarWidget::Instance) TopBarWidget::Instance->Hide();
  // Sets 1 outright instead of restoring an earlier scale: a scale of 0.5 in force before Show
  // comes back as 1.
  fw::Time::set_timeScale(1.0f);
}

void PausePopupWidget::ShowSwitches() {
  SettingsSwitches::ShowSwitch(MusicButton.Get(), SettingsKeys::MusicSwitch);
  SettingsSwitches::ShowSwitch(SoundButton.Get(), SettingsKeys::SoundSwitch);
  SettingsSwitches::ShowSwitch(TargetAssistButton.Get(), SettingsKeys::TargetAssitSwitch);
}

void PausePopupWidget::InitValues() {
  SetText(MusicButtonText, SettingsSwitches::MusicLabel());
  SetText(SoundButtonText, SettingsSwitches::SoundLabel());
  SetText(TargetAssistButtonText, SettingsSwitches::TargetAssistLabel());
  ShowSwitches();
  if (SensitivitySlider) {
    // Setting the value silently keeps a mere refresh from running SensitivtyChangeEventHandler,
    // which would write the setting again and raise OnSensitivityChanged.
    SensitivitySlider->SetValueWithoutNotify(SettingsSwitches::Sensitivity());
    // Reads the value back from the slider, not from the settings, so the text matches the handle
    // if the slider adjusts what it was given.
    SetText(SensitivitySliderText, SettingsSwitches::SensitivityLabel(SensitivitySlider->value()));
  }
}

void PausePopupWidget::MusicButtonClicked() {
  Play(SoundType::ButtonClick);
  // The flip returns the new label text, so the text comes straight from the change; ShowSwitches
  // then updates the dimming from the stored keys.
  SetText(MusicButtonText, SettingsSwitches::FlipMusic());
  ShowSwitches();
}

void PausePopupWidget::SoundButtonClicked() {
  Play(SoundType::ButtonClick);
  SetText(SoundButtonText, SettingsSwitches::FlipSound());
  ShowSwitches();
}

void PausePopupWidget::TargetAssistButtonClicked() {
  Play(SoundType::ButtonClick);
  SetText(TargetAssistButtonText, SettingsSwitches::FlipTargetAssist());
  ShowSwitches();
}

void PausePopupWidget::ReportProblemButtonClicked() {
  // Nothing here closes the pop-up or restarts time; both wait until a listener calls Hide.
  OnResumeButtonClicked.Invoke();
  Play(SoundType::ButtonClick);
}

void PausePopupWidget::PrivacyButtonClicked() {
  // Time runs again before the loading panel appears and the scene load is requested, so neither
  // begins with game time stopped. Hide sets the same scale once more, which does no harm.
  fw::Time::set_timeScale(1.0f);
  if (LoadingWidget::Instance) LoadingWidget::Instance->Show();
  fw::SceneManager::LoadScene(kMenuScene);
  // This object survives the scene change, so without an explicit Hide the pop-up would stay open
  // over the menu.
  Hide();
  Play(SoundType::ButtonClick);
}

void PausePopupWidget::BackButtonClicked() {
  Hide();
  Play(SoundType::BackBtn);
}

void PausePopupWidget::SensitivtyChangeEventHandler(float value) {
  // Stored before the event is raised, because the event carries no value and its listeners have
  // to read the new sensitivity for themselves.
  SettingsSwitches::SetSensitivity(value);
  SetText(SensitivitySliderText, SettingsSwitches::SensitivityLabel(value));
  OnSensitivityChanged.Invoke();
}
