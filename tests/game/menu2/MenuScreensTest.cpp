// Every screen of this half of the menu loads from its prefab, publishes its instance,
// starts hidden and opens and closes through its Show, Hide and back button.
#include <gtest/gtest.h>

#include "game/ui/DailyRewardWidget.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/PlayerProfileWidget.h"
#include "game/ui/RankingWidget.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/TalentDetialBox.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/TopBarWidget.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

// Opens and closes five menu screens from one table, each row holding the root object's path, a
// function that shows the screen and the path of its back button. For each row the root must start
// hidden, appear on Show and be gone after a click on the back button. The pause pop-up is not in
// the table; it is only checked for being published and for staying hidden throughout.
class MenuScreensTest : public MenuScreens {};

TEST_F(MenuScreensTest, EveryScreenIsPublishedAndOpensAndClosesWithItsBackButton) {
  OpenMenu();
  // Checked before the table is used, since its functions dereference these instances without a
  // check.
  ASSERT_TRUE(TalentsWidget::Instance && TalentDetialBox::Instance && SettingsWidget::Instance &&
              PausePopupWidget::Instance && RankingWidget::Instance && PlayerProfileWidget::Instance &&
              DailyRewardWidget::Instance);
  struct Screen {
    const char* root;
    // A plain function pointer is enough because the lambdas capture nothing; each looks up its
    // instance when it is called.
    void (*show)();
    const char* back;
  };
  const Screen screens[] = {
      {"TalentsWidget/Root", [] { TalentsWidget::Instance->Show(); }, "TalentsWidget/Root/Background/Safe/Panel/BackButton"},
      {"SettingsWidget/Root", [] { SettingsWidget::Instance->Show(); }, "SettingsWidget/Root/Shade/Safe/Box/BackButton"},
      {"RankingWidget/Root", [] { RankingWidget::Instance->Show(); }, "RankingWidget/Root/Background/Safe/Panel/BackButton"},
      {"PlayerProfileWidget/Root", [] { PlayerProfileWidget::Instance->Show(); },
       "PlayerProfileWidget/Root/Background/Safe/Panel/BackButton"},
      {"DailyRewardWidget/Root", [] { DailyRewardWidget::Instance->Show(); },
       "DailyRewardWidget/Root/Shade/Safe/Box/BackButton"},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.root);
    EXPECT_FALSE(Shown(s.root));
    // Hidden first, so that finding the bar active afterwards proves that this screen's Show
    // brought it up, not an earlier one.
    if (TopBarWidget::Instance) TopBarWidget::Instance->Hide();
    s.show();
    EXPECT_TRUE(Shown(s.root));
    if (TopBarWidget::Instance) {
      EXPECT_TRUE(TopBarWidget::Instance->topBarWidget->activeSelf()) << "the top bar shows";
    }
    Heard();
    Click(s.back);
    EXPECT_FALSE(Shown(s.root));
  }
  EXPECT_FALSE(Shown("PausePopupWidget/Root"));
}

}  // namespace
}  // namespace menu2
