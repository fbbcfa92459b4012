// ferrowind: the game. Windowed by default (GameWindow: SDL2 + OpenGL ES 3, real frame
// times, screenshots); --headless runs the same frame loop at a fixed frame length as
// fast as the machine allows (tests, bots, benchmarks).
//
// Exit status: 0 normal end (or the game's quit code; also after SIGTERM or SIGINT,
// which run the quit step), 1 settings store or screenshot failure, or an unexpected
// error (one message naming it), 2 bad command line or broken data file, 3 no window
// (no display or no OpenGL ES 3.0; the message suggests --headless), 4 another copy
// of the game runs with the same data folder.
#include <csignal>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <random>

#include "app/AutoplayBot.h"
#include "app/AutoplayTranscript.h"
#include "app/FrameStats.h"
#include "app/GameWindow.h"
#include "app/Options.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataPaths.h"
#include "engine/prefs/InstanceLock.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/net/UrlOpener.h"
#include "engine/physics/PhysicsDebugView.h"
#include "engine/system/Application.h"
#include "engine/system/Random.h"
#include "engine/ui/UiService.h"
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

// Set by SIGTERM and SIGINT in headless runs (the window gets them from SDL as a quit
// event); the frame loop quits the engine at the next frame.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int RunHeadless(fw::Engine& engine, const Options& o, AutoplayBot* bot) {
  using Clock = std::chrono::steady_clock;
  Clock::duration longest{};
  long frame = 0;
  FrameStats stats;
  for (;;) {
    if (gStopSignal) {
      fw::Log::Info(std::string("Stopped by ") + (gStopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
      engine.Quit(0);
    }
    if (engine.quitRequested()) break;
    if (o.frames && frame >= *o.frames) break;
    // Time of play, not game time: a pause or a result screen stops game time, and the
    // run would never end.
    if (o.seconds && fw::Time::unscaledTimeAsDouble() >= *o.seconds - 1e-9) break;
    if (bot) {
      bot->Tick();
      if (engine.quitRequested()) break;
    }
    const Clock::time_point start = Clock::now();
    engine.Step(o.frameSeconds);
    const Clock::duration took = Clock::now() - start;
    longest = std::max(longest, took);
    if (o.frameStats) stats.Add(std::chrono::duration<double>(took).count());
    ++frame;
    // Without a limit a headless run would never end: stop after 10 minutes of play
    // (the bot ends its own run).
    if (!bot && !o.frames && !o.seconds && frame >= 36000) break;
  }
  fw::Log::Info("Headless run ended after " + std::to_string(frame) + " frames, " +
                std::to_string(fw::Time::time()) + " s of game time; longest frame " +
                std::to_string(std::chrono::duration<double, std::milli>(longest).count()) + " ms");
  if (o.frameStats) fw::Log::Info("Frame stats: " + stats.Summary());
  return 0;
}

}  // namespace

int Run(int argc, char** argv) {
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

  if ((o.missions != 1 || !o.transcript.empty() || o.campaign) && !o.autoplay) {
    std::fprintf(stderr, "ferrowind: --missions, --transcript and --campaign need --autoplay\n%s", Options::Usage());
    return 2;
  }
  std::unique_ptr<AutoplayTranscript> transcript;
  if (o.autoplay && !(transcript = AutoplayTranscript::Open(o.transcript, &error))) {
    std::fprintf(stderr, "ferrowind: %s\n", error.c_str());
    return 2;
  }

  // From here on a stop signal lets the run end through the quit step (a signal that
  // comes while the first scene loads takes effect at the first frame).
  if (o.headless) CatchStopSignals();
  fw::Assets::SetRoot(FindAssets(argv[0]));
  if (!o.dataDir.empty()) fw::DataPaths::SetDataDirOverride(o.dataDir);
  // One copy of the game per data folder: a second one would fight the first over the
  // settings database.
  fw::InstanceLock::Result lockResult;
  std::string lockError;
  const std::string dataDir = fw::DataPaths::DataDir();
  auto instance = fw::InstanceLock::Acquire(dataDir, lockResult, &lockError);
  if (lockResult == fw::InstanceLock::Result::HeldByAnother) {
    std::fprintf(stderr,
                 "ferrowind: the game is already running with the data folder %s; close that copy first, or "
                 "give this one another folder with --data-dir\n",
                 dataDir.c_str());
    return 4;
  }
  if (!instance) {
    std::fprintf(stderr, "ferrowind: %s\n", lockError.c_str());
    return 1;
  }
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
    if (o.physicsDebug) fw::PhysicsDebugView::Get().set_enabled(true);
    fw::ui::UiService::SetSafeAreaInsets(static_cast<float>(o.safeLeft), static_cast<float>(o.safeTop),
                                          static_cast<float>(o.safeRight), static_cast<float>(o.safeBottom));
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
    for (const std::string& control : o.hold) fw::TouchControls::Instance().SetButton(&o, control, true);
    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay) bot = std::make_unique<AutoplayBot>(o.missions, o.campaign, *transcript);
    status = window ? window->Run(engine, o, bot ? [&] { bot->Tick(); } : std::function<void()>())
                    : RunHeadless(engine, o, bot.get());
    bot.reset();  // lets go of its controls while the engine is there
    if (!engine.quitRequested()) engine.Quit(status);
    if (status == 0) status = engine.exitCode();
    if (window) window->Detach();
  }
  fw::Prefs::Save();
  fw::Prefs::Install(nullptr);
  return status;
}

int main(int argc, char** argv) {
  // Anything the layers below did not turn into their own message ends here, as one
  // line and a status, never as an abort.
  try {
    return Run(argc, argv);
  } catch (const fw::DataError& e) {  // a data file read after the first scene
    std::fprintf(stderr, "ferrowind: %s\n", e.what());
    fw::Prefs::Install(nullptr);
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ferrowind: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ferrowind: unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "ferrowind: unexpected error of an unknown kind\n");
  }
  fw::Prefs::Install(nullptr);
  return 1;
}
