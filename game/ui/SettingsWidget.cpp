/*
 * Connects the settings screen's buttons and slider to the stored values behind SettingsSwitches.
 * OnEnable binds the handlers and loads the controls; a switch press then flips its key and
 * redraws label and tint, while a slider move stores the value and raises OnSensitivityChanged.
 * The widget outlives scene loads, so `Instance` admits one object and a later copy destroys
 * itself.
 */
#include "game/ui/SettingsWidget.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/UrlOpener.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/SettingsSwitches.h"
#include "game/ui/TopBarWidget.h"

FW_COMPONENT(SettingsWidget);

fw::Ref<SettingsWidget> SettingsWidget::Instance;
// Static, so a listener can subscribe whether or not a widget is alive.
fw::Event<> SettingsWidget::OnSensitivityChanged;

namespace {
// Stays silent when there is no sound manager.
void Play(SoundType type) {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(type);
}
void SetText(const fw::Ref<fw::ui::Text>& label, const std::string& text) {
  if (label) label->set_text(text);
}
}  // namespace

void SettingsWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &SettingsWidget::Show);
  m.Add("Hide", &SettingsWidget::Hide);
  m.Add("InitValues", &SettingsWidget::InitValues);
  m.Add("MusicButtonClicked", &SettingsWidget::MusicButtonClicked);
  m.Add("SoundButtonClicked", &SettingsWidget::SoundButtonClicked);
  m.Add("TargetAssistButtonClicked", &SettingsWidget::TargetAssistButtonClicked);
  m.Add("ReportProblemButtonClicked", &SettingsWidget::ReportProblemButtonClicked);
  m.Add("PrivacyButtonClicked", &SettingsWidget::PrivacyButtonClicked);
  m.Add("BackButtonClicked", &SettingsWidget::BackButtonClicked);
  m.Add("SensitivtyChangeEventHandler", &SettingsWidget::SensitivtyChangeEventHandler);
}

void SettingsWidget::Visit(fw::Archive& a) {
  a("settingsWidget", settingsWidget);
  a("MusicButton", MusicButton);
  a("MusicButtonText", MusicButtonText);
  a("SoundButton", SoundButton);
  a("SoundButtonText", SoundButtonText);
  a("TargetAssistButton", TargetAssistButton);
  a("TargetAssistButtonText", TargetAssistButtonText);
  a("BackButton", BackButton);
  a("LanguageButton", LanguageButton);
  a("ReportButton", ReportButton);
  a("PrivacyButton", PrivacyButton);
  a("SensitivitySlider", SensitivitySlider);
  a("SensitivitySliderText", SensitivitySliderText);
  a("supportEmail", supportEmail);
  a("privacyPolicyUrl", privacyPolicyUrl);
}

void SettingsWidget::Awake() {
  // The comparison with `this` makes sure that only a different, living instance leads to the
  // destroy.
  if (Instance && Instance.Get() != this) {
    fw::Object::Destroy(gameObject());
  } else {
    Instance = this;
  }
  fw::GameObject::DontDestroyOnLoad(gameObject());
}

void SettingsWidget::OnEnable() {
  // Taking the handler as a member pointer lets one lambda serve all six buttons; a button the
  // scene does not have is skipped.
  auto bind = [this](const fw::Ref<fw::ui::Button>& button, void (SettingsWidget::*handler)()) {
    if (!button) return;
    button->onClick.ReplaceListeners(this, [this, handler] { (this->*handler)(); });
  };
  bind(MusicButton, &SettingsWidget::MusicButtonClicked);
  bind(SoundButton, &SettingsWidget::SoundButtonClicked);
  bind(TargetAssistButton, &SettingsWidget::TargetAssistButtonClicked);
  bind(ReportButton, &SettingsWidget::ReportProblemButtonClicked);
  bind(PrivacyButton, &SettingsWidget::PrivacyButtonClicked);
  bind(BackButton, &SettingsWidget::BackButtonClicked);
  if (SensitivitySlider) {
    // Bound apart from the buttons because this event carries the new value.
    SensitivitySlider->onValueChanged.ReplaceListeners(this, [this](float v) { SensitivtyChangeEventHandler(v); });
  }
  InitValues();
}

void SettingsWidget::OnDisable() {
  // LanguageButton is absent because OnEnable binds nothing to it.
  for (const auto* button : {&MusicButton, &SoundButton, &TargetAssistButton, &ReportButton, &PrivacyButton,
                             &BackButton})
    if (*button) (*button)->onClick.RemoveListener(this);
  if (SensitivitySlider) SensitivitySlider->onValueChanged.RemoveListener(this);
}

void SettingsWidget::Show() {
  // Read before the screen appears, so a switch flipped elsewhere, such as in the pause pop-up,
  // shows its current state at once.
  InitValues();
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  if (settingsWidget) settingsWidget->SetActive(true);
}

void SettingsWidget::Hide() {
  if (settingsWidget) settingsWidget->SetActive(false);
}

void SettingsWidget::ShowSwitches() {
  // Redraws all three switches, so each click handler can share this method.
  SettingsSwitches::ShowSwitch(MusicButton.Get(), SettingsKeys::MusicSwitch);
  SettingsSwitches::ShowSwitch(SoundButton.Get(), SettingsKeys::SoundSwitch);
  SettingsSwitches::ShowSwitch(TargetAssistButton.Get(), SettingsKeys::TargetAssitSwitch);
}

void SettingsWidget::InitValues() {
  SetText(MusicButtonText, SettingsSwitches::MusicLabel());
  SetText(SoundButtonText, SettingsSwitches::SoundLabel());
  SetText(TargetAssistButtonText, SettingsSwitches::TargetAssistLabel());
  ShowSwitches();
  if (SensitivitySlider) {
    // Without notifying: showing the stored value is not a change of it.
    SensitivitySlider->SetValueWithoutNotify(SettingsSwitches::Sensitivity());
    // Takes the value back from the slider, not from storage, so label and slider agree even if
    // the slider adjusts what it is given.
    SetText(SensitivitySliderText, SettingsSwitches::SensitivityLabel(SensitivitySlider->value()));
  }
}

void SettingsWidget::MusicButtonClicked() {
  Play(SoundType::ButtonClick);
  // The flip stores and applies the new state before it returns the label, so ShowSwitches must
  // come after it to read the new key.
  SetText(MusicButtonText, SettingsSwitches::FlipMusic());
  ShowSwitches();
}

void SettingsWidget::SoundButtonClicked() {
  // Called before the flip, so the click is requested under the sound setting that held until this
  // press.
  Play(SoundType::ButtonClick);
  SetText(SoundButtonText, SettingsSwitches::FlipSound());
  ShowSwitches();
}

void SettingsWidget::TargetAssistButtonClicked() {
  Play(SoundType::ButtonClick);
  SetText(TargetAssistButtonText, SettingsSwitches::FlipTargetAssist());
  ShowSwitches();
}

void SettingsWidget::ReportProblemButtonClicked() {
  Play(SoundType::ButtonClick);
  SendEmail();
}

void SettingsWidget::PrivacyButtonClicked() {
  Play(SoundType::ButtonClick);
  fw::UrlOpener::Open(privacyPolicyUrl);
}

void SettingsWidget::BackButtonClicked() {
  Play(SoundType::BackBtn);
  Hide();
}

void SettingsWidget::SensitivtyChangeEventHandler(float value) {
  // Stored before the event is raised, because listeners re-read the key and would otherwise get
  // the previous value.
  SettingsSwitches::SetSensitivity(value);
  SetText(SensitivitySliderText, SettingsSwitches::SensitivityLabel(value));
  OnSensitivityChanged.Invoke();
}

void SettingsWidget::SendEmail() {
  // Subject and body are escaped on their own: escaping the finished link would also change the
  // ":", "?", "&" and "=" that give it its structure. The line break at the end of the body
  // becomes "%0a".
  const std::string subject = MyEscapeURL("Ferrowind | Issue Report");
  const std::string body = MyEscapeURL("Describe your issue here\n");
  fw::UrlOpener::Open("mailto:" + supportEmail + "?subject=" + subject + "&body=" + body);
}

std::string SettingsWidget::MyEscapeURL(const std::string& url) {
  // "%" is in the set so that a literal percent sign is not read as the start of an escape: "5%"
  // becomes "5%25".
  static constexpr std::string_view kEscaped = "@\"&;:<>=?'/\\!#%+$,{}|^[]`";
  std::string out;
  out.reserve(url.size());
  for (const char c : url) {
    // Unsigned, so that UTF-8 bytes from 128 up compare as above 126 and print as two digits: "é"
    // (C3 A9) becomes "%c3%a9". A negative char would be sign-extended to more digits.
    const auto byte = static_cast<unsigned char>(c);
    // The space is byte 32, inside the plain range and not in kEscaped, so it needs its own
    // branch.
    if (byte == ' ') {
      out += "%20";
    } else if (byte < 32 || byte > 126 || kEscaped.find(c) != std::string_view::npos) {
      // Room for "%", two hex digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}
