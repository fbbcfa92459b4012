// The profile screen in the real menu scene: lifetime statistics and weapon icons.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/ui/PlayerProfileWidget.h"
#include "game/ui/ProfileWeaponComponent.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

// Checks the profile screen against values written straight to the settings. The kill counts are
// read on Show, and the weapon icons follow the stored ownership once the screen has been shown
// and a frame has run. The tests therefore write a value, show the screen and compare, and hide it
// and show it again to prove that nothing stale remains.
constexpr const char* kPanel = "PlayerProfileWidget/Root/Background/Safe/Panel/";

class ProfileTest : public MenuScreens {};

TEST_F(ProfileTest, FreshInstallShowsNoKillsAndOnlyTheFirstWeaponOwned) {
  OpenMenu();
  PlayerProfileWidget& p = *PlayerProfileWidget::Instance;
  p.Show();
  Frames(1);
  EXPECT_EQ(p.killsStats->text(), "0");
  EXPECT_EQ(p.headshotsStats->text(), "0");
  const auto icons = p.playerProfileWidget->GetComponentsInChildren<ProfileWeaponComponent>(true);
  ASSERT_EQ(icons.size(), 6u);
  for (const ProfileWeaponComponent* icon : icons) {
    ASSERT_TRUE(icon->weapon);
    SCOPED_TRACE(icon->weapon->Id);
    EXPECT_EQ(icon->weaponIcon->sprite, icon->weapon->IconPath());
    // The lock overlay is expected on five of the six icons; only the AK47 is owned without any
    // stored key.
    EXPECT_EQ(icon->LockedGo->activeSelf(), icon->weapon->Id != "AK47");
  }
}

TEST_F(ProfileTest, AWeaponOwnedSinceTheLastShowIsShownUnlocked) {
  OpenMenu();
  PlayerProfileWidget& p = *PlayerProfileWidget::Instance;
  p.Show();
  Frames(1);
  const auto icons = p.playerProfileWidget->GetComponentsInChildren<ProfileWeaponComponent>(true);
  // The same icon object is kept across Hide and Show, so the test sees it being updated rather
  // than replaced.
  const ProfileWeaponComponent* m4 = nullptr;
  for (const ProfileWeaponComponent* icon : icons)
    if (icon->weapon && icon->weapon->Id == "M4") m4 = icon;
  ASSERT_NE(m4, nullptr);
  EXPECT_TRUE(m4->LockedGo->activeSelf());
  p.Hide();
  Frames(1);
  // Written while the screen is hidden, using the key and value that a claimed M4 reward leaves
  // behind. The next Show has to pick it up.
  fw::Prefs::SetString("IsLockedM4", "1");  // won from the daily reward
  p.Show();
  Frames(1);
  EXPECT_FALSE(m4->LockedGo->activeSelf());
}

TEST_F(ProfileTest, ShowReadsTheStatisticsEachTimeAndBackHidesSilently) {
  OpenMenu();
  PlayerProfileWidget& p = *PlayerProfileWidget::Instance;
  fw::Prefs::SetInt("TotalKills", 137);
  fw::Prefs::SetInt("HeadshotKills", 42);
  p.Show();
  EXPECT_EQ(p.killsStats->text(), "137");
  EXPECT_EQ(p.headshotsStats->text(), "42");
  // Drops the sounds made so far, so the empty record below speaks for the back button alone.
  Heard();
  Click(std::string(kPanel) + "BackButton");
  EXPECT_FALSE(Shown("PlayerProfileWidget/Root"));
  EXPECT_TRUE(Heard().empty());
  // One kill more without reloading the scene: a count read only at load would still say 137.
  fw::Prefs::SetInt("TotalKills", 138);
  p.Show();
  EXPECT_EQ(p.killsStats->text(), "138");
}

}  // namespace
}  // namespace menu2
