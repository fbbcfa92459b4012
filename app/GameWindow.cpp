/*
 * Opens a window with a GLES renderer, lends both to the engine's shared services and drives the
 * engine frame by frame in real time. Ownership stays with the window object: Attach hands out raw
 * pointers and hooks, and Detach must clear them before the object is destroyed. In the loop, the
 * wall-clock length measured at the end of one pass becomes the time step of the next. Quit
 * requests are polled between the stages of a pass, and the returned status tells only whether a
 * wanted screenshot was written.
 */
#include "app/GameWindow.h"

#include "app/FrameStats.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/RenderService.h"
#include "engine/system/AppEvents.h"
#include "engine/system/Application.h"
#include "packages/touch_controls/TouchControls.h"

std::unique_ptr<GameWindow> GameWindow::Open(const Options& o, std::string& error) {
  fw::WindowSettings settings;
  settings.width = o.width;
  settings.height = o.height;
  settings.fullscreen = o.fullscreen;
  settings.vsync = o.vsync;
  std::unique_ptr<GameWindow> w(new GameWindow());
  w->window_ = fw::Window::Open(settings, error);
  if (!w->window_) return nullptr;
  std::string why;
  // The renderer comes second because it draws in the context the window brings; on failure the
  // early return destroys `w`, and the window with it.
  w->device_ = fw::GlesRenderDevice::Create(why);
  if (!w->device_) {
    error = "Cannot start the OpenGL ES 3.0 renderer: " + why + ". Run with --headless to play without a window.";
    return nullptr;
  }
  const glm::ivec2 size = w->window_->DrawableSize();
  fw::Log::Info("Window: " + std::to_string(size.x) + "x" + std::to_string(size.y) + " on the \"" +
                w->window_->VideoDriver() + "\" video driver; renderer " + w->device_->Renderer() + " (" +
                w->device_->Version() + ")");
  return w;
}

GameWindow::~GameWindow() {
  device_.reset();  // needs the window's context
  window_.reset();
}

void GameWindow::Attach(fw::Engine&) {
  fw::RenderService& render = fw::RenderService::Get();
  render.SetDevice(device_.get());
  const glm::ivec2 size = window_->DrawableSize();
  render.SetScreenSize(size.x, size.y);
  fw::TouchControls& controls = fw::TouchControls::Instance();
  fw::Window* window = window_.get();
  // The hooks hold the bare window pointer, so they must not be called once the window is gone;
  // Detach replaces them with empty ones.
  controls.SetPointerLockHook([window](bool locked) { window->SetPointerLocked(locked); });
  controls.SetCursorVisibleHook([window](bool visible) { window->SetCursorVisible(visible); });
}

void GameWindow::Detach() {
  if (fw::RenderService* render = fw::RenderService::Find()) render->SetDevice(nullptr);
  fw::TouchControls& controls = fw::TouchControls::Instance();
  controls.SetPointerLockHook({});
  controls.SetCursorVisibleHook({});
}

int GameWindow::Run(fw::Engine& engine, const Options& o, const std::function<void()>& beforeFrame) {
  using Clock = std::chrono::steady_clock;
  int status = 0;
  bool shotPending = !o.screenshot.empty();
  long frame = 0;
  std::vector<fw::PlatformEvent> events;
  Clock::time_point last = Clock::now();
  float frameSeconds = 1.0f / 60.0f;  // the first frame's
  const bool offscreen = window_->VideoDriver() == "offscreen";
  // --frame-stats: the whole run, and each scene's frames on their own (a mission's
  // frames apart from the menus'), logged when the scene changes and at the end.
  FrameStats stats, sceneStats;
  const fw::Scene* statsScene = engine.activeScene();
  std::string statsSceneName = statsScene ? statsScene->name() : std::string();
  auto logScene = [&] {
    if (sceneStats.count() > 0)
      fw::Log::Info("Frame stats, scene \"" + statsSceneName + "\": " + sceneStats.Summary());
    sceneStats.Clear();
  };
  for (;;) {
    if (engine.quitRequested()) break;
    if (o.frames && frame >= *o.frames) break;
    // The tolerance absorbs rounding in the summed frame times: a clock at 9.9999999995 counts as
    // having reached 10, instead of costing one more frame.
    if (o.seconds && fw::Time::unscaledTimeAsDouble() >= *o.seconds - 1e-9) break;  // time of play (as headless)
    const Clock::time_point frameStart = Clock::now();

    events.clear();
    window_->PollEvents(events);
    for (const fw::PlatformEvent& e : events) {
      if (fw::Window::IsFullscreenToggle(e)) {
        const bool on = !window_->Fullscreen();
        if (!window_->SetFullscreen(on)) fw::Log::Warning("Window: fullscreen cannot be switched here");
      }
      if (e.type == fw::PlatformEventType::WindowResized)
        fw::Log::Info("Window: drawable size " + std::to_string(e.width) + "x" + std::to_string(e.height) +
                      (window_->Fullscreen() ? " (fullscreen)" : ""));
      fw::AppEvents::Dispatch(e);  // quit, size, pause and resume, then the input layer
    }
    if (engine.quitRequested()) break;
    if (beforeFrame) {
      beforeFrame();
      if (engine.quitRequested()) break;
    }

    engine.Step(frameSeconds);
    // Frames that `beforeFrame` ran by itself are not in this count, so --frames limits only the
    // steps made here.
    ++frame;

    // This comes before Present, since a buffer swap can leave the back buffer's contents
    // undefined.
    if (shotPending && fw::Time::timeAsDouble() >= o.screenshotAt - 1e-9) {
      shotPending = false;
      std::string error;
      if (device_->SaveScreenshot(o.screenshot, error)) {
        fw::Log::Info("Screenshot of frame " + std::to_string(frame) + " at " + std::to_string(fw::Time::time()) +
                      " s written to " + o.screenshot);
      } else {
        fw::Log::Error("Screenshot not written: " + error);
        status = 1;
      }
      // The rest of the pass still runs, so this frame is presented too and the loop ends at its
      // next check. A quit already requested during the step is left as it is.
      if (o.quitAfterScreenshot && !engine.quitRequested()) engine.Quit(status);
    }
    window_->Present();
    // Without a display nothing paces the frames (presenting returns at once), and a
    // software rasteriser would queue frame after frame: wait for each one instead.
    if (offscreen) device_->Finish();

    const int target = fw::Application::targetFrameRate();
    // The deadline counts from the start of the pass, so the work is deducted from the wait: at 30
    // frames per second a pass gets 33.3 ms, and 12 ms of work leaves about 21 ms of sleep, while
    // 40 ms leaves none.
    if (target > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / target));
    const Clock::time_point now = Clock::now();
    frameSeconds = std::chrono::duration<float>(now - last).count();
    if (o.frameStats) {
      // The frame that switched scenes is counted with the new scene. The name is kept as a copy,
      // so the log line for the old scene does not need its object any more.
      if (engine.activeScene() != statsScene) {
        logScene();
        statsScene = engine.activeScene();
        statsSceneName = statsScene ? statsScene->name() : std::string();
      }
      const double took = std::chrono::duration<double>(now - last).count();
      stats.Add(took);
      sceneStats.Add(took);
    }
    last = now;
  }
  if (shotPending) {
    fw::Log::Error("Screenshot not written: the run ended before " + std::to_string(o.screenshotAt) +
                   " s of game time");
    status = 1;
  }
  fw::Log::Info("Windowed run ended after " + std::to_string(frame) + " frames, " + std::to_string(fw::Time::time()) +
                " s of game time");
  if (o.frameStats) {
    logScene();
    fw::Log::Info("Frame stats: " + stats.Summary());
  }
  return status;
}
