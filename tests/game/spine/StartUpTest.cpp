// The splash scene's start-up sequence, the settings wipe, and the quality choice.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/system/QualitySettings.h"
#include "engine/system/SystemInfo.h"
#include "game/core/GameManager.h"
#include "game/core/SplashScreen.h"
#include "tests/support/GameFixture.h"

namespace {

// The tests either run the splash scene on game time and look at what it shows, stores and logs,
// or call the quality choice directly on a splash component built in code. Simulated device values
// and the quality level are global and outlive a test, so the destructor puts them back, also
// after a failed assertion.
class StartUpTest : public fw::test::GameFixture {
 protected:
  ~StartUpTest() override {
    fw::SystemInfo::ClearTestOverrides();
    fw::QualitySettings::SetQualityLevel(2);
  }
  static int ActiveScene() { return fw::SceneManager::GetActiveScene()->buildIndex(); }
  // An inactive object is not found, so this tells whether the object at the path is switched on,
  // not merely whether it exists.
  bool Shown(const char* path) { return TryFind(path) != nullptr; }
};

TEST_F(StartUpTest, SplashPictureSevenSecondsLoadingPanelOneSecondThenMenu) {
  LoadScene(0);
  struct Step {
    float until;  // game time since the scene was loaded
    bool picture, loading;
    int scene;
  };
  // The checks sit 0.05 s on either side of the two switches, at 7 s and 8 s, which pins each one
  // to within a tenth of a second.
  const Step steps[] = {
      {0.1f, true, false, 0},   {6.95f, true, false, 0}, {7.05f, false, true, 0},
      {7.95f, false, true, 0},  {8.05f, false, false, 1},
  };
  float now = 0.0f;
  for (const Step& s : steps) {
    // The times in the table are absolute, so only the difference is stepped: the second row runs
    // 6.95 - 0.1 = 6.85 s.
    Seconds(s.until - now);
    now = s.until;
    SCOPED_TRACE(testing::Message() << "at " << s.until << " s");
    ASSERT_EQ(ActiveScene(), s.scene);
    // Once the menu is active the splash canvas is gone, so its two objects are not looked up.
    if (s.scene != 0) continue;
    EXPECT_EQ(Shown("Canvas/SplashImage"), s.picture);
    EXPECT_EQ(Shown("Canvas/LoadingScreen"), s.loading);
  }
  EXPECT_TRUE(GameManager::Instance) << "the menu scene holds the campaign";
}

TEST_F(StartUpTest, DeletePlayerPrefWipesEveryKeyBeforeTheMenuStarts) {
  // The run without the wipe shows that start-up alone leaves the keys in place, so their loss in
  // the second run is due to the flag. Both runs write the keys afresh.
  for (bool wipe : {false, true}) {
    SCOPED_TRACE(wipe ? "wipe" : "keep");
    fw::Prefs::SetInt("Coins", 500);
    fw::Prefs::SetFloat("Sensitivity", 0.2f);
    fw::Prefs::SetString("Music", "off");
    fw::Prefs::SetString("GState", "[]");
    LoadScene(0);
    // Set after the load, which creates the component, and before the first frame, in which the
    // scene starts running.
    FindType<SplashScreen>()->DeletePlayerPref = wipe;
    Seconds(8.1f);
    ASSERT_EQ(ActiveScene(), 1);
    for (const char* key : {"Coins", "Sensitivity", "Music", "GState"}) EXPECT_EQ(fw::Prefs::HasKey(key), !wipe) << key;
    EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), wipe ? 0 : 500);
  }
}

TEST_F(StartUpTest, QualityLevelFollowsSystemMemory) {
  struct Case {
    int megabytes, level;
    const char* line;
  };
  // The pairs sit on both sides of each limit: 1000 MB is still level 0 and 1001 is level 1, 2999
  // is still level 1 and 3000 is level 2.
  const Case cases[] = {
      {512, 0, "DEVICE INFO: QUALITY SETTING: Very LOW"},  {1000, 0, "DEVICE INFO: QUALITY SETTING: Very LOW"},
      {1001, 1, "DEVICE INFO: QUALITY SETTING: MEDIUM"},   {2999, 1, "DEVICE INFO: QUALITY SETTING: MEDIUM"},
      {3000, 2, "DEVICE INFO: QUALITY SETTING: Very High"}, {8192, 2, "DEVICE INFO: QUALITY SETTING: Very High"},
  };
  // No frame is stepped in this test, so the splash sequence does not run and the one log entry
  // expected per case comes from the direct call.
  auto* splash = fw::GameObject::Create("Splash")->AddComponent<SplashScreen>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.megabytes);
    fw::SystemInfo::SetSystemMemorySizeForTests(c.megabytes);
    // Starts from a level other than the expected one, so a call that changed nothing would fail:
    // level 2 is approached from 0, levels 0 and 1 from 2.
    fw::QualitySettings::SetQualityLevel(c.level == 2 ? 0 : 2);  // something else first
    log().Clear();
    splash->SetQualitySettings();
    EXPECT_EQ(fw::QualitySettings::GetQualityLevel(), c.level);
    ASSERT_EQ(log().Entries().size(), 1u);
    EXPECT_EQ(log().Entries()[0].text, c.line);
    EXPECT_EQ(log().Entries()[0].level, fw::LogLevel::Info);
  }
}

TEST_F(StartUpTest, SplashSceneSetsQualityAndLogsTheDeviceWhenItStarts) {
  // 2048 MB falls in the middle range, so the level has to drop from the 2 set below to 1.
  fw::SystemInfo::SetSystemMemorySizeForTests(2048);
  fw::QualitySettings::SetQualityLevel(2);
  LoadScene(0);
  // Drops what the load logged, leaving the lines of the first frame.
  log().Clear();
  Frames(1);
  EXPECT_EQ(fw::QualitySettings::GetQualityLevel(), 1);

  // The order counts: the logged lines are compared with this list one by one.
  const char* const labels[] = {
      "deviceModel: ",          "deviceName: ",         "deviceType: ",           "graphicsDeviceID: ",
      "graphicsDeviceName: ",   "graphicsDeviceType: ", "graphicsDeviceVendor: ", "graphicsDeviceVersion: ",
      "graphicsMemorySize: ",   "maxTextureSize: ",     "operatingSystem: ",      "processorCount: ",
      "processorFrequency: ",   "processorType: ",      "systemMemorySize: ",
  };
  std::vector<std::string> lines;
  // The quality line carries the same prefix and is left out, as it is not one of the fifteen
  // device lines. Searching backwards from position 0 is a starts-with test.
  for (const fw::LogEntry& e : log().Entries())
    if (e.text.rfind("DEVICE INFO: ", 0) == 0 && e.text.find("QUALITY SETTING") == std::string::npos)
      lines.push_back(e.text);
  ASSERT_EQ(lines.size(), std::size(labels));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind(std::string("DEVICE INFO: ") + labels[i], 0), 0u) << lines[i];
  EXPECT_EQ(lines.back(), "DEVICE INFO: systemMemorySize: 2048");
  EXPECT_EQ(lines[3], "DEVICE INFO: graphicsDeviceID: " + std::to_string(fw::SystemInfo::graphicsDeviceID()));
}

}  // namespace
