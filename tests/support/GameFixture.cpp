/*
 * Gives each test a fresh engine with its own data folder, settings store, log capture and fixed
 * random seed, and undoes the global overrides afterwards. The test drives time itself: nothing
 * moves until a helper steps the engine, and the helpers for waiting, controls and clicks build on
 * that. Most helpers report a problem as a test failure and also return a value, so the test goes
 * on unless it checks that value. Pictures are drawn by one GPU device shared by the whole program
 * and attached just while a picture is taken.
 */
#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>

#include <SDL.h>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "packages/touch_controls/ControlDriver.h"
#include "tests/support/AllocationCounter.h"
#include "engine/prefs/DataPaths.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/system/Random.h"
#include "game/sdk/LumoConstants.h"

#ifndef FW_SOURCE_DIR
// Without a path from the build, assets are looked for under the working directory.
#define FW_SOURCE_DIR "."
#endif

namespace fw::test {
namespace {
// Together with the process id this gives every fixture in the program its own folder name.
int g_counter = 0;

// One offscreen window and GLES device for the whole test program, made on first use.
// Never destroyed: the GL context goes with the process.
struct OffscreenGpu {
  // Set before the first try, so a machine without the driver fails once and later tests reuse the
  // stored error instead of trying again.
  bool tried = false;
  std::unique_ptr<Window> window;
  std::unique_ptr<GlesRenderDevice> device;
  std::string error;
};

OffscreenGpu& Gpu() {
  static OffscreenGpu* gpu = new OffscreenGpu();
  if (!gpu->tried) {
    gpu->tried = true;
    // SDL reads this variable when its video part starts, so it must be set before the window
    // opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.vsync = false;
    settings.allowOffscreen = true;
    // The offscreen driver's surface keeps the size the window opened with; smaller
    // pictures use a corner of it. Open it as large as any picture a test takes.
    settings.width = 2560;
    settings.height = 1440;
    gpu->window = Window::Open(settings, gpu->error);
    if (gpu->window) gpu->device = GlesRenderDevice::Create(gpu->error);
  }
  return *gpu;
}

}  // namespace

GameFixture::GameFixture() {
  Log::SetTerminal(std::getenv("FW_TEST_LOG") != nullptr);
  // Capture starts before the rest of the set-up, so messages logged there are caught too.
  log_ = std::make_unique<LogCapture>();
  dataDir_ = (std::filesystem::temp_directory_path() /
              ("fw-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++)))
                 .string();
  // Clears what an earlier process with the same id may have left.
  std::filesystem::remove_all(dataDir_);
  // Logs and analytics lines go to the test's folder, not the user's; the services
  // download from a closed port on this machine (refused at once: the built-in texts
  // are used), so no test reaches outside.
  ::setenv("XDG_STATE_HOME", (dataDir_ + "/state").c_str(), 1);
  LumoConstants::SetServicesUrlOverride(kOfflineServicesUrl);
  // Must come before SettingsPath is asked below, so that the store opens in the test's folder.
  DataPaths::SetDataDirOverride(dataDir_);
  std::string error;
  store_ = SettingsStore::Open(DataPaths::SettingsPath(), &error);
  if (!store_) ADD_FAILURE() << error;
  // Prefs gets a plain pointer; the fixture stays the owner and must uninstall it before the store
  // goes.
  Prefs::Install(store_.get());
  Random::InitState(kSeed);
  Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  // Game statics are reset before the engine exists and again after it is gone, so no test starts
  // with another's values.
  Statics::ResetAll();
  engine_ = std::make_unique<Engine>();
  controls_ = std::make_unique<ControlDriver>();
}

GameFixture::~GameFixture() {
  controls_.reset();  // lets go while the engine is there
  engine_.reset();
  Statics::ResetAll();
  // Uninstalled before the store is destroyed, so Prefs is not left with a dangling pointer.
  Prefs::Install(nullptr);
  store_.reset();
  DataPaths::SetDataDirOverride("");
  // The error-code form does not throw on a failed delete, which matters inside a destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
  log_.reset();
  Log::SetTerminal(true);
}

void GameFixture::LoadScene(int buildIndex) {
  try {
    engine_->LoadSceneNow(buildIndex);
  } catch (const DataError& e) {
    // FAIL returns from this function only. The test body runs on, so a test that depends on the
    // scene should check for it.
    FAIL() << e.what();
  }
}

int GameFixture::BuildIndexOf(const std::string& scenePath) {
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
    if (SceneManager::ScenePath(i) == scenePath) return i;
  }
  ADD_FAILURE() << scenePath << " is not listed in assets/build.json";
  return -1;
}

// Stops early once the game has asked to quit, so fewer than n frames may run.
void GameFixture::Frames(int n, float frameSeconds) {
  for (int i = 0; i < n && !engine_->quitRequested(); ++i) engine_->Step(frameSeconds);
}

// Needs a running clock: at time scale 0 the step count would not move, so that is reported at
// once. With 10 steps done and n = 3 the target is 13, and the loop gives up after 4 * 3 + 16 = 28
// frames. The spare frames leave room for a slowed time scale.
void GameFixture::FixedSteps(int n) {
  if (n <= 0) return;
  if (Time::timeScale() <= 0) {
    ADD_FAILURE() << "FixedSteps(" << n << ") at time scale 0: no fixed step can run";
    return;
  }
  const std::uint64_t target = engine_->time().fixedStepCount + static_cast<std::uint64_t>(n);
  // A frame a little longer than one step, so rounding never leaves a frame without
  // one; the accumulator keeps the rest.
  for (int i = 0; i < 4 * n + 16 && engine_->time().fixedStepCount < target && !engine_->quitRequested(); ++i)
    engine_->Step(Time::fixedUnscaledDeltaTime() * (1.0f + 1e-4f));
  EXPECT_GE(engine_->time().fixedStepCount, target) << "fixed steps did not run";
}

bool GameFixture::RunUntil(const std::function<bool()>& done, float timeoutSeconds, const std::string& what,
                           float frameSeconds) {
  // Unscaled time also runs while the game is paused, so the limit holds at time scale 0.
  const double end = Time::unscaledTimeAsDouble() + timeoutSeconds;
  // Tested before stepping, so a condition that already holds costs no frame.
  while (!done()) {
    if (Time::unscaledTimeAsDouble() >= end - 1e-9 || engine_->quitRequested()) {
      ADD_FAILURE() << what << " did not hold within " << timeoutSeconds << " s (frame " << Time::frameCount() << ")";
      return false;
    }
    engine_->Step(frameSeconds);
  }
  return true;
}

void GameFixture::Seconds(float seconds, float frameSeconds) {
  // The microsecond taken off keeps rounding in the summed frame times from adding a frame.
  double gameEnd = Time::timeAsDouble() + seconds - 1e-6;
  double realEnd = Time::unscaledTimeAsDouble() + seconds - 1e-6;
  // The frame limit ends the loop if a very small time scale keeps game time from getting there.
  for (int i = 0; i < 100000 && !engine_->quitRequested(); ++i) {
    // Decided anew before each frame, as the game may pause or resume on the way. Running, the
    // wait ends by game time; paused, by real time, counted from the start of the call and not
    // from the pause. At time scale 0.5, one second takes two real seconds.
    bool paused = Time::timeScale() == 0.0f;
    if (!paused && Time::timeAsDouble() >= gameEnd) break;
    if (paused && Time::unscaledTimeAsDouble() >= realEnd) break;
    engine_->Step(frameSeconds);
  }
}

// The caller must first run the scene until it is steady, since first-use allocations would count.
std::uint64_t GameFixture::ExpectSteadyFramesAllocateNothing(int frames, float frameSeconds) {
  AllocationCounter counter(AllocationCounter::kMaxTraces);
  Frames(frames, frameSeconds);
  // Both totals are read before the failure message is built, because building it allocates.
  const std::uint64_t count = counter.Count();
  const std::uint64_t bytes = counter.Bytes();
  if (count > 0) {
    ADD_FAILURE() << frames << " steady frames made " << count << " heap allocations (" << bytes
                  << " bytes); the first:\n"
                  << counter.Describe();
  }
  return count;
}

GameObject* GameFixture::TryFind(const std::string& path) { return GameObject::Find(path); }

// Adds a failure when nothing is found and still returns null; TryFind is for objects that may be
// absent.
GameObject* GameFixture::Find(const std::string& path) {
  GameObject* g = GameObject::Find(path);
  if (!g) ADD_FAILURE() << "no active object " << path;
  return g;
}

// Closes the store fully before opening the same file again, so later reads show what was really
// saved, as after a restart.
void GameFixture::ReopenSettings() {
  Prefs::Install(nullptr);
  store_.reset();
  std::string error;
  store_ = SettingsStore::Open(DataPaths::SettingsPath(), &error);
  if (!store_) ADD_FAILURE() << error;
  Prefs::Install(store_.get());
}

// Controls ------------------------------------------------------------------------------

bool GameFixture::HoldControl(const std::string& name) {
  if (!controls_->Hold(name)) {
    ADD_FAILURE() << "no control named \"" << name << "\"";
    return false;
  }
  // One frame runs with the control held, so the game can react before the test goes on.
  Frames(1);
  return true;
}

bool GameFixture::ReleaseControl(const std::string& name) {
  if (!controls_->Release(name)) {
    ADD_FAILURE() << "the control \"" << name << "\" is not held";
    return false;
  }
  Frames(1);
  return true;
}

// A press takes two frames, one held and one after release. If the hold fails, no release is
// tried.
bool GameFixture::PressControl(const std::string& name) { return HoldControl(name) && ReleaseControl(name); }

void GameFixture::SetControlAxis(const std::string& name, float value) { controls_->SetAxis(name, value); }

// UI ---------------------------------------------------------------------------------------

bool GameFixture::Click(const std::string& path) {
  GameObject* g = Find(path);
  if (!g) return false;
  const bool hit = ControlDriver::Click(g, nullptr) == ControlDriver::ClickResult::Clicked;
  EXPECT_TRUE(hit) << path << " cannot be clicked (hidden or covered)";
  return hit;
}

bool GameFixture::PressUi(const std::string& path) {
  GameObject* g = Find(path);
  if (!g) return false;
  // No frame is stepped here; the test runs frames itself while the button is down.
  const bool hit = ui::UiService::Press(g);
  EXPECT_TRUE(hit) << path << " cannot be pressed (hidden or covered)";
  return hit;
}

bool GameFixture::ReleaseUi(const std::string& path) {
  // An empty path releases with no target object. A path that is given but not found returns
  // before the release, so the button stays down.
  GameObject* g = nullptr;
  if (!path.empty() && !(g = Find(path))) return false;
  const bool wasDown = ui::UiService::Release(g);
  EXPECT_TRUE(wasDown) << "the mouse button was not down";
  return wasDown;
}

bool GameFixture::DragUi(const std::string& path, glm::vec2 deltaPixels, int steps) {
  GameObject* g = Find(path);
  if (!g) return false;
  const bool hit = ui::UiService::Drag(g, deltaPixels, steps);
  EXPECT_TRUE(hit) << path << " cannot be dragged (hidden or covered)";
  return hit;
}

// Empty text can also mean a missing object or no Text on it; both of those add a failure.
std::string GameFixture::LabelText(const std::string& path) {
  GameObject* g = Find(path);
  if (!g) return {};
  const ui::Text* text = g->GetComponent<ui::Text>();
  if (!text) {
    ADD_FAILURE() << path << " has no Text";
    return {};
  }
  return text->text();
}

// Pictures -------------------------------------------------------------------------------

Image GameFixture::RenderImage() {
  OffscreenGpu& gpu = Gpu();
  if (!gpu.device) {
    ADD_FAILURE() << "no OpenGL ES 3.0 context on the offscreen video driver (EGL and Mesa are needed): "
                  << gpu.error;
    return {};
  }
  const glm::ivec2 screen = ui::UiService::ScreenSize();
  // The size is read again after the resize, because the driver may not grant it.
  if (gpu.window->DrawableSize() != screen) SDL_SetWindowSize(gpu.window->Native(), screen.x, screen.y);
  if (gpu.window->DrawableSize() != screen) {
    ADD_FAILURE() << "the offscreen window cannot take the size " << screen.x << "x" << screen.y;
    return {};
  }
  RenderService& render = RenderService::Get();
  // Attached for this one picture and detached below, so later frames run without drawing and the
  // render service keeps no device between pictures.
  render.SetDevice(gpu.device.get());
  gpu.device->SetScreenSize(screen.x, screen.y);
  render.RenderNow();
  Image shot;
  // Read before Present, since the back buffer's content is not defined after a swap.
  if (!gpu.device->ReadPixels(shot)) ADD_FAILURE() << "the picture could not be read back";
  gpu.window->Present();
  gpu.device->Finish();
  render.SetDevice(nullptr);
  return shot;
}

bool GameFixture::RenderPng(const std::string& file) {
  const Image shot = RenderImage();
  // RenderImage has already added the failure, so this just stops.
  if (shot.Empty()) return false;
  // The folder may not exist yet on a fresh build (tests run in any order).
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code ec;
  // An error here is not checked; if the folder is missing, WritePng is left to report it.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string error;
  const bool ok = ImageCodec::WritePng(file, shot, error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

}  // namespace fw::test
