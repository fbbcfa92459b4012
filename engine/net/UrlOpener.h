#pragma once
// Opens a web, store or mail address with the desktop's handler.
//
// Only the schemes http, https, market and mailto are opened (letter case ignored);
// anything else is refused with a log warning. Headless (the default, until the
// windowed program calls SetHeadless(false)) only records the address. On the desktop
// the launcher (xdg-open by default) is started with the address as one argument, never
// through a shell, and not waited for.
//
// Main thread only. The record keeps every accepted address for tests to read.
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class UrlOpener {
 public:
  // True when the address was accepted (and, on the desktop, the launcher started).
  static bool Open(const std::string& url);

  // True when `url` starts with an allowed scheme followed by ':'.
  static bool IsAllowed(std::string_view url);

  static void SetHeadless(bool headless);
  static bool Headless();

  // The program and leading arguments the address is appended to; default {"xdg-open"}.
  // The program is looked up in PATH.
  static void SetLauncher(std::vector<std::string> argv);

  // Every accepted address, oldest first.
  static const std::vector<std::string>& Opened();
  static void ClearRecord();
};

}  // namespace fw
