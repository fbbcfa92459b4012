// The daily reward in the real menu scene: the calendar data, a claimed coin and
// weapon reward, the next day, and the screen opened by itself once per installation.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/TopBarWidget.h"
#include "game/ui/Weapon.h"
#include "packages/daily_rewards/RewardCalendar.h"
#include "packages/daily_rewards/RewardCalendarScreen.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

// Drives the daily reward through the claim button and checks what ends up in the settings, the
// coin label and the log. Tests first load the menu scene through the base fixture, because the
// calendar and the widget are reached through instances that are there once the menu is open. The
// fixture's fixed clock decides which day it is, so a test moves to the next day by changing that
// clock, not by waiting. Two tests leave the button out: one raises the claim event itself, the
// other checks the opening at startup.
constexpr const char* kClaim = "DailyRewardWidget/Root/Shade/Safe/Box/Calendar/ClaimButton";

class DailyRewardTest : public MenuScreens {
 protected:
  fw::RewardCalendar& Calendar() { return *fw::RewardCalendar::Instance; }
  // An empty string stands for a missing top bar or coin text, so callers need no null check of
  // their own.
  std::string CoinLabel() {
    return TopBarWidget::Instance && TopBarWidget::Instance->coinsText ? TopBarWidget::Instance->coinsText->text()
                                                                       : "";
  }
};

TEST_F(DailyRewardTest, TheCalendarHasSevenDaysOfCoinsAndOneWeaponDay) {
  OpenMenu();
  ASSERT_TRUE(fw::RewardCalendar::Instance);
  ASSERT_EQ(Calendar().DayCount(), 7);
  int weaponDays = 0;
  for (int day = 1; day <= 7; ++day) {
    const fw::CalendarReward& r = *Calendar().GetReward(day);
    SCOPED_TRACE(day);
    // The amount carries meaning: 1 marks a weapon and anything above it a sum of coins. A coin
    // day edited down to 1 would therefore break the payout, which is why both branches check the
    // amount and not only the unit.
    if (r.unit == "Coins") {
      EXPECT_GT(r.reward, 1) << "a coin reward of 1 would be taken for a weapon";
    } else {
      ++weaponDays;
      EXPECT_EQ(r.reward, 1);
      EXPECT_TRUE(std::filesystem::exists(fw::Assets::FullPath("data/weapons/" + r.unit + ".json")))
          << r.unit << " is a weapon of the catalogue";
    }
  }
  EXPECT_EQ(weaponDays, 1);
}

TEST_F(DailyRewardTest, AClaimedRewardPaysCoinsOrAWeaponAndIsWrittenToDisk) {
  struct Case {
    fw::CalendarReward reward;
    int coinsAfter;
    const char* m4After;
  };
  // Both cases start from 200 coins. The coin reward gives 200 + 500 = 700 and leaves the M4 at
  // "0"; the weapon reward leaves 200 and turns the M4 to "1".
  const Case cases[] = {{{"Coins", 500}, 700, "0"}, {{"M4", 1}, 200, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward.unit);
    // The wipe removes the first case's claim and coins, and has to come before OpenMenu, which
    // stores ShowDailyBonus itself.
    fw::Prefs::DeleteAll();
    fw::Prefs::SetInt("Coins", 200);
    OpenMenu();
    // Replaces the first day's reward in the live calendar, so the expected sums don't depend on
    // the designer's data.
    Calendar().rewards[0] = c.reward;
    DailyRewardWidget::Instance->Show();
    if (TopBarWidget::Instance) TopBarWidget::Instance->Refresh();
    const std::string labelBefore = CoinLabel();
    Heard();
    Click(kClaim);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"ButtonClick"}));
    EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), c.coinsAfter);
    EXPECT_EQ(fw::Prefs::GetString("IsLockedM4", "0"), c.m4After);
    if (TopBarWidget::Instance) {
      // A weapon reward has to leave the label as it was, so that case compares with the text read
      // before the click.
      EXPECT_EQ(CoinLabel(), c.reward.reward == 1 ? labelBefore : std::to_string(c.coinsAfter))
          << "the top bar shows the balance";
    }
    EXPECT_TRUE(log().Contains("Daily reward: " + c.reward.unit + " " + std::to_string(c.reward.reward)));
    ReopenSettings();
    // Checked a second time after the settings are reopened, so a reward that was never written
    // out would show up here.
    EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), c.coinsAfter);
    EXPECT_EQ(fw::Prefs::GetString("IsLockedM4", "0"), c.m4After);
  }
}

TEST_F(DailyRewardTest, OneClaimPerDayAndTheNextDayGivesTheNextReward) {
  OpenMenu();
  DailyRewardWidget::Instance->Show();
  auto* screen = DailyRewardWidget::Instance->dailyRewardWidget->GetComponentInChildren<fw::RewardCalendarScreen>();
  ASSERT_NE(screen, nullptr);
  const int day1 = Calendar().GetReward(1)->reward;
  const int day2 = Calendar().GetReward(2)->reward;
  Click(kClaim);
  EXPECT_FALSE(screen->claimButton->interactable);
  // The second click still lands on the button, but as it is not interactable the balance has to
  // stay at the first day's amount.
  Click(kClaim);
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), day1) << "once a day";
  // The clock source returns this member afresh on each call, so adding 86400 seconds is enough to
  // reach the next day. The frames that follow let the open screen notice it.
  now.unixSeconds += 24 * 3600;
  Seconds(1.5f);
  EXPECT_TRUE(screen->claimButton->interactable) << "the open screen sees the new day";
  Click(kClaim);
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), day1 + day2);
}

TEST_F(DailyRewardTest, ARewardForADayTheCalendarDoesNotHavePaysNothing) {
  OpenMenu();
  // Raising the event directly gets past the screen, which offers no ninth day in a calendar of
  // seven.
  fw::RewardCalendar::OnPrizeClaimed.Invoke(9);
  EXPECT_TRUE(log().Contains(fw::LogLevel::Warning, "no reward for day 9"));
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), 0);
}

TEST_F(DailyRewardTest, TheScreenOpensByItselfOnTheFirstStartOnly) {
  OpenMenu(/*firstStart=*/true);
  EXPECT_TRUE(Shown("DailyRewardWidget/Root"));
  EXPECT_EQ(fw::Prefs::GetInt("ShowDailyBonus", 0), 1);
  ReopenSettings();
  OpenMenu(/*firstStart=*/true);
  EXPECT_FALSE(Shown("DailyRewardWidget/Root")) << "not on the next start";
}

}  // namespace
}  // namespace menu2
