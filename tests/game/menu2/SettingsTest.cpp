// The settings screen in the real menu scene: labels, the three switches and what each
// also sets, the sensitivity slider and its event, the issue-report mail, the privacy
// page, and the single instance kept across scene loads.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/UrlOpener.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameConfiguration.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/SettingsSwitches.h"
#include "game/ui/SettingsWidget.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

// Works the settings screen through its buttons and slider and compares labels, stored values,
// sounds and opened addresses. Open loads the menu and shows the screen; values that should appear
// at opening are stored before that call. A switch can write to more than one place, for instance
// a string for this screen and an integer for the mission, and the tests check these separately.
// The pause pop-up has the same switches and slider, so some tests compare the two screens. The
// escaping function needs no scene and is tested on its own.
constexpr const char* kBox = "SettingsWidget/Root/Shade/Safe/Box/";

class SettingsTest : public MenuScreens {
 protected:
  SettingsWidget& Open() {
    OpenMenu();
    SettingsWidget::Instance->Show();
    return *SettingsWidget::Instance;
  }
  std::string Box(const char* child) { return std::string(kBox) + child; }
};

TEST_F(SettingsTest, FreshInstallReadsAllOnAndX075) {
  SettingsWidget& s = Open();
  EXPECT_EQ(Label(Box("MusicButton/Label")), "MUSIC: On");
  EXPECT_EQ(Label(Box("SoundButton/Label")), "Sound: On");
  EXPECT_EQ(Label(Box("TargetAssistButton/Label")), "TargetAssit: On");
  EXPECT_EQ(Label(Box("SensitivityValue")), "X0.75");
  EXPECT_FLOAT_EQ(s.SensitivitySlider->value(), 0.75f);
  // Giving the slider its starting value must not go through the path that stores a change, or
  // merely opening the screen would write the default.
  EXPECT_FALSE(fw::Prefs::HasKey("Sensitivity")) << "showing the value stores nothing";
}

TEST_F(SettingsTest, StoredValuesAreShownWhenTheScreenOpens) {
  // Stored ahead of Open, because the screen reads them when it is shown. Sound is left out on
  // purpose, to show that a missing key reads as on.
  fw::Prefs::SetString("Music", "off");
  fw::Prefs::SetString("TargetAssit", "off");
  fw::Prefs::SetFloat("Sensitivity", 1.25f);
  Open();
  EXPECT_EQ(Label(Box("MusicButton/Label")), "MUSIC: Off");
  EXPECT_EQ(Label(Box("SoundButton/Label")), "Sound: On");
  EXPECT_EQ(Label(Box("TargetAssistButton/Label")), "TargetAssit: Off");
  EXPECT_EQ(Label(Box("SensitivityValue")), "X1.25");
}

TEST_F(SettingsTest, TheMusicSwitchStopsAndRestartsTheMusicAndSetsTheSoundManager) {
  Open();
  ASSERT_TRUE(LumoSoundManager::instance);
  // The music must really be playing first, otherwise finding it stopped after the click would
  // prove nothing.
  LumoSoundManager::instance->PlayBGMusic(SoundType::MainMenu);
  fw::AudioSource& music = *LumoSoundManager::instance->_audioSourceMusic;
  ASSERT_TRUE(music.isPlaying());
  Heard();
  Click(Box("MusicButton"));
  EXPECT_EQ(fw::Prefs::GetString("Music", ""), "off");
  EXPECT_EQ(Label(Box("MusicButton/Label")), "MUSIC: Off");
  EXPECT_FALSE(LumoSoundManager::instance->IsMusicON());
  // Only the click is expected: Heard leaves out stop events, so the end of the music is checked
  // on the source instead.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"ButtonClick"}));
  EXPECT_FALSE(music.isPlaying()) << "the music stops at once";
  // Asking for music while the switch is off must start no clip at all.
  LumoSoundManager::instance->PlayBGMusic(SoundType::MainMenu);
  EXPECT_TRUE(Heard().empty()) << "no music while the switch is off";
  Click(Box("MusicButton"));
  EXPECT_EQ(fw::Prefs::GetString("Music", ""), "on");
  EXPECT_EQ(Label(Box("MusicButton/Label")), "MUSIC: On");
  EXPECT_TRUE(LumoSoundManager::instance->IsMusicON());
  // The order counts too: the click is heard first, then the menu music that the switch starts
  // again.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"ButtonClick", "MainMenu"})) << "the music is back at once";
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(SettingsTest, TheSoundSwitchSilencesTheButtons) {
  Open();
  Heard();
  Click(Box("SoundButton"));
  EXPECT_EQ(Label(Box("SoundButton/Label")), "Sound: Off");
  EXPECT_EQ(fw::Prefs::GetString("Sound", ""), "off");
  EXPECT_EQ(fw::Prefs::GetInt("isSoundON", 1), 0);
  // The button's sound starts before the switch takes effect, so turning the sound off can still
  // be heard once.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"ButtonClick"})) << "the click before the switch";
  // Another button is used to show the silence, as the sound switch itself would turn the sound
  // back on.
  Click(Box("TargetAssistButton"));
  EXPECT_TRUE(Heard().empty());
  Click(Box("SoundButton"));
  EXPECT_EQ(fw::Prefs::GetInt("isSoundON", 0), 1);
  Click(Box("TargetAssistButton"));
  // Two clicks were made since the last check but only one is heard. The press that turned the
  // sound on was itself silent, because its click came while the sound was still off.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"ButtonClick"}));
}

TEST_F(SettingsTest, TheTargetAssistSwitchAlsoSetsTheMissionKeyAndEachKeyKeepsItsOwnValue) {
  Open();
  Click(Box("TargetAssistButton"));
  EXPECT_EQ(fw::Prefs::GetString("TargetAssit", ""), "off");
  EXPECT_EQ(GameConfiguration::GetTargetAssist(), 0);
  EXPECT_EQ(Label(Box("TargetAssistButton/Label")), "TargetAssit: Off");
  // The mission HUD's own switch leaves the screen's string alone.
  GameConfiguration::SetTargetAssist(1);
  // The two values now disagree: the mission key is 1 while this screen's string is still "off".
  EXPECT_EQ(fw::Prefs::GetString("TargetAssit", ""), "off");
  // The switch goes by its own string, so "off" becomes "on" and the mission key is set to 1. Had
  // it flipped the mission key instead, that would now be 0.
  Click(Box("TargetAssistButton"));
  EXPECT_EQ(fw::Prefs::GetString("TargetAssit", ""), "on");
  EXPECT_EQ(GameConfiguration::GetTargetAssist(), 1);
  EXPECT_EQ(fw::Prefs::GetString("Music", "absent"), "absent") << "the other switches are untouched";
}

TEST_F(SettingsTest, TheSliderStoresTheValueAndTellsTheListenersOfItsOwnScreen) {
  OpenMenu();
  struct Screen {
    const char* name;
    fw::ui::Slider* slider;
    fw::ui::Text* label;
    fw::Event<>* event;
  };
  SettingsWidget& s = *SettingsWidget::Instance;
  PausePopupWidget& p = *PausePopupWidget::Instance;
  const Screen screens[] = {
      {"settings", s.SensitivitySlider.Get(), s.SensitivitySliderText.Get(), &SettingsWidget::OnSensitivityChanged},
      {"pause", p.SensitivitySlider.Get(), p.SensitivitySliderText.Get(), &PausePopupWidget::OnSensitivityChanged},
  };
  // The addresses of these locals double as listener keys, so each listener can be removed by
  // itself at the end.
  int settingsEvents = 0, pauseEvents = 0;
  SettingsWidget::OnSensitivityChanged.Add(&settingsEvents, [&] { ++settingsEvents; });
  PausePopupWidget::OnSensitivityChanged.Add(&pauseEvents, [&] { ++pauseEvents; });
  float lookSpeed = 0;  // what a look controller reads on the event
  // Reads the stored value from inside the event, so it is right only if the slider stores before
  // it notifies. A value of 0.5 gives 2 and 1.5 gives 6.
  auto look = [&] { lookSpeed = fw::Prefs::GetFloat("Sensitivity", 0.75f) * 4; };
  SettingsWidget::OnSensitivityChanged.Add(&lookSpeed, look);
  PausePopupWidget::OnSensitivityChanged.Add(&lookSpeed, look);
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    // Both counters start again for each screen, so an event raised by the wrong screen shows as a
    // 1 where 0 is expected.
    settingsEvents = pauseEvents = 0;
    // The screens get different values, so the second pass cannot succeed on what the first one
    // stored.
    const float v = screen.event == &SettingsWidget::OnSensitivityChanged ? 0.5f : 1.5f;
    screen.slider->set_value(v);
    EXPECT_FLOAT_EQ(fw::Prefs::GetFloat("Sensitivity", 0), v);
    EXPECT_EQ(screen.label->text(), v == 0.5f ? "X0.50" : "X1.50");
    EXPECT_FLOAT_EQ(lookSpeed, v * 4);
    EXPECT_EQ(settingsEvents, screen.event == &SettingsWidget::OnSensitivityChanged ? 1 : 0);
    EXPECT_EQ(pauseEvents, screen.event == &PausePopupWidget::OnSensitivityChanged ? 1 : 0);
  }
  // The events are static and outlive this test, while the listeners refer to its locals. All four
  // have to go before it returns.
  SettingsWidget::OnSensitivityChanged.Remove(&settingsEvents);
  SettingsWidget::OnSensitivityChanged.Remove(&lookSpeed);
  PausePopupWidget::OnSensitivityChanged.Remove(&pauseEvents);
  PausePopupWidget::OnSensitivityChanged.Remove(&lookSpeed);
}

TEST_F(SettingsTest, DraggingTheSliderMovesTheValue) {
  SettingsWidget& s = Open();
  // Drags to the left. How far the value falls depends on the slider's width, so the test asks
  // only for less than the default and checks the label against the value actually reached.
  fw::ui::UiService::Drag(s.SensitivitySlider->gameObject(), {-200, 0}, 4);
  EXPECT_LT(fw::Prefs::GetFloat("Sensitivity", 0.75f), 0.75f);
  EXPECT_EQ(Label(Box("SensitivityValue")), SettingsSwitches::SensitivityLabel(s.SensitivitySlider->value()));
}

TEST_F(SettingsTest, TheIssueReportOpensAPreparedMailAndPrivacyItsPage) {
  SettingsWidget& s = Open();
  // Forgets addresses opened earlier, so the two clicks below have to produce exactly two entries,
  // in that order.
  fw::UrlOpener::ClearRecord();
  Click(Box("ReportButton"));
  Click(Box("PrivacyButton"));
  ASSERT_EQ(fw::UrlOpener::Opened().size(), 2u);
  // Only the subject and body texts are escaped: a space becomes %20, the bar %7c and the line
  // break %0a. The ? and & that separate the parts of the address stay as they are.
  EXPECT_EQ(fw::UrlOpener::Opened()[0], "mailto:" + s.supportEmail +
                                            "?subject=Ferrowind%20%7c%20Issue%20Report"
                                            "&body=Describe%20your%20issue%20here%0a");
  EXPECT_EQ(fw::UrlOpener::Opened()[1], s.privacyPolicyUrl);
  EXPECT_FALSE(s.supportEmail.empty());
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // for the prefix.
  EXPECT_EQ(s.privacyPolicyUrl.rfind("https://", 0), 0u);
}

TEST(MyEscapeURLTest, EscapesTheListedCharactersControlAndNonAsciiBytes) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Escapes use lowercase hex and work byte by byte, so the two UTF-8 bytes of é give %c3%a9.
  // Letters, digits and -_.~*() pass unchanged, and an empty input stays empty.
  const Case cases[] = {
      {"Ferrowind | Issue Report", "Ferrowind%20%7c%20Issue%20Report"},
      {"Describe your issue here\n", "Describe%20your%20issue%20here%0a"},
      {"@\"&;:<>=?'/\\!#%+$,{}|^[]`",
       "%40%22%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"AZaz09-_.~*()", "AZaz09-_.~*()"},
      {"\t\x7f", "%09%7f"},
      {"caf\xc3\xa9", "caf%c3%a9"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsWidget::MyEscapeURL(c.in), c.out) << c.in;
}

TEST_F(SettingsTest, OneInstanceLivesAcrossSceneLoads) {
  OpenMenu();
  SettingsWidget* first = SettingsWidget::Instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->scene(), engine().keptScene());
  // Goes through the mission and back, so the screen has to survive leaving the menu and must not
  // be doubled when the menu loads again.
  LoadScene(2);
  Frames(1);
  LoadScene(1);
  Frames(2);
  EXPECT_EQ(SettingsWidget::Instance.Get(), first);
  EXPECT_EQ(fw::GameObject::FindObjectsOfType<SettingsWidget>(true).size(), 1u);
  first->Show();
  Click(Box("MusicButton"));
  EXPECT_EQ(fw::Prefs::GetString("Music", ""), "off") << "the kept screen still works";
}

}  // namespace
}  // namespace menu2

namespace menu2 {
namespace {

TEST_F(SettingsTest, ASwitchThatIsOffLooksOffNotOnlyItsLabel) {
  fw::Prefs::SetString("Sound", "off");
  SettingsWidget& s = Open();
  const struct {
    fw::ui::Button* button;
    // Only Sound was stored as off; the other two have no key and count as on.
    bool on;
  } shown[] = {{s.MusicButton.Get(), true}, {s.SoundButton.Get(), false}, {s.TargetAssistButton.Get(), true}};
  for (const auto& c : shown)
    EXPECT_EQ(c.button->normalColor == glm::vec4(1.0f), c.on) << c.button->gameObject()->name();
  // Music goes from on to off and must take the tint, while Sound goes the other way and must lose
  // it.
  Click(Box("MusicButton"));
  EXPECT_EQ(s.MusicButton->normalColor, SettingsSwitches::kOffTint);
  Click(Box("SoundButton"));
  EXPECT_EQ(s.SoundButton->normalColor, glm::vec4(1.0f));
  // The pop-up was loaded before these clicks, so its colours have to be brought up to date when
  // it is shown.
  PausePopupWidget::Instance->Show();  // the pause pop-up shows the same switches the same way
  EXPECT_EQ(PausePopupWidget::Instance->MusicButton->normalColor, SettingsSwitches::kOffTint);
  EXPECT_EQ(PausePopupWidget::Instance->SoundButton->normalColor, glm::vec4(1.0f));
  PausePopupWidget::Instance->Hide();
}

}  // namespace
}  // namespace menu2
