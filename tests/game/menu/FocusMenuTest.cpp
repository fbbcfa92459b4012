// Keys and the game pad move a visible focus through the home screen and the settings
// pop-up of the real menu scene, and press what it is on.
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Slider.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/MapWidget.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/TopBarWidget.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

class FocusMenuTest : public menu_test::MenuFixture {
 protected:
  void SetUp() override {
    SkipDailyReward();
    StartMenu();
  }
  static fw::ui::FocusNavigator& Focus() { return fw::ui::UiService::Get().Focus(); }
  static std::string Focused() {
    fw::GameObject* g = Focus().Focused();
    return g ? g->name() : "";
  }
  // A key ("down") or, with a "pad:" prefix, a pad button ("pad:dpdown"), pressed and
  // let go: two frames.
  void Press(const std::string& what) {
    const bool pad = what.rfind("pad:", 0) == 0;
    const std::string name = pad ? what.substr(4) : what;
    fw::Input::Feed(pad ? fw::Input::MakeGamepadButton(0, name, true) : fw::Input::MakeKey(name, true));
    Frames(1);
    fw::Input::Feed(pad ? fw::Input::MakeGamepadButton(0, name, false) : fw::Input::MakeKey(name, false));
    Frames(1);
  }
};

TEST_F(FocusMenuTest, KeysAndPadWalkTheHomeScreenAndPressWhatTheFocusIsOn) {
  EXPECT_FALSE(Focus().RingVisible()) << "no ring before a key is pressed";
  Press("down");
  EXPECT_TRUE(Focus().RingVisible()) << "the first press shows the ring";
  ASSERT_NE(Focused(), "");

  Focus().SetFocus(HomeWidget::Instance->ShopButton->gameObject());
  const struct {
    const char* key;
    const char* focused;
  } walk[] = {
      {"down", "TalentsButton"},    {"pad:dpdown", "DailyBonusButton"}, {"down", "RankingButton"},
      {"down", "RankingButton"},    // nothing below: it stays
      {"right", "CompaignButton"},  {"up", "AdButton"},               {"pad:dpleft", "DailyBonusButton"},
      {"up", "TalentsButton"},      {"up", "ShopButton"},
  };
  for (const auto& step : walk) {
    Press(step.key);
    EXPECT_EQ(Focused(), step.focused) << "after " << step.key;
  }
  // Up from the column reaches the top bar, which is part of the screen.
  Press("up");
  Press("up");
  EXPECT_EQ(Focus().Focused()->transform()->parent()->gameObject()->name(), "Strip") << Focused();

  // A click hides the ring; the next key shows it again where it was.
  const std::string before = Focused();
  fw::Input::Feed(fw::Input::MakeMouseButton(fw::kMouseLeft, true, {640, 300}));
  Frames(1);
  fw::Input::Feed(fw::Input::MakeMouseButton(fw::kMouseLeft, false, {640, 300}));
  Frames(1);
  EXPECT_FALSE(Focus().RingVisible());
  Press("left");
  EXPECT_TRUE(Focus().RingVisible());
  EXPECT_EQ(Focused(), before) << "showing the ring does not move it";

  // A finger hides it the same way.
  const glm::vec2 screen(fw::ui::UiService::ScreenSize());
  fw::Input::Feed(fw::Input::MakeFinger(fw::PlatformEventType::FingerDown, 7, {640, 300}, screen));
  Frames(1);
  fw::Input::Feed(fw::Input::MakeFinger(fw::PlatformEventType::FingerUp, 7, {640, 300}, screen));
  Frames(1);
  EXPECT_FALSE(Focus().RingVisible()) << "a touch hides the ring";

  // Enter on PLAY opens the map; the pad's A works the same.
  Focus().SetFocus(HomeWidget::Instance->CompaignButton->gameObject());
  Press("return");
  EXPECT_TRUE(Shown(MapWidget::Instance->mapWidget));
  Press("down");  // the home screen's buttons are gone: the focus moves to the map's
  EXPECT_TRUE(Focus().Focused()->transform()->IsChildOf(MapWidget::Instance->mapWidget->transform()) ||
              Focus().Focused()->transform()->IsChildOf(TopBarWidget::Instance->topBarWidget->transform()))
      << Focused();
  Focus().SetFocus(MapWidget::Instance->backButton->gameObject());
  Press("pad:a");
  EXPECT_TRUE(Shown(HomeWidget::Instance->homeWidget));
}

TEST_F(FocusMenuTest, TheSettingsPopupKeepsTheFocusAndTheSliderMovesWithLeftAndRight) {
  SettingsWidget& settings = *SettingsWidget::Instance;
  Focus().SetFocus(TopBarWidget::Instance->SettingsButton->gameObject());
  Press("return");
  ASSERT_TRUE(Shown(settings.settingsWidget));
  Press("down");  // the top bar is under the pop-up now: the focus goes into it
  EXPECT_EQ(Focused(), "MusicButton");
  Press("up");
  EXPECT_EQ(Focused(), "MusicButton") << "nothing of the pop-up above, and the top bar is out of reach";

  const struct {
    const char* key;
    const char* focused;
  } walk[] = {{"right", "SoundButton"},   {"down", "LanguageButton"},      {"left", "TargetAssistButton"},
              {"pad:dpdown", "SensitivitySlider"}, {"down", "ReportButton"}, {"right", "PrivacyButton"},
              {"down", "BackButton"},     {"up", "ReportButton"}};
  for (const auto& step : walk) {
    Press(step.key);
    EXPECT_EQ(Focused(), step.focused) << "after " << step.key;
  }

  Focus().SetFocus(settings.SensitivitySlider->gameObject());
  const float start = settings.SensitivitySlider->value();
  const float step = (settings.SensitivitySlider->maxValue - settings.SensitivitySlider->minValue) / 10.0f;
  Press("right");
  EXPECT_NEAR(settings.SensitivitySlider->value(), start + step, 1e-4f);
  Press("pad:dpleft");
  Press("left");
  EXPECT_NEAR(settings.SensitivitySlider->value(), start - step, 1e-4f);
  EXPECT_NEAR(fw::Prefs::GetFloat("Sensitivity", 0.0f), start - step, 1e-4f) << "as a drag would store it";
  EXPECT_EQ(Focused(), "SensitivitySlider") << "left and right stay on the slider";

  Focus().SetFocus(settings.MusicButton->gameObject());
  Press("space");
  EXPECT_EQ(settings.MusicButtonText->text(), "MUSIC: Off");
  Press("pad:a");
  EXPECT_EQ(settings.MusicButtonText->text(), "MUSIC: On");
}

}  // namespace
