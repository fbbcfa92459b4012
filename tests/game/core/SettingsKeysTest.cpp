/*
 * Pins the spelling, the defaults and the read and write path of the stored settings, then scans
 * the game's sources for direct calls to the store. The fixture tests read a declaration on an
 * emptied store, write through it and read back from fw::Prefs under the literal key, so a renamed
 * key shows up even when the declaration still agrees with itself. The scan needs no fixture,
 * since it reads source text and no stored value.
 */
#include "game/core/SettingsKeys.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"

namespace {

class SettingsKeysTest : public ::testing::Test {
 protected:
  // The defaults can only be seen on an empty store; clearing again afterwards keeps the written
  // values out of later tests.
  void SetUp() override { fw::Prefs::DeleteAll(); }
  void TearDown() override { fw::Prefs::DeleteAll(); }
};

// The stored keys are the game's saved data: their spelling and defaults never change.
TEST_F(SettingsKeysTest, EveryIntKeyKeepsItsNameAndReadsItsDefaultOnAFreshInstall) {
  const std::vector<std::tuple<const fw::Setting<int>*, std::string, int>> table = {
      {&SettingsKeys::Coins, "Coins", 0},           {&SettingsKeys::TotalKills, "TotalKills", 0},
      {&SettingsKeys::HeadshotKills, "HeadshotKills", 0}, {&SettingsKeys::GameGunIndex, "GameGunIndex", 1},
      {&SettingsKeys::FirstPlay, "ISFIRSTPLAY", 0}, {&SettingsKeys::GrenadesKit, "GrenadesKit", 3},
      {&SettingsKeys::HealthKit, "HealthKit", 3},   {&SettingsKeys::TargetAssist, "TargetAssist", 1},
      {&SettingsKeys::AutoFire, "AutoFire", 0},     {&SettingsKeys::SoundOn, "isSoundON", 1},
      {&SettingsKeys::MusicOn, "isMusicON", 1},     {&SettingsKeys::UpgradedTime, "UpgradedTime", 0},
      {&SettingsKeys::CombatLevel, "CombatLevel", 5}, {&SettingsKeys::ShowDailyBonus, "ShowDailyBonus", 0},
      {&SettingsKeys::GameType, "Game Type", 0},
  };
  for (const auto& [setting, key, fresh] : table) {
    SCOPED_TRACE(key);
    EXPECT_EQ(setting->key, key);
    EXPECT_EQ(setting->Get(), fresh);
    EXPECT_FALSE(std::string(setting->meaning).empty());
    // The written value differs from the default, so a Set that did nothing would fail the next
    // two checks.
    setting->Set(fresh + 7);
    // The fallback -100 lies outside the values written here (7 to 12), so a missing key can't
    // pass for a match.
    EXPECT_EQ(fw::Prefs::GetInt(key, -100), fresh + 7) << "written under its own key";
    EXPECT_EQ(setting->Get(), fresh + 7);
  }
}

TEST_F(SettingsKeysTest, StringFloatAndFamilyKeysKeepTheirNamesAndDefaults) {
  const std::vector<std::tuple<const fw::Setting<std::string>*, std::string, std::string>> strings = {
      {&SettingsKeys::GState, "GState", ""},
      {&SettingsKeys::CurrentWeapon, "CurrentWeapon", "AK47"},
      {&SettingsKeys::MusicSwitch, "Music", "on"},
      {&SettingsKeys::SoundSwitch, "Sound", "on"},
      {&SettingsKeys::TargetAssitSwitch, "TargetAssit", "on"},
  };
  for (const auto& [setting, key, fresh] : strings) {
    SCOPED_TRACE(key);
    EXPECT_EQ(setting->key, key);
    EXPECT_EQ(setting->Get(), fresh);
    // Get has just returned the default; this shows that reading does not write it to the store.
    EXPECT_FALSE(setting->IsSet());
    setting->Set("x");
    EXPECT_EQ(fw::Prefs::GetString(key, "?"), "x");
    EXPECT_TRUE(setting->IsSet());
  }
  EXPECT_STREQ(SettingsKeys::Sensitivity.key, "Sensitivity");
  EXPECT_FLOAT_EQ(SettingsKeys::Sensitivity.Get(), 0.75f);
  SettingsKeys::Sensitivity.Set(0.5f);
  EXPECT_FLOAT_EQ(fw::Prefs::GetFloat("Sensitivity", 0), 0.5f);

  // Families: a fixed prefix and a name from data.
  EXPECT_EQ(SettingsKeys::WeaponOwned.Key("M4"), "IsLockedM4");
  EXPECT_EQ(SettingsKeys::WeaponOwned.Get("M4"), "0") << "a weapon never written reads as not owned";
  SettingsKeys::WeaponOwned.Set("M4", "1");
  EXPECT_EQ(fw::Prefs::GetString("IsLockedM4", "?"), "1");
  // Owning the M4 must not leak to another weapon: the name is part of the key.
  EXPECT_EQ(SettingsKeys::WeaponOwned.Get("SVD"), "0");
  EXPECT_EQ(SettingsKeys::TalentLevel.Key("Armor"), "Armor");
  EXPECT_EQ(SettingsKeys::TalentLevel.Get("Armor"), -1) << "not yet acquired";
  SettingsKeys::TalentLevel.Set("Armor", 2);
  EXPECT_EQ(fw::Prefs::GetInt("Armor", -5), 2);
}

// Keys are used through their declarations: no game source reads or writes the store
// by a key of its own (Utilities' SetBool/GetBool take the caller's key by design).
TEST(SettingsKeysUseTest, GameCodeReachesTheStoreOnlyThroughTheDeclarations) {
  const std::filesystem::path game = std::filesystem::path(FW_SOURCE_DIR) / "game";
  // The open parenthesis limits the match to calls. DeleteAll is not among the names searched for.
  const std::regex direct(R"(Prefs::(Get|Set)(Int|Float|String)\(|Prefs::HasKey\()");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
    const std::string ext = entry.path().extension().string();
    if ((ext != ".h" && ext != ".cpp") || entry.path().filename() == "Utilities.cpp") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      // Without a comment find returns npos and the whole line is kept; otherwise the text before
      // the slashes is searched.
      const auto code = line.substr(0, line.find("//"));
      EXPECT_FALSE(std::regex_search(code, direct)) << entry.path().string() << ":" << number << ": " << line;
    }
  }
  // Guards against a scan that passes because it found next to nothing to read.
  EXPECT_GT(files, 50);
}

}  // namespace
