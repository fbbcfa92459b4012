// Pop-ups of the real menu scene take every press over the top bar, and the back key
// goes back one step from every screen and pop-up.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/InfoPanelWidget.h"
#include "game/ui/MapWidget.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/PlayerProfileWidget.h"
#include "game/ui/RankingWidget.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TalentDetialBox.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/TopBarWidget.h"
#include "packages/admob_ads/AdOverlay.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

// Opens the screens and pop-ups of the menu scene, then sends real clicks and key events to find
// out which layer takes them. SetUp leaves the home screen alone on view. OpenScreens turns the
// active layers into one string, so a single comparison shows everything that opened or closed.
// The two table tests run their cases in one loaded scene, so each case has to put the screens
// back before the next starts.
class ModalMenuTest : public menu_test::MenuFixture {
 protected:
  void SetUp() override {
    // Must come before the scene starts, or "daily" would appear in the very first state string.
    SkipDailyReward();
    StartMenu();
  }
  static fw::GameObject* Root(const fw::Ref<fw::GameObject>& root) { return root.Get(); }
  // What is open above the home screen, by name, for the messages.
  std::string OpenScreens() {
    std::string open;
    // The order of this table is the order of names in the result. Expected strings such as "home
    // shop settings" depend on it, whatever order the screens were opened in.
    const std::pair<const char*, fw::GameObject*> screens[] = {
        {"home", Root(HomeWidget::Instance->homeWidget)},
        {"map", Root(MapWidget::Instance->mapWidget)},
        {"shop", Root(ShopWidget::Instance->shopWidget)},
        {"talents", Root(TalentsWidget::Instance->talentsWidget)},
        {"rankings", Root(RankingWidget::Instance->rankingWidget)},
        {"profile", Root(PlayerProfileWidget::Instance->playerProfileWidget)},
        {"daily", Root(DailyRewardWidget::Instance->dailyRewardWidget)},
        {"settings", Root(SettingsWidget::Instance->settingsWidget)},
        {"pause", Root(PausePopupWidget::Instance->pausePopupWidget)},
        {"info", Root(InfoPanelWidget::Instance->infoPanelWidget)},
        {"exit", Root(TopBarWidget::Instance->ExitPopup)},
        {"moregames", Root(TopBarWidget::Instance->moreGamesPanel)},
        {"detail", TalentDetialBox::Instance->rectTransform->gameObject()},
    };
    // Names are joined by one space with none in front: "home" followed by the exit dialog gives
    // "home exit".
    for (const auto& [name, root] : screens)
      if (Shown(root)) open += open.empty() ? name : std::string(" ") + name;
    return open;
  }
  void PressKey(const fw::PlatformEvent& down, const fw::PlatformEvent& up) {
    // Press and release are fed in separate frames, so an update runs while the key is down, and
    // the next press starts from a released key.
    fw::Input::Feed(down);
    Frames(1);
    fw::Input::Feed(up);
    Frames(1);
  }
};

TEST_F(ModalMenuTest, TopBarButtonsTakeNoPressWhileAPopupIsOpen) {
  TopBarWidget& bar = *TopBarWidget::Instance;
  // Each opener returns the root it opened. That pointer is needed later for the ad overlay, which
  // is created anew by its opener and has to be destroyed.
  const std::vector<std::pair<std::string, std::function<fw::GameObject*()>>> popups = {
      {"settings", [] { SettingsWidget::Instance->Show(); return Root(SettingsWidget::Instance->settingsWidget); }},
      {"pause", [] { PausePopupWidget::Instance->Show(); return Root(PausePopupWidget::Instance->pausePopupWidget); }},
      {"daily reward", [] { DailyRewardWidget::Instance->Show(); return Root(DailyRewardWidget::Instance->dailyRewardWidget); }},
      {"info panel", [] {
         // The panel's single button hides it again; the empty second label comes with no handler.
         InfoPanelWidget::Instance->Show("You do not have enough coins", "OK", [] { InfoPanelWidget::Instance->Hide(); }, "", nullptr);
         return Root(InfoPanelWidget::Instance->infoPanelWidget);
       }},
      {"exit dialog", [&bar] { bar.ExitButtonClicked(); return Root(bar.ExitPopup); }},
      {"more games", [&bar] { bar.MoreGamesBtnClick(); return Root(bar.moreGamesPanel); }},
      {"ad overlay", [] { return fw::AdOverlay::FullScreen("TestAd", "An ad"); }},
  };
  const fw::Ref<fw::ui::Button>* buttons[] = {&bar.SettingsButton,      &bar.ExitButton,   &bar.AdButton,
                                              &bar.MoreGamesButton,     &bar.rankingButton, &bar.PlayerProfileButton};
  for (const auto& [name, open] : popups) {
    SCOPED_TRACE(name);
    fw::GameObject* popup = open();
    // A pop-up may hide parts of the bar. Without showing it again, the clicks below could fail
    // because a button is hidden, which would prove nothing about the pop-up covering it.
    TopBarWidget::Instance->Show();  // what the pop-ups leave of the bar is still drawn
    Frames(1);
    const std::string before = OpenScreens();
    for (const fw::Ref<fw::ui::Button>* button : buttons) {
      SCOPED_TRACE((*button)->gameObject()->name());
      // Click gives false when the element is not the one hit, so the covered button never
      // receives the press.
      EXPECT_FALSE(fw::ui::UiService::Click((*button)->gameObject())) << "the pop-up lies over the bar";
      EXPECT_EQ(OpenScreens(), before) << "nothing below the pop-up opened";
    }
    // The pop-up's own buttons still work: what was opened last is on top.
    bar.ExitButtonClicked();
    Frames(1);
    // In the exit dialog's own case it was open already, so finding it on top would say nothing
    // about opening order.
    if (name != "exit dialog") {
      EXPECT_TRUE(fw::ui::UiService::Click(bar.ExitNoButton->gameObject())) << "the exit dialog opened last is on top";
      EXPECT_FALSE(Shown(bar.ExitPopup));
    }
    // Destroyed objects go at the end of the frame, so the overlay is gone only after the frame
    // run at the bottom of the loop.
    if (name == "ad overlay") fw::Object::Destroy(popup);
    // The plus sign turns each captureless lambda into a plain function pointer, giving the list
    // one element type. All four are hidden whichever case ran, so Hide is also called on pop-ups
    // that are not open.
    for (auto* hide : {+[] { SettingsWidget::Instance->Hide(); }, +[] { PausePopupWidget::Instance->Hide(); },
                       +[] { DailyRewardWidget::Instance->Hide(); }, +[] { InfoPanelWidget::Instance->Hide(); }})
      hide();
    bar.ExitPopup->SetActive(false);
    bar.moreGamesPanel->SetActive(false);
    Frames(1);
  }
}

TEST_F(ModalMenuTest, BackKeyGoesBackOneStepFromEveryScreen) {
  TopBarWidget& bar = *TopBarWidget::Instance;
  // Each case names the state after opening and the state after one press of back. With settings
  // over the shop, "home shop settings" must become "home shop": one layer closes, not both. The
  // map replaces the home screen, so its state is "map" alone, while the shop lies over home.
  const struct {
    const char* what;
    std::function<void()> open;
    const char* openState;
    const char* afterBack;
  } cases[] = {
      {"home asks whether to quit", [] {}, "home", "home exit"},
      {"the exit dialog answers no", [&bar] { bar.ExitButtonClicked(); }, "home exit", "home"},
      {"more games answers no", [&bar] { bar.MoreGamesBtnClick(); }, "home moregames", "home"},
      {"map back to home", [] { HomeWidget::Instance->CompaignButtonClicked(); }, "map", "home"},
      {"shop closes over home", [] { HomeWidget::Instance->ShopButtonClicked(); }, "home shop", "home"},
      {"talents", [] { HomeWidget::Instance->Talents(); }, "home talents", "home"},
      {"rankings", [] { HomeWidget::Instance->Rankings(); }, "home rankings", "home"},
      {"profile", [&bar] { bar.PlayerProfileClicked(); }, "home profile", "home"},
      {"daily reward", [] { HomeWidget::Instance->DailyRewardButtonClicked(); }, "home daily", "home"},
      {"settings", [&bar] { bar.SettingsButtonClicked(); }, "home settings", "home"},
      {"settings over the shop close first",
       [&bar] {
         // The order matters: settings has to be opened last to be the layer that back closes.
         HomeWidget::Instance->ShopButtonClicked();
         bar.SettingsButtonClicked();
       },
       "home shop settings", "home shop"},
      {"info panel", [] { InfoPanelWidget::Instance->Show("You do not have enough coins", "OK", [] { InfoPanelWidget::Instance->Hide(); }, "", nullptr); },
       "home info", "home"},
      {"a talent's detail box closes before the screen",
       [] {
         HomeWidget::Instance->Talents();
         // The values are fillers; the case needs only that the box is open over the talents
         // screen.
         TalentDetialBox::Instance->Init(glm::vec3(0.0f), "Talent", "", 0, "", 1, 2, "", 3, 4);
       },
       "home talents detail", "home talents"},
  };
  // Three keys mean back: Escape, the Android back key and button B of a gamepad. Each is a press
  // and release pair for PressKey.
  const fw::PlatformEvent keys[][2] = {
      {fw::Input::MakeKey("escape", true), fw::Input::MakeKey("escape", false)},
      {fw::Input::MakeKey("ac back", true), fw::Input::MakeKey("ac back", false)},
      {fw::Input::MakeGamepadButton(0, "b", true), fw::Input::MakeGamepadButton(0, "b", false)},
  };
  for (const auto& key : keys) {
    // A gamepad event carries no key name, so it gets a label of its own in the messages.
    SCOPED_TRACE(key[0].key.empty() ? "pad B" : key[0].key);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      c.open();
      Frames(1);
      // Fatal, because a result after back means nothing when the case did not start from the
      // expected state.
      ASSERT_EQ(OpenScreens(), c.openState);
      PressKey(key[0], key[1]);
      EXPECT_EQ(OpenScreens(), c.afterBack);
      // Back to the home screen alone for the next case.
      for (auto* hide : {+[] { ShopWidget::Instance->Hide(); }, +[] { MapWidget::Instance->Hide(); },
                         +[] { TalentsWidget::Instance->Hide(); }, +[] { SettingsWidget::Instance->Hide(); }})
        hide();
      // Some cases end with a layer still open, such as "home exit" after the first and "home
      // shop" after the layered one. Home is shown again as well, because opening the map hides
      // it.
      bar.ExitPopup->SetActive(false);
      HomeWidget::Instance->Show();
      Frames(1);
    }
  }
}

TEST_F(ModalMenuTest, EscapeLeavesThePausePopupToThePauseControlAndAndroidBackResumes) {
  int resumes = 0;
  // The fixture pointer serves as the key under which the handler is removed again below.
  PausePopupWidget::OnResumeButtonClicked.Add(this, [&resumes] { ++resumes; });
  PausePopupWidget::Instance->Show();
  Frames(1);
  PressKey(fw::Input::MakeKey("escape", true), fw::Input::MakeKey("escape", false));
  EXPECT_EQ(resumes, 0);
  // Had Escape passed through to the home screen, its quit question would have opened and the
  // string would read "home pause exit".
  EXPECT_EQ(OpenScreens(), "home pause") << "Escape reaches nothing below the pop-up either";
  PressKey(fw::Input::MakeKey("ac back", true), fw::Input::MakeKey("ac back", false));
  EXPECT_EQ(resumes, 1) << "the resume button's click";
  // The event is static and outlives the test, while the handler holds a reference to a local
  // counter. Left in place, a later resume click would write to a variable that no longer exists.
  PausePopupWidget::OnResumeButtonClicked.Remove(this);
  PausePopupWidget::Instance->Hide();
}

}  // namespace
