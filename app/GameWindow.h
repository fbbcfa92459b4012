#pragma once
// GameWindow: the program's window, its GLES renderer and the windowed frame loop.
//
// Open makes the window (WindowSettings from the options), the renderer on its
// context, and hands both to the current engine: the render service draws on the
// renderer, the UI and the renderer get the drawable size, the touch controls get
// pointer-lock and cursor hooks. Run then loops until the engine quits or a limit of
// the options is reached:
//   events (F11 and Alt+Enter switch desktop fullscreen; then AppEvents: window close
//   quits the engine, OnApplicationQuit runs; every new drawable size, after a resize,
//   a fullscreen switch or a display change, reaches the renderer and the UI; focus
//   loss and the background pause the application; every event goes to Input::Feed) → one engine frame of the measured real
//   frame time → the screenshot, when its game time has come → present (vsync) →
//   a wait when Application::targetFrameRate asks for fewer frames.
// The window must outlive the engine's use of it: destroy the engine first.
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace fw {
class Engine;
class GlesRenderDevice;
class Window;
}  // namespace fw

class GameWindow {
 public:
  // Null with `error` set (naming the cause and suggesting --headless) when there is
  // no display or no OpenGL ES 3.0.
  static std::unique_ptr<GameWindow> Open(const Options& options, std::string& error);
  ~GameWindow();

  // Hands the window and the renderer to the current engine (see above).
  void Attach(fw::Engine& engine);
  // The frame loop; returns the exit status (1 when a screenshot could not be written).
  // `beforeFrame` (may be empty) runs before each frame, after the window's events (the
  // autoplay bot); it may run frames of its own (clicks).
  int Run(fw::Engine& engine, const Options& options, const std::function<void()>& beforeFrame = {});
  // Releases what Attach handed out; call before the engine goes.
  void Detach();

 private:
  GameWindow() = default;
  std::unique_ptr<fw::Window> window_;
  std::unique_ptr<fw::GlesRenderDevice> device_;
};
