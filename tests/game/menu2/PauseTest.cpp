// The pause pop-up in a mission: it stops game time and shows the top bar, resumes
// through its event, returns to the menu without touching progress, and lives on
// across scene loads as one instance.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/TopBarWidget.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

// Takes the pause pop-up from the menu scene into the first mission and checks what it does to
// time, scenes and stored progress. InMission does the shared setup and hands back the pop-up,
// which is created with the menu and survives the load of the mission. Tests then show it and
// press its buttons by path, or call a handler directly when the state before the next frame
// matters. The last test stays in the menu and loads it twice to see that no second pop-up
// remains.
constexpr const char* kBox = "PausePopupWidget/Root/Shade/Safe/Box/";

class PauseTest : public MenuScreens {
 protected:
  // The menu, then the first mission, played for a second with its loading panel
  // taken away (as the player does when it takes over).
  PausePopupWidget& InMission() {
    // The menu has to come first: the pop-up reached below through its instance is the one kept
    // from that scene.
    OpenMenu();
    LoadScene(2);
    Seconds(1.0f);
    // A loading panel left up could cover the pop-up, and Click fails when its button is not what
    // the pointer hits.
    if (LoadingWidget::Instance) LoadingWidget::Instance->Hide();
    EXPECT_EQ(fw::SceneManager::GetActiveScene()->buildIndex(), 2);
    return *PausePopupWidget::Instance;
  }
  // Asks for activeInHierarchy, so a bar under an inactive parent counts as not shown.
  bool TopBarShown() { return TopBarWidget::Instance && TopBarWidget::Instance->topBarWidget->activeInHierarchy(); }
  std::string Box(const char* child) { return std::string(kBox) + child; }
};

TEST_F(PauseTest, PausingStopsGameTimeAndResumingFromThePopUpStartsItAgain) {
  PausePopupWidget& pause = InMission();
  ASSERT_TRUE(PausePopupWidget::Instance) << "kept from the menu scene";
  if (TopBarWidget::Instance) TopBarWidget::Instance->Hide();
  // The player's part: resume on the event, which hides the pop-up.
  int resumes = 0;
  // The address of the counter serves as the listener's key, and the same address removes it
  // later. The lambda refers to locals of this test, so it must be off the static event before
  // they go out of scope.
  PausePopupWidget::OnResumeButtonClicked.Add(&resumes, [&] {
    ++resumes;
    PausePopupWidget::Instance->Hide();
  });
  // Empties the record, so the next call returns only the sounds that Show causes.
  Heard();
  pause.Show();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"ButtonClick"}));
  EXPECT_EQ(fw::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown("PausePopupWidget/Root"));
  if (TopBarWidget::Instance) {
    EXPECT_TRUE(TopBarShown());
  }
  // Two seconds of frames must leave this value unchanged; after the resume, half a second has to
  // push it past the same mark.
  const float before = fw::Time::time();
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(fw::Time::time(), before) << "game time stands still";
  Click(Box("ResumeButton"));
  PausePopupWidget::OnResumeButtonClicked.Remove(&resumes);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(fw::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("PausePopupWidget/Root"));
  // The bar was hidden before the pause, so closing the pop-up has to take away the bar that it
  // brought up.
  EXPECT_FALSE(TopBarShown());
  Seconds(0.5f);
  EXPECT_GT(fw::Time::time(), before);
}

TEST_F(PauseTest, ReturningToTheMenuLeavesProgressCoinsAndStatisticsAsTheyWere) {
  fw::Prefs::SetInt("Coins", 1234);
  fw::Prefs::SetInt("TotalKills", 40);
  fw::Prefs::SetInt("HeadshotKills", 9);
  PausePopupWidget& pause = InMission();
  ASSERT_TRUE(GameManager::Instance);
  // Saving once gives GState real content. Without it the later comparison could pass on two empty
  // strings.
  GameManager::Instance->SaveProgress();
  const std::string progress = fw::Prefs::GetString("GState", "");
  ASSERT_FALSE(progress.empty());
  pause.Show();
  Click(Box("MenuButton"));
  // Read before any further frame runs, so time has to be back to normal by the click itself and
  // not by the menu scene.
  EXPECT_EQ(fw::Time::timeScale(), 1.0f);
  Frames(3);
  EXPECT_EQ(fw::SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_FALSE(Shown("PausePopupWidget/Root"));
  EXPECT_EQ(fw::Prefs::GetString("GState", ""), progress);
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), 1234);
  EXPECT_EQ(fw::Prefs::GetInt("TotalKills", 0), 40);
  EXPECT_EQ(fw::Prefs::GetInt("HeadshotKills", 0), 9);
  EXPECT_TRUE(PausePopupWidget::Instance) << "still there for the next mission";
}

TEST_F(PauseTest, TheMenuButtonShowsTheLoadingPanelBeforeTheLoad) {
  PausePopupWidget& pause = InMission();
  ASSERT_TRUE(LoadingWidget::Instance);
  LoadingWidget::Instance->Hide();
  pause.Show();
  // Despite its name this handler leads back to the menu. Calling it directly runs no frame, so
  // the panel can be seen active while scene 2 is still the current one.
  pause.PrivacyButtonClicked();
  EXPECT_TRUE(LoadingWidget::Instance->loadingPanel->activeSelf());
  EXPECT_EQ(fw::SceneManager::GetActiveScene()->buildIndex(), 2) << "the load happens at the end of the frame";
}

TEST_F(PauseTest, ThePopUpsSwitchesWorkAsTheSettingsOnes) {
  PausePopupWidget& pause = InMission();
  pause.Show();
  EXPECT_EQ(Label(Box("MusicButton/Label")), "MUSIC: On");
  Click(Box("MusicButton"));
  Click(Box("SoundButton"));
  Click(Box("TargetAssistButton"));
  EXPECT_EQ(Label(Box("MusicButton/Label")), "MUSIC: Off");
  EXPECT_EQ(Label(Box("SoundButton/Label")), "Sound: Off");
  EXPECT_EQ(Label(Box("TargetAssistButton/Label")), "TargetAssit: Off");
  // Reading with a default of 1 makes a missing key fail as well: only a stored 0 passes. The same
  // holds for the two keys below.
  EXPECT_EQ(fw::Prefs::GetInt("isMusicON", 1), 0);
  EXPECT_EQ(fw::Prefs::GetInt("isSoundON", 1), 0);
  EXPECT_EQ(fw::Prefs::GetInt("TargetAssist", 1), 0);
  EXPECT_EQ(fw::Time::timeScale(), 0.0f) << "still paused";
}

TEST_F(PauseTest, AReloadedMenuKeepsTheFirstPopUp) {
  OpenMenu();
  // Held as a plain pointer, so that the instance after the second load can be compared by
  // identity.
  PausePopupWidget* first = PausePopupWidget::Instance.Get();
  LoadScene(1);
  Frames(2);
  EXPECT_EQ(PausePopupWidget::Instance.Get(), first);
  EXPECT_EQ(fw::GameObject::FindObjectsOfType<PausePopupWidget>(true).size(), 1u);
  // Belonging to the kept scene is what lets the pop-up outlive the menu scene it came from.
  EXPECT_EQ(first->gameObject()->scene(), engine().keptScene());
}

}  // namespace
}  // namespace menu2
