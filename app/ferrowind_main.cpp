// ferrowind: the game. Windowed by default (GameWindow: SDL2 + OpenGL ES 3, real frame
// times, screenshots); --headless runs the same frame loop at a fixed frame length as
// fast as the machine allows (tests, bots, benchmarks).
//
// Exit status: 0 normal end (or the game's quit code), 1 settings store or screenshot
// failure, 2 bad command line or broken data file, 3 no window (no display or no
// OpenGL ES 3.0; the message suggests --headless).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "app/GameWindow.h"
#include "app/Options.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataPaths.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/net/UrlOpener.h"
#include "engine/system/Application.h"
#include "engine/system/Random.h"
#include "game/sdk/LumoConstants.h"
#include "packages/admob_ads/AdFill.h"
#include "packages/touch_controls/TouchControls.h"

#ifndef FW_SOURCE_DIR
#define FW_SOURCE_DIR "."
#endif
#ifndef FW_VERSION
#define FW_VERSION "0.1.0"
#endif

namespace {

// The asset folder: FERROWIND_ASSETS, else assets/ beside the program, else the
// source tree's.
std::string FindAssets(const char* argv0) {
  if (const char* env = std::getenv("FERROWIND_ASSETS"); env && *env) return env;
  std::error_code ec;
  auto exeDir = std::filesystem::weakly_canonical(argv0, ec).parent_path();
  for (auto candidate : {exeDir / "assets", exeDir.parent_path() / "assets"})
    if (std::filesystem::exists(candidate / "build.json", ec)) return candidate.string();
  return std::string(FW_SOURCE_DIR) + "/assets";
}

int RunHeadless(fw::Engine& engine, const Options& o) {
  long frame = 0;
  for (;;) {
    if (engine.quitRequested()) break;
    if (o.frames && frame >= *o.frames) break;
    if (o.seconds && fw::Time::timeAsDouble() >= *o.seconds - 1e-9) break;
    engine.Step(o.frameSeconds);
    ++frame;
    // Without a limit a headless run would never end: stop after 10 minutes of play.
    if (!o.frames && !o.seconds && frame >= 36000) break;
  }
  fw::Log::Info("Headless run ended after " + std::to_string(frame) + " frames, " +
                std::to_string(fw::Time::time()) + " s of game time");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = Options::Parse(argc, argv, &error);
  if (!parsed) {
    std::fprintf(stderr, "ferrowind: %s\n%s", error.c_str(), Options::Usage());
    return 2;
  }
  Options o = *parsed;
  if (o.help) {
    std::fputs(Options::Usage(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("ferrowind %s\n", FW_VERSION);
    return 0;
  }
  if (o.headless && !o.screenshot.empty()) {
    std::fprintf(stderr,
                 "ferrowind: --screenshot needs the window; leave out --headless (without a display, run with "
                 "SDL_VIDEODRIVER=offscreen)\n");
    return 2;
  }
  if (o.quitAfterScreenshot && o.screenshot.empty()) {
    std::fprintf(stderr, "ferrowind: --quit-after needs --screenshot FILE\n");
    return 2;
  }

  fw::Assets::SetRoot(FindAssets(argv[0]));
  if (!o.dataDir.empty()) fw::DataPaths::SetDataDirOverride(o.dataDir);
  fw::Log::OpenFile(fw::DataPaths::StateDir() + "/ferrowind.log");
  std::string storeError;
  auto store = fw::SettingsStore::Open(fw::DataPaths::SettingsPath(), &storeError);
  if (!store) {
    std::fprintf(stderr, "ferrowind: %s\n", storeError.c_str());
    return 1;
  }
  fw::Prefs::Install(store.get());
  fw::Random::InitState(o.seed ? *o.seed : static_cast<unsigned>(std::random_device{}()));

  // Headless runs record opened addresses; the window build opens them.
  fw::UrlOpener::SetHeadless(o.headless);
  fw::Application::SetUrlOpener([](const std::string& url) { return fw::UrlOpener::Open(url); });
  if (!o.servicesUrl.empty()) LumoConstants::SetServicesUrlOverride(o.servicesUrl);
  if (!o.adFill.empty() && !fw::AdFill::Configure(o.adFill, &error)) {
    std::fprintf(stderr, "ferrowind: %s\n%s", error.c_str(), Options::Usage());
    return 2;
  }

  // The window comes first and goes last: the engine draws on it until it ends.
  std::unique_ptr<GameWindow> window;
  if (!o.headless) {
    std::string windowError;
    window = GameWindow::Open(o, windowError);
    if (!window) {
      std::fprintf(stderr, "ferrowind: %s\n", windowError.c_str());
      fw::Prefs::Install(nullptr);
      return 3;
    }
  }

  int status = 0;
  {
    fw::EngineOptions eo;
    eo.headless = o.headless;
    fw::Engine engine(eo);
    if (window) {
      window->Attach(engine);
    } else {
      fw::TouchControls::Instance();  // bindings read once, before the first scene
    }
    try {
      engine.LoadSceneNow(o.scene);
    } catch (const fw::DataError& e) {
      std::fprintf(stderr, "ferrowind: %s\n", e.what());
      if (window) window->Detach();
      fw::Prefs::Install(nullptr);
      return 2;
    }
    status = window ? window->Run(engine, o) : RunHeadless(engine, o);
    if (!engine.quitRequested()) engine.Quit(status);
    if (status == 0) status = engine.exitCode();
    if (window) window->Detach();
  }
  fw::Prefs::Save();
  fw::Prefs::Install(nullptr);
  return status;
}
