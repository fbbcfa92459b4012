// The rankings screen in the real menu scene: the one-second loading, the rows'
// pictures, names and points, new lists on every press, and rows of an earlier menu
// scene that are never called.
#include <regex>

#include <gtest/gtest.h>

#include "game/ui/RankRowComponent.h"
#include "game/ui/RankingWidget.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

// Follows the rankings list from the loading state to its rows, using simulated seconds instead of
// real waiting. Open loads the menu and shows the screen, which starts the loading; after just
// over a second the rows are active and can be read through Rows and Listing. A press on a tab or
// on refresh starts the same cycle again. The rows listen to a static event of the widget, so its
// listener count shows whether rows of an unloaded scene are still attached.
constexpr const char* kPanel = "RankingWidget/Root/Background/Safe/Panel/";

class RankingTest : public MenuScreens {
 protected:
  RankingWidget& Open() {
    OpenMenu();
    RankingWidget::Instance->Show();
    return *RankingWidget::Instance;
  }
  std::vector<RankRowComponent*> Rows() {
    auto rows = RankingWidget::Instance->contentGo->GetComponentsInChildren<RankRowComponent>(true);
    return rows;
  }
  // Every row's name and points, in rank order.
  std::vector<std::string> Listing() {
    // Joins name and points for each row, giving one value per list that can be compared with the
    // list after a refresh.
    std::vector<std::string> out;
    for (RankRowComponent* r : Rows()) out.push_back(r->PlayerNameText->text() + " " + r->PlayerPoints->text());
    return out;
  }
  // Loading and Listed both check the two objects, so a state with both active or both inactive
  // satisfies neither.
  bool Loading(const RankingWidget& w) { return w.loadingGo->activeSelf() && !w.contentGo->activeSelf(); }
  bool Listed(const RankingWidget& w) { return !w.loadingGo->activeSelf() && w.contentGo->activeSelf(); }
};

TEST_F(RankingTest, TheListShowsAfterOneSecondOfLoading) {
  RankingWidget& w = Open();
  EXPECT_TRUE(Loading(w));
  // The two steps lie on either side of the limit: 0.95 s is still loading, and 0.95 + 0.1 = 1.05
  // s is past it.
  Seconds(0.95f);
  EXPECT_TRUE(Loading(w));
  Seconds(0.1f);
  EXPECT_TRUE(Listed(w));
}

TEST_F(RankingTest, RowsCarryTheirRankPicturesBackgroundsNamesAndPoints) {
  RankingWidget& w = Open();
  Seconds(1.05f);
  const auto rows = Rows();
  ASSERT_GE(rows.size(), 10u) << "designer data: at least ten rows";
  ASSERT_EQ(w.RankingNoBGSprites.size(), 4u);
  ASSERT_EQ(w.RpwBGSprites.size(), 4u);
  const std::regex name("Player([0-9]+)");
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const RankRowComponent& r = *rows[i];
    // Backgrounds repeat every four rows, while the number pictures stop at the last one. The
    // fifth row (i = 4) has background 0 and number picture 3; the second (i = 1) has 1 for both.
    EXPECT_EQ(r.rowBG->sprite, w.RpwBGSprites[i % 4]);
    EXPECT_EQ(r.RankNumberBG->sprite, w.RankingNoBGSprites[std::min<size_t>(i, 3)]);
    EXPECT_EQ(r.RankNumberText->text(), std::to_string(i + 1));
    std::smatch m;
    const std::string text = r.PlayerNameText->text();
    ASSERT_TRUE(std::regex_match(text, m, name)) << text;
    const int n = std::stoi(m[1]);
    EXPECT_GE(n, 1000);
    EXPECT_LE(n, 99999);
    ASSERT_LT(r.min, r.max) << "a points range of its own";
    const int points = std::stoi(r.PlayerPoints->text());
    EXPECT_GE(points, r.min);
    // The upper bound is exclusive, unlike the one for the number in the name, where 99999 itself
    // is allowed.
    EXPECT_LT(points, r.max);
  }
}

TEST_F(RankingTest, EveryTabAndRefreshShowsTheLoadingAgainAndANewList) {
  RankingWidget& w = Open();
  Seconds(1.05f);
  for (const char* button : {"Tabs/TalentButton", "Tabs/KillsButton", "Tabs/HeadshotButton", "RefreshButton"}) {
    SCOPED_TRACE(button);
    // Taken before the press, while the old list is still showing.
    const auto before = Listing();
    Heard();
    Click(std::string(kPanel) + button);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"ButtonClick"}));
    EXPECT_TRUE(Loading(w));
    Seconds(1.05f);
    EXPECT_TRUE(Listed(w));
    // Compares the whole list, so a single row that happens to draw the same name and points again
    // does no harm.
    EXPECT_NE(Listing(), before);
  }
}

TEST_F(RankingTest, APressWhileLoadingStartsTheSecondOver) {
  RankingWidget& w = Open();
  Seconds(0.6f);
  w.RefreshButtonClickHandler();
  // By now 1.2 s have passed since Show but only 0.6 s since the press, so a timer that had not
  // restarted would already show the list. The next 0.45 s bring the new one to 1.05 s.
  Seconds(0.6f);
  EXPECT_TRUE(Loading(w));
  Seconds(0.45f);
  EXPECT_TRUE(Listed(w));
}

TEST_F(RankingTest, RowsOfAnEarlierMenuSceneAreNeverCalledAndTheListStillAppears) {
  Open();
  Seconds(1.05f);
  const int rows = static_cast<int>(Rows().size());
  EXPECT_EQ(RankingWidget::OnRefreshRanks.Count(), rows) << "rows listen once they first show";
  // A Ref turns false once its object is destroyed, which a plain pointer could not tell.
  fw::Ref<RankRowComponent> old(Rows()[0]);
  LoadScene(1);
  Frames(2);
  EXPECT_FALSE(old) << "the earlier scene's rows are gone";
  // Must be zero before the new screen is shown, as its rows add themselves only then. A leftover
  // would also push the later count above the number of rows.
  EXPECT_EQ(RankingWidget::OnRefreshRanks.Count(), 0) << "no listener of the earlier scene is left";
  // Looked up again because the reload brought a new menu scene, whose rows are the ones expected
  // to fill the list.
  RankingWidget& w = *RankingWidget::Instance;
  w.Show();
  Seconds(1.05f);
  EXPECT_EQ(RankingWidget::OnRefreshRanks.Count(), rows);
  EXPECT_TRUE(Listed(w));
  EXPECT_EQ(Rows()[0]->RankNumberText->text(), "1");
}

}  // namespace
}  // namespace menu2

namespace menu2 {
namespace {

TEST_F(RankingTest, ThePressedTabIsMarkedAndStaysMarked) {
  RankingWidget& w = Open();
  // Joins the names of all tabs drawn in plain white. Two marked tabs would give a string such as
  // "TalentButtonKillsButton", so comparing with one name also proves that the others are
  // unmarked.
  auto active = [&w]() -> std::string {
    std::string on;
    for (const auto* tab : {&w.TalentButton, &w.KillsButton, &w.HeadshotButton})
      if ((*tab)->normalColor == glm::vec4(1.0f)) on += (*tab)->gameObject()->name();
    return on;
  };
  EXPECT_EQ(active(), "TalentButton") << "the first tab at first";
  Click("RankingWidget/Root/Background/Safe/Panel/Tabs/HeadshotButton");
  EXPECT_EQ(active(), "HeadshotButton");
  Click("RankingWidget/Root/Background/Safe/Panel/Tabs/KillsButton");
  EXPECT_EQ(active(), "KillsButton");
  Click("RankingWidget/Root/Background/Safe/Panel/RefreshButton");
  EXPECT_EQ(active(), "KillsButton") << "refresh keeps the tab";
  // Neither closing nor opening the screen may put the mark back on the first tab.
  w.Hide();
  w.Show();
  EXPECT_EQ(active(), "KillsButton");
}

}  // namespace
}  // namespace menu2
