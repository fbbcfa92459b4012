#pragma once
// How the desktop window opens (Window::Open).
#include <span>
#include <string>
#include <string_view>

namespace fw {

struct WindowSettings {
  std::string title = "Ferrowind";
  int width = 1280;  // window size in screen units (pixels unless the desktop is scaled)
  int height = 720;
  bool fullscreen = false;  // desktop-sized fullscreen
  bool resizable = true;
  bool vsync = true;  // wait for the display's refresh when presenting
  // Accept SDL's offscreen video driver without SDL_VIDEODRIVER=offscreen being set.
  // Off for play, so a machine without a display gets an error instead of an
  // invisible window.
  bool allowOffscreen = false;

  // Applies the window options among `args` and ignores the others:
  //   --fullscreen, --windowed, --size WxH (or --size=WxH), --vsync, --no-vsync.
  // A malformed size gives false and a message; `settings` is then unchanged.
  static bool ParseArgs(std::span<const std::string> args, WindowSettings& settings, std::string& error);
  // "1280x720" → 1280, 720. Sides must be 1..16384.
  static bool ParseSize(std::string_view text, int& width, int& height);
};

}  // namespace fw
