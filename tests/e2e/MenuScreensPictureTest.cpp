// Draws every menu screen offscreen on the real renderer, writes one PNG per screen to
// <build>/screens/ and checks each picture shows something, and something of its own.
#include <filesystem>
#include <functional>
#include <map>

#include "engine/prefs/Prefs.h"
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
#include "tests/support/GameFixture.h"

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

TEST_F(MenuScreensPicture, EveryScreenDrawsAPictureOfItsOwn) {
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
  };
  const std::vector<std::pair<std::string, std::function<void()>>> screens = {
      {"home", [] { HomeWidget::Instance->Show(); }},
      {"map", [] { MapWidget::Instance->Show(); }},
      {"shop", [] { ShopWidget::Instance->Show(); }},
      {"talents", [] { TalentsWidget::Instance->Show(); }},
      {"settings", [] { SettingsWidget::Instance->Show(); }},
      {"pause", [] { PausePopupWidget::Instance->Show(); }},
      {"rankings", [] { RankingWidget::Instance->Show(); }},
      {"profile", [] { PlayerProfileWidget::Instance->Show(); }},
      {"daily-reward", [] { DailyRewardWidget::Instance->Show(); }},
      {"info-panel", [] { InfoPanelWidget::Instance->Show("Exit the game?", "Yes", [] {}, "No", [] {}); }},
  };
  const auto dir = std::filesystem::path(FW_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  fw::Image home;
  for (const auto& [name, show] : screens) {
    SCOPED_TRACE(name);
    hideAll();
    show();
    Seconds(1.5f);  // rankings fill in after their delay
    fw::Image picture = RenderImage();
    ASSERT_FALSE(picture.Empty());
    EXPECT_FALSE(picture.IsBlank());
    EXPECT_TRUE(RenderPng((dir / (name + ".png")).string()));
    if (name == "home") {
      home = picture;
    } else {
      EXPECT_GT(Difference(home, picture), 0.05) << "the screen looks like the home screen";
    }
  }
}

}  // namespace
