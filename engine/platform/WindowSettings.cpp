/*
 * Reads window options from command-line text, changing the caller's values only once everything
 * has been accepted.
 */
#include "engine/platform/WindowSettings.h"

#include <charconv>

namespace fw {

bool WindowSettings::ParseSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  const std::string_view a = text.substr(0, x), b = text.substr(x + 1);
  auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
  auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
  // from_chars stops at the first character it cannot use, so each end pointer must reach the end
  // of its part. "1280x720px" fails because parsing stops at "p", and "1x2x3" because the second
  // part is "2x3".
  if (a.empty() || b.empty() || r1.ec != std::errc() || r1.ptr != a.data() + a.size() || r2.ec != std::errc() ||
      r2.ptr != b.data() + b.size()) {
    return false;
  }
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

bool WindowSettings::ParseArgs(std::span<const std::string> args, WindowSettings& settings, std::string& error) {
  // Works on a copy, so an error halfway leaves `settings` as it was. When options conflict, the
  // later one wins.
  WindowSettings s = settings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--fullscreen") {
      s.fullscreen = true;
    } else if (a == "--windowed") {
      s.fullscreen = false;
    } else if (a == "--vsync") {
      s.vsync = true;
    } else if (a == "--no-vsync") {
      s.vsync = false;
    } else if (a == "--size" || a.rfind("--size=", 0) == 0) {
      std::string value;
      if (a == "--size") {
        if (i + 1 >= args.size()) {
          error = "--size needs a value such as 1280x720";
          return false;
        }
        // Steps past the value so the loop does not read it as an option.
        value = args[++i];
      } else {
        // 7 is the length of "--size=".
        value = a.substr(7);
      }
      if (!ParseSize(value, s.width, s.height)) {
        error = "--size expects WIDTHxHEIGHT such as 1280x720, got '" + value + "'";
        return false;
      }
    }
  }
  settings = s;
  return true;
}

}  // namespace fw
