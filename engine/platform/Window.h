#pragma once
// The desktop window (SDL2) with its OpenGL ES 3.0 context, and the source of input
// events.
//
// One window per program. Open makes the GL context current on the calling thread;
// every other call must come from that thread. With SDL_VIDEODRIVER=offscreen the
// window renders without any display (EGL on the GPU driver, llvmpipe included).
// Game controllers are opened as they are attached and closed when removed.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/PlatformEvent.h"
#include "engine/platform/WindowSettings.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace fw {

class Window {
 public:
  // Opens the window and its GLES 3.0 context. When that is impossible (no display,
  // no GLES driver) returns nullptr and `error` says why and suggests --headless.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Appends the events that arrived since the last call. Never blocks. When the
  // drawable size differs from the one last reported (a resize, a fullscreen switch, a
  // move to another display), one WindowResized with the new size comes last.
  void PollEvents(std::vector<PlatformEvent>& out);
  // Shows the frame drawn since the last call (waits for the display with vsync).
  void Present();

  // Size of the drawable area in pixels (what the renderer draws into).
  glm::ivec2 DrawableSize() const;
  // Size of the window in screen units.
  glm::ivec2 Size() const;

  // Pointer lock: the cursor hides and stays put, motion arrives as deltas.
  // False when the platform cannot do it.
  bool SetPointerLocked(bool locked);
  bool PointerLocked() const;
  void SetCursorVisible(bool visible);
  bool CursorVisible() const;

  // Desktop fullscreen (the display's own mode) or back to the window. The new drawable
  // size arrives as a WindowResized from the next PollEvents.
  bool SetFullscreen(bool fullscreen);
  bool Fullscreen() const;
  // True for the keys that switch fullscreen: F11, and Alt+Enter (either Enter key),
  // not repeats.
  static bool IsFullscreenToggle(const PlatformEvent& e);
  // False when the driver cannot change it.
  bool SetVsync(bool on);
  void SetTitle(const std::string& title);

  // "x11", "wayland", "offscreen", …
  std::string VideoDriver() const;
  int ControllerCount() const { return static_cast<int>(controllers_.size()); }

  SDL_Window* Native() const { return window_; }

 private:
  Window() = default;
  void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out);
  glm::vec2 ToPixels(float x, float y) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  glm::ivec2 reportedSize_{0, 0};  // the drawable size last reported
  glm::ivec2 windowedSize_{0, 0};  // the window's size before it went fullscreen
  bool controllersReady_ = false;
  std::unordered_map<std::int32_t, _SDL_GameController*> controllers_;
};

}  // namespace fw
