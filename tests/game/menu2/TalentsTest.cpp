// The talents screen in the real menu scene: the labels, the 8-second lottery, the
// combat level, two presses in a row, the detail box and the locked notice, and the
// designer data.
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/TalentDetialBox.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/UiPosition.h"
#include "tests/game/menu2/MenuScreens.h"

namespace menu2 {
namespace {

// Drives the talents screen in the menu scene by pressing its controls and letting game time pass,
// then compares stored preferences, labels and markers with the designer data on the cells. Each
// test calls OpenTalents first, because screen is null until then. A talent's stored level is a
// zero-based index into its records, with -1 for a locked one. Tests that write preferences
// directly must refresh the cells before checking what they show.
constexpr const char* kPanel = "TalentsWidget/Root/Background/Safe/Panel/";

class TalentsTest : public MenuScreens {
 protected:
  // Returns void because gtest's ASSERT macros can only be used in a function that does.
  void OpenTalents() {
    OpenMenu();
    ASSERT_TRUE(TalentsWidget::Instance);
    screen = TalentsWidget::Instance.Get();
    screen->Show();
  }
  // The default of -1 makes a talent that was never stored read as locked, while 0 already means
  // the first level.
  int Level(const GridCellComponent& cell) { return fw::Prefs::GetInt(cell.LevelKey(), -1); }
  // Cells whose stored level is not -1.
  std::vector<GridCellComponent*> Acquired() {
    std::vector<GridCellComponent*> out;
    for (const auto& c : screen->talentsList)
      if (Level(*c) != -1) out.push_back(c.Get());
    return out;
  }
  // The labels are read by their path in the scene, so these checks cover the text on show and not
  // just the stored numbers.
  std::string Upgraded() { return Label(std::string(kPanel) + "Side/Upgraded"); }
  std::string Combat() { return Label(std::string(kPanel) + "Side/CombatLevel"); }
  std::string Price() { return Label(std::string(kPanel) + "Side/Price/Cost"); }
  TalentsWidget* screen = nullptr;
};

// Guards the assumptions the other tests make about the data: five records per talent make 4 the
// last level, and distinct keys keep two cells from sharing one stored level.
TEST_F(TalentsTest, DesignerDataHasSixTalentsOfFiveLevelsAndAPriceForEveryUpgrade) {
  OpenTalents();
  ASSERT_GE(screen->talentsList.size(), 6u);
  std::set<std::string> keys;
  for (const auto& cell : screen->talentsList) {
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->talentLevels.size(), 5u) << cell->LevelKey();
    for (const Talent& t : cell->talentLevels) EXPECT_EQ(t.Name, cell->LevelKey()) << "one name per talent";
    keys.insert(cell->LevelKey());
  }
  EXPECT_EQ(keys.size(), screen->talentsList.size()) << "every talent has a key of its own";
  // After n upgrades the label shows entry n. Six talents of five levels take 30 raises, so
  // showing a price after the last one needs entry 30, which makes at least 31 entries.
  EXPECT_GT(screen->UpgradeCosts.size(), 6u * 5u);
}

TEST_F(TalentsTest, FreshInstallShowsNoUpgradesCombatLevelFiveTheFirstPriceAndEveryCellLocked) {
  OpenTalents();
  EXPECT_EQ(Upgraded(), "Upgraded 0 times");
  EXPECT_EQ(Combat(), "COMBAT LEVEL\n5");
  EXPECT_EQ(Price(), std::to_string(screen->UpgradeCosts[0]));
  for (const auto& cell : screen->talentsList) EXPECT_TRUE(cell->lockedMarker->activeSelf()) << cell->LevelKey();
}

TEST_F(TalentsTest, TheLotteryTakesEightSecondsAndRaisesTheCellItStopsOn) {
  OpenTalents();
  const int coins = fw::Prefs::GetInt("Coins", 0);
  Click(std::string(kPanel) + "Side/UpgradeButton");
  EXPECT_TRUE(screen->randomSelection->activeSelf()) << "the highlight shows at once";
  // Stops just short of the eight seconds; the 0.2 s further down then carries the clock to 8.1 s,
  // so the result must arrive between the two checks.
  Seconds(7.9f);
  EXPECT_TRUE(Acquired().empty());
  EXPECT_EQ(fw::Prefs::GetInt("UpgradedTime", 0), 0);
  Seconds(0.2f);
  ASSERT_EQ(Acquired().size(), 1u);
  GridCellComponent* won = Acquired()[0];
  // The first raise takes a talent from -1 to 0, which is what unlocks its cell.
  EXPECT_EQ(Level(*won), 0);
  EXPECT_FALSE(won->lockedMarker->activeSelf());
  EXPECT_FALSE(screen->randomSelection->activeSelf());
  EXPECT_EQ(UiPosition::Of(screen->randomSelection.Get()), UiPosition::Of(won->gameObject()))
      << "the highlight stopped on the cell it raised";
  // The gain comes from the record of the level just reached, so a first raise reads record 0.
  const int gained = won->talentLevels[0].NextCombatLevelValue;
  EXPECT_EQ(fw::Prefs::GetInt("CombatLevel", 5), 5 + gained);
  EXPECT_EQ(Combat(), "COMBAT LEVEL\n" + std::to_string(5 + gained));
  EXPECT_EQ(Upgraded(), "Upgraded 1 times");
  EXPECT_EQ(Price(), std::to_string(screen->UpgradeCosts[1]));
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), coins) << "the price is information only";
  EXPECT_TRUE(log().Contains("Current Level  : 0"));
}

TEST_F(TalentsTest, TwoPressesGiveTwoUpgradesEightSecondsAfterEachPress) {
  OpenTalents();
  screen->UpgradeButtonClickHandler();
  Seconds(0.5f);
  screen->UpgradeButtonClickHandler();
  // The presses fall at 0 and 0.5 s, so the draws are due at 8 and 8.5 s. This brings the clock to
  // 8.05 s, between the two, and the next half second to 8.55 s, past both.
  Seconds(7.55f);
  EXPECT_EQ(fw::Prefs::GetInt("UpgradedTime", 0), 1);
  Seconds(0.5f);
  EXPECT_EQ(fw::Prefs::GetInt("UpgradedTime", 0), 2);
  int levels = 0;
  // Adding 1 turns a stored level into its number of raises: -1 gives 0, 0 gives 1 and 1 gives 2.
  // The sum is therefore 2 whichever cells the lottery picks.
  for (const auto& cell : screen->talentsList) levels += Level(*cell) + 1;
  EXPECT_EQ(levels, 2) << "two raises in all (one cell twice, or two cells once)";
  EXPECT_EQ(Upgraded(), "Upgraded 2 times");
}

TEST_F(TalentsTest, TheLotteryWaitsInGameTimeAndStartsTimeAgain) {
  OpenTalents();
  // With game time stopped the eight-second wait could not end, so the press itself has to set the
  // scale back to 1.
  fw::Time::set_timeScale(0.0f);
  screen->UpgradeButtonClickHandler();
  EXPECT_EQ(fw::Time::timeScale(), 1.0f);
  Seconds(8.05f);
  EXPECT_EQ(fw::Prefs::GetInt("UpgradedTime", 0), 1);
}

TEST_F(TalentsTest, ATalentAtItsLastLevelStaysThereAndTheUpgradeStillCounts) {
  OpenTalents();
  // Every talent at its last level, and more upgrades than the price list holds.
  for (const auto& cell : screen->talentsList) fw::Prefs::SetInt(cell->LevelKey(), 4);
  // A value unlike the default of 5, so that both a gain and a reset would show.
  fw::Prefs::SetInt("CombatLevel", 40);
  fw::Prefs::SetInt("UpgradedTime", static_cast<int>(screen->UpgradeCosts.size()) + 3);
  // The preferences were written behind the screen's back, so the cells and the labels are made to
  // read them again before the checks.
  screen->Hide();
  screen->Show();
  for (const auto& cell : screen->talentsList) cell->Refresh();
  screen->Refresh();
  EXPECT_EQ(Price(), std::to_string(screen->UpgradeCosts.back())) << "the last price once the list runs out";
  screen->UpgradeButtonClickHandler();
  Seconds(8.05f);
  for (const auto& cell : screen->talentsList) EXPECT_EQ(Level(*cell), 4);
  EXPECT_EQ(fw::Prefs::GetInt("CombatLevel", 5), 40);
  // The count started three past the size of the price list, and this one upgrade makes it four.
  EXPECT_EQ(fw::Prefs::GetInt("UpgradedTime", 0), static_cast<int>(screen->UpgradeCosts.size()) + 4);
  EXPECT_EQ(Price(), std::to_string(screen->UpgradeCosts.back()));
}

TEST_F(TalentsTest, AStoredLevelBeyondTheRecordsIsShownAsTheLastAndLeftAsStored) {
  OpenTalents();
  GridCellComponent& cell = *screen->talentsList[2];
  // Five records end at index 4, so 9 is out of range. The cell works with 4 and logs a warning,
  // but does not write the corrected level back.
  fw::Prefs::SetInt(cell.LevelKey(), 9);
  cell.Refresh();
  EXPECT_EQ(cell.currentLevel, 4);
  EXPECT_TRUE(log().Contains(fw::LogLevel::Warning, "stored level 9"));
  EXPECT_EQ(fw::Prefs::GetInt(cell.LevelKey(), -1), 9);
  cell.TalentClickHandler();
  // Index 4 reads as level 5, and the next level is numbered one higher although no record exists
  // for it.
  EXPECT_EQ(TalentDetialBox::Instance->NextLevelText->text(), "Level 6");
}

TEST_F(TalentsTest, TheDetailBoxOfLevelZeroReadsLevelOneAndTwo) {
  OpenTalents();
  GridCellComponent& cell = *screen->talentsList[0];
  fw::Prefs::SetInt(cell.LevelKey(), 0);
  cell.Refresh();
  Click(cell.gameObject()->Path());
  TalentDetialBox& box = *TalentDetialBox::Instance;
  EXPECT_TRUE(box.rectTransform->gameObject()->activeSelf());
  EXPECT_FALSE(box.lockedNotice->activeSelf());
  const Talent& t = cell.talentLevels[0];
  EXPECT_EQ(box.TalentTitleText->text(), t.Name);
  EXPECT_EQ(box.TalentDescriptionText->text(), t.description);
  EXPECT_EQ(box.CurrentLevelText->text(), "Level 1");
  EXPECT_EQ(box.NextLevelText->text(), "Level 2");
  EXPECT_EQ(box.CurrentLevelTalentTitleText->text(), t.talentName);
  EXPECT_EQ(box.CurrentLevelTalentValueText->text(), std::to_string(t.talentValue));
  // The next level's values come from the current record's own Next fields, not from record 1.
  EXPECT_EQ(box.NextLevelTalentValueText->text(), std::to_string(t.NextTalentValue));
  EXPECT_EQ(box.CurrentLevelCombatTitleText->text(), t.CombatLevelName);
  EXPECT_EQ(box.CurrentLevelCombatValueText->text(), std::to_string(t.CombatLevelValue));
  EXPECT_EQ(box.NextLevelCombatValueText->text(), std::to_string(t.NextCombatLevelValue));
  EXPECT_EQ(UiPosition::Of(box.rectTransform->gameObject()), UiPosition::Of(cell.gameObject()));
  Click(box.rectTransform->gameObject()->Path() + "/Close");
  EXPECT_FALSE(box.rectTransform->gameObject()->activeSelf());
}

TEST_F(TalentsTest, ALockedCellShowsTheNoticeAtTheCellAndHidesTheBox) {
  OpenTalents();
  TalentDetialBox& box = *TalentDetialBox::Instance;
  GridCellComponent& acquired = *screen->talentsList[1];
  // Opens the box on an acquired talent first; otherwise finding it hidden after the locked press
  // would prove nothing.
  fw::Prefs::SetInt(acquired.LevelKey(), 2);
  acquired.Refresh();
  acquired.TalentClickHandler();
  ASSERT_TRUE(box.rectTransform->gameObject()->activeSelf());
  // No level was stored for this cell, so it is still locked.
  GridCellComponent& locked = *screen->talentsList[4];
  Click(locked.gameObject()->Path());
  EXPECT_TRUE(box.lockedNotice->activeSelf());
  EXPECT_FALSE(box.rectTransform->gameObject()->activeSelf());
  EXPECT_EQ(UiPosition::Of(box.lockedNotice.Get()), UiPosition::Of(locked.gameObject()));
}

}  // namespace
}  // namespace menu2
