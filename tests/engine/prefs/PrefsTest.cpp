/*
 * Follows the static Prefs calls as they move from the built-in memory store to an installed file
 * store, back again, and then to a reopened file. The installed store is process-wide state, so
 * TearDown uninstalls it.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "engine/prefs/SettingsStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace fw {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(PrefsTest, UsesTheInstalledStoreAndFallsBackToMemory) {
  EXPECT_EQ(Prefs::Store().Path(), ":memory:");
  // The memory store outlives an Install, so it is emptied first and given a value the file store
  // must not show.
  Prefs::DeleteAll();
  Prefs::SetInt("Coins", 3);

  test::TempDir dir;
  std::string path = dir / "settings.db";
  {
    auto store = SettingsStore::Open(path);
    ASSERT_TRUE(store);
    Prefs::Install(store.get());
    EXPECT_EQ(&Prefs::Store(), store.get());
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    Prefs::SetInt("Coins", 250);
    Prefs::SetFloat("Sensitivity", 0.5f);
    Prefs::SetString("Music", "off");
    Prefs::DeleteKey("Sensitivity");
    Prefs::Save();
    // Uninstalled before the block ends, because the unique_ptr then destroys the store that Prefs
    // was pointed at.
    Prefs::Install(nullptr);
  }
  // Back on the memory store, which kept its own value.
  EXPECT_EQ(Prefs::Store().Path(), ":memory:");
  EXPECT_EQ(Prefs::GetInt("Coins", 0), 3);
  EXPECT_EQ(Prefs::GetString("Music", "on"), "on");

  auto reopened = SettingsStore::Open(path);
  ASSERT_TRUE(reopened);
  Prefs::Install(reopened.get());
  EXPECT_EQ(Prefs::GetInt("Coins", 0), 250);
  EXPECT_EQ(Prefs::GetString("Music", "on"), "off");
  // Sensitivity was set to 0.5 and then deleted, so the default 0.75 comes back.
  EXPECT_EQ(Prefs::GetFloat("Sensitivity", 0.75f), 0.75f);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Coins"));
}

}  // namespace
}  // namespace fw
