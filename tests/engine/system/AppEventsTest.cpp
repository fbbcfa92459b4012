// Leaving the app and coming back, through the events the window hands the program:
// the settings reach the database file, the sound pauses and the pause event is raised;
// on return the sound goes on and nothing is lost.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderService.h"
#include "engine/system/AppEvents.h"
#include "engine/system/Application.h"
#include "engine/ui/UiService.h"
#include "tests/support/GameFixture.h"

namespace fw {
namespace {

// Records the pause events raised during a test, so that their number and order can be compared
// exactly.
class AppEventsTest : public test::GameFixture {
 protected:
  AppEventsTest() {
    Application::OnApplicationPause.Add(this, [this](bool paused) { raised.push_back(paused); });
  }
  // The event is static and outlives the fixture, so a handler left behind would write into a
  // destroyed vector.
  ~AppEventsTest() override { Application::OnApplicationPause.Remove(this); }
  static PlatformEvent Of(PlatformEventType type) {
    PlatformEvent e;
    e.type = type;
    return e;
  }
  // Size of the write-ahead log beside the settings database. A missing file counts as 0, so an
  // emptied log and a deleted one both mean that nothing is waiting.
  std::uintmax_t WalBytes() const {
    const std::string wal = dataDir() + "/settings.db-wal";
    return std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0;
  }
  std::vector<bool> raised;
};

TEST_F(AppEventsTest, LeavingSavesPausesTheSoundAndTellsTheGameOnce) {
  const struct {
    const char* what;
    std::vector<PlatformEventType> events;
    bool paused;
    // The exact sequence expected from the event. A second pause for the same departure would
    // appear as an extra element and fail the comparison.
    std::vector<bool> raised;
  } cases[] = {
      {"focus lost", {PlatformEventType::FocusLost}, true, {true}},
      {"sent to the background", {PlatformEventType::AppWillEnterBackground}, true, {true}},
      {"focus lost, then the background: one pause",
       {PlatformEventType::FocusLost, PlatformEventType::AppWillEnterBackground}, true, {true}},
      {"back in front", {PlatformEventType::AppWillEnterBackground, PlatformEventType::AppDidEnterForeground}, false,
       {true, false}},
      {"focus back", {PlatformEventType::FocusLost, PlatformEventType::FocusGained}, false, {true, false}},
      {"focus gained while running: nothing", {PlatformEventType::FocusGained}, false, {}},
  };
  int coins = 250;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings the app back if the case before left it paused. The event this raises is then
    // cleared, so it does not count towards the new case.
    AppEvents::Dispatch(Of(PlatformEventType::FocusGained));
    raised.clear();
    // A new number each time, 251 in the first case and 256 in the last, so there is something to
    // write and an old value cannot pass the final check.
    Prefs::SetInt("Coins", ++coins);
    ASSERT_GT(WalBytes(), 0u) << "a fresh value waits in the write-ahead log";
    for (PlatformEventType t : c.events) AppEvents::Dispatch(Of(t));
    Frames(1);
    EXPECT_EQ(AppEvents::Paused(), c.paused);
    EXPECT_EQ(AudioService::Device().Paused(), c.paused);
    EXPECT_EQ(raised, c.raised);
    if (c.paused) {
      EXPECT_EQ(WalBytes(), 0u) << "leaving wrote the settings into the database file";
    }
    EXPECT_EQ(Prefs::GetInt("Coins", 0), coins);
  }
}

// The device keeps the app's pause apart from the game's own and is silent while either holds.
// Clearing the game's pause in the background therefore changes nothing, and one set there
// outlasts the return.
TEST_F(AppEventsTest, TheGamesOwnSoundPauseCannotWakeABackgroundedApp) {
  AudioDevice& sound = AudioService::Device();
  AppEvents::Dispatch(Of(PlatformEventType::AppWillEnterBackground));
  sound.SetPaused(false);  // what an ad's reward does
  EXPECT_TRUE(sound.Paused());
  sound.SetPaused(true);
  AppEvents::Dispatch(Of(PlatformEventType::AppDidEnterForeground));
  EXPECT_TRUE(sound.Paused()) << "the game's own pause holds after the return";
  sound.SetPaused(false);
  EXPECT_FALSE(sound.Paused());
}

TEST_F(AppEventsTest, QuitAndSizeAndInputTakeTheSamePath) {
  PlatformEvent resized = Of(PlatformEventType::WindowResized);
  resized.width = 1920;
  resized.height = 1080;
  // The new size must reach the UI and the renderer within the dispatch, with no frame in between.
  // The key events below are read after a frame.
  AppEvents::Dispatch(resized);
  EXPECT_EQ(ui::UiService::ScreenSize(), glm::ivec2(1920, 1080));
  EXPECT_EQ(RenderService::Get().ScreenSize(), glm::ivec2(1920, 1080));
  AppEvents::Dispatch(Input::MakeKey("space", true));
  Frames(1);
  EXPECT_TRUE(Input::GetKey("space"));
  AppEvents::Dispatch(Input::MakeFocusLost());
  Frames(1);
  EXPECT_FALSE(Input::GetKey("space")) << "leaving lets go of every key";
  // The app has already lost focus here, and the quit request must still get through.
  AppEvents::Dispatch(Of(PlatformEventType::Quit));
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace fw
