// Steady frames of the menu scene cost no heap memory: the home screen as the menu
// opens, and every screen once it has been shown and has settled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
#include "tests/game/menu/MenuFixture.h"

namespace {

class SteadyFrameTest : public menu_test::MenuFixture {};

TEST_F(SteadyFrameTest, TheOpenedMenuAllocatesNothing) {
  StartMenu();
  Seconds(2);
  ExpectSteadyFramesAllocateNothing(120);
}

TEST_F(SteadyFrameTest, EveryScreenAllocatesNothingOnceShown) {
  SkipDailyReward();
  StartMenu();
  const std::vector<std::pair<std::string, std::function<void()>>> screens = {
      {"map", [] { MapWidget::Instance->Show(); }},
      {"shop", [] { ShopWidget::Instance->Show(); }},
      {"talents", [] { TalentsWidget::Instance->Show(); }},
      {"settings", [] { SettingsWidget::Instance->Show(); }},
      {"pause", [] { PausePopupWidget::Instance->Show(); }},
      {"rankings", [] { RankingWidget::Instance->Show(); }},
      {"profile", [] { PlayerProfileWidget::Instance->Show(); }},
      {"daily reward", [] { DailyRewardWidget::Instance->Show(); }},
      {"information panel", [] { InfoPanelWidget::Instance->Show("Exit the game?", "Yes", [] {}, "No", [] {}); }},
      {"home", [] { HomeWidget::Instance->Show(); }},
  };
  for (const auto& [name, show] : screens) {
    SCOPED_TRACE(name);
    show();
    Seconds(1.5f);  // shown, its pictures read and its glyphs laid out
    ExpectSteadyFramesAllocateNothing(30);
  }
}

}  // namespace
