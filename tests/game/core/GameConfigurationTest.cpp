/*
 * Checks that the auto-fire and target-assist settings go through to the preference store under
 * fixed keys, with defaults when nothing is stored. The tests write on one side and read on the
 * other, through GameConfiguration or directly through Prefs.
 */
#include "game/core/GameConfiguration.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/core/Constants.h"

namespace {

class GameConfigurationTest : public ::testing::Test {
 protected:
  // The store is shared by the whole process, so it is emptied on both sides of a test; leftovers
  // would hide the defaults.
  void SetUp() override { fw::Prefs::DeleteAll(); }
  void TearDown() override { fw::Prefs::DeleteAll(); }
};

TEST_F(GameConfigurationTest, FreshStoreHasAutoFireOffAndTargetAssistOn) {
  EXPECT_EQ(GameConfiguration::GetAutoFirePref(), 0);
  EXPECT_EQ(GameConfiguration::GetTargetAssist(), 1);
}

TEST_F(GameConfigurationTest, ValuesAreStoredUnderTheirKeys) {
  GameConfiguration::SetAutoFire(1);
  GameConfiguration::SetTargetAssist(0);
  // The fallback -1 is neither 0 nor 1, so a missing key cannot pass for a stored value.
  EXPECT_EQ(fw::Prefs::GetInt("AutoFire", -1), 1);
  EXPECT_EQ(fw::Prefs::GetInt("TargetAssist", -1), 0);
  EXPECT_EQ(GameConfiguration::GetAutoFirePref(), 1);
  EXPECT_EQ(GameConfiguration::GetTargetAssist(), 0);

  // Changing the store behind the setters shows that the getters read it again and keep no older
  // value.
  fw::Prefs::SetInt("AutoFire", 0);
  fw::Prefs::SetInt("TargetAssist", 1);
  EXPECT_EQ(GameConfiguration::GetAutoFirePref(), 0);
  EXPECT_EQ(GameConfiguration::GetTargetAssist(), 1);
}

TEST_F(GameConfigurationTest, HudTargetAssistAndSettingsSwitchAreSeparateKeys) {
  // The settings screens' switch does not reach the HUD preference...
  fw::Prefs::SetString("TargetAssit", "off");
  EXPECT_EQ(GameConfiguration::GetTargetAssist(), 1);
  // ...and the HUD preference does not reach the switch.
  fw::Prefs::DeleteAll();
  GameConfiguration::SetTargetAssist(0);
  EXPECT_FALSE(fw::Prefs::HasKey("TargetAssit"));
  EXPECT_EQ(fw::Prefs::GetString("TargetAssit", "on"), "on");
}

TEST_F(GameConfigurationTest, FirstPlayKeyName) {
  fw::Prefs::SetInt(Constants::ISFIRSTPLAY, 1);
  EXPECT_EQ(fw::Prefs::GetInt("ISFIRSTPLAY", 0), 1);
}

}  // namespace
