// Draws every menu screen offscreen on the real renderer at several screen shapes (4:3,
// 16:9, 20:9, 21:9 and 20:9 with a display cut-out and a system bar), writes one PNG per
// screen and shape to <build>/screens/, and checks from the UI tree that every control
// a player can reach lies inside the screen and its safe area, that no two of them
// overlap, and that every shown label's text fits its rectangle (tests/support/ScreenLayoutCheck).
// At 1280 × 720 each picture must also differ from the home screen's.
#include <filesystem>
#include <functional>
#include <map>

#include "engine/prefs/Prefs.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/InfoPanelWidget.h"
#include "game/ui/MapWidget.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/PlayerProfileWidget.h"
#include "game/ui/RankingWidget.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/TopBarWidget.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenLayoutCheck.h"

namespace {

class MenuScreensPicture : public fw::test::GameFixture {};

// Fraction of pixels that differ noticeably between two pictures of the same size.
double Difference(const fw::Image& a, const fw::Image& b) {
  if (a.width != b.width || a.height != b.height) return 1.0;
  size_t differ = 0;
  for (int y = 0; y < a.height; y += 2)
    for (int x = 0; x < a.width; x += 2) {
      auto p = a.At(x, y), q = b.At(x, y);
      if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 60) ++differ;
    }
  return static_cast<double>(differ) / (static_cast<double>(a.width / 2) * (a.height / 2));
}

TEST_F(MenuScreensPicture, EveryScreenFitsEveryShapeAndDrawsAPictureOfItsOwn) {
  fw::Prefs::SetInt("ShowDailyBonus", 1);  // the first-start calendar would cover home
  LoadScene(1);
  Seconds(0.5f);
  auto hideAll = [] {
    if (MapWidget::Instance) MapWidget::Instance->Hide();
    if (ShopWidget::Instance) ShopWidget::Instance->Hide();
    if (TalentsWidget::Instance) TalentsWidget::Instance->Hide();
    if (SettingsWidget::Instance) SettingsWidget::Instance->Hide();
    if (PausePopupWidget::Instance) PausePopupWidget::Instance->Hide();
    if (RankingWidget::Instance) RankingWidget::Instance->Hide();
    if (PlayerProfileWidget::Instance) PlayerProfileWidget::Instance->Hide();
    if (DailyRewardWidget::Instance) DailyRewardWidget::Instance->Hide();
    if (InfoPanelWidget::Instance) InfoPanelWidget::Instance->Hide();
    if (TopBarWidget::Instance) TopBarWidget::Instance->ExitPopup->SetActive(false);
    if (HomeWidget::Instance) HomeWidget::Instance->Show();
    fw::ui::UiService::Get().Focus().SetFocus(nullptr);
  };
  const std::vector<std::pair<std::string, std::function<void()>>> screens = {
      {"home", [] { HomeWidget::Instance->Show(); }},
      {"map", [] { HomeWidget::Instance->CompaignButtonClicked(); }},
      {"shop", [] { ShopWidget::Instance->Show(); }},
      {"talents", [] { HomeWidget::Instance->Talents(); }},
      {"settings", [] { SettingsWidget::Instance->Show(); }},
      {"pause", [] { PausePopupWidget::Instance->Show(); }},
      {"rankings", [] { HomeWidget::Instance->Rankings(); }},
      {"profile", [] { PlayerProfileWidget::Instance->Show(); }},
      {"daily-reward", [] { DailyRewardWidget::Instance->Show(); }},
      {"info-panel", [] { InfoPanelWidget::Instance->Show("Exit the game?", "Yes", [] {}, "No", [] {}); }},
      {"exit", [] { TopBarWidget::Instance->ExitButtonClicked(); }},
      {"home-focus", [] { fw::ui::UiService::Get().Focus().SetFocus(HomeWidget::Instance->CompaignButton->gameObject()); }},
  };
  const auto dir = std::filesystem::path(FW_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  for (const fw::test::ScreenShape& shape : fw::test::ScreenShapes()) {
    SCOPED_TRACE(shape.name);
    fw::test::ApplyShape(shape);
    fw::Image home;
    for (const auto& [name, show] : screens) {
      SCOPED_TRACE(name);
      hideAll();
      show();
      Seconds(1.5f);  // rankings fill in after their delay
      EXPECT_GE(fw::test::ReachableControls().size(), 1u) << "the screen has something to press";
      EXPECT_GE(fw::test::ExpectLayoutFits(shape), 3) << "the labels were laid out";
      const std::string file = name + "-" + shape.name + ".png";
      fw::Image picture = RenderImage();
      ASSERT_FALSE(picture.Empty());
      EXPECT_FALSE(picture.IsBlank());
      EXPECT_TRUE(RenderPng((dir / file).string()));
      if (shape.w != 1280) continue;
      if (name == "home") {
        home = picture;
      } else if (name == "home-focus") {
        // The ring: a gold frame just outside the focused button.
        const fw::ScreenRect r = fw::ui::UiLayout::Resolve(HomeWidget::Instance->CompaignButton->gameObject()).rect;
        for (glm::vec2 p : {glm::vec2(r.x - 2, r.y + r.height / 2), glm::vec2(r.x + r.width / 2, r.Bottom() + 2)}) {
          const auto px = picture.At(static_cast<int>(p.x), static_cast<int>(p.y));
          EXPECT_GT(px.r, 220) << "ring at " << p.x << "," << p.y;
          EXPECT_GT(px.g, 180);
          EXPECT_LT(px.b, 120);
        }
      } else {
        EXPECT_GT(Difference(home, picture), 0.05) << "the screen looks like the home screen";
      }
    }
  }
}

}  // namespace
