#pragma once
// Application: facts about the running program and requests to the platform.
//
//   identifier      the package name, "com.lumo.ferrowind" unless SetIdentifier changed it
//   version         "major.minor.patch" (Version.h)
//   platform        "Android" on Android, "LinuxPlayer" on the desktop
//   isEditor        always false: there is no editor
//   targetFrameRate frames per second the windowed loop aims at; -1 (the default)
//                   means the platform's default (the display's refresh with vsync)
//
// Quit(code) asks the current engine to quit: OnApplicationQuit runs on every live
// component at once and the run ends after the current frame (Engine::Quit). Without a
// current engine it only logs a warning.
//
// OpenURL(url) hands the address to the opener installed with SetUrlOpener (the
// network layer's, in the program). With no opener installed the address is only
// recorded in RecordedUrls() and false is returned. An empty address is refused with
// a warning and neither opened nor recorded.
//
// OnApplicationPause(paused) is raised with true when the application leaves the
// foreground (focus lost, or the phone sends it to the background) and with false when
// it returns (AppEvents raises it; game code listens, the mission opens its pause
// pop-up on it).
//
// State is process-wide and outlives engines. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace fw {

class Application {
 public:
  static Event<bool> OnApplicationPause;

  static void Quit(int exitCode = 0);

  static const std::string& identifier();
  // An empty identifier is refused with a warning; the old one stays.
  static void SetIdentifier(std::string identifier);
  static const char* version();
  static const char* platform();
  static bool isMobilePlatform();
  static bool isEditor() { return false; }

  static int targetFrameRate();
  // Values below -1 and 0 mean "platform default" and are stored as -1.
  static void set_targetFrameRate(int framesPerSecond);

  using UrlOpenerFn = std::function<bool(const std::string& url)>;
  // True when the opener accepted the address.
  static bool OpenURL(const std::string& url);
  // Null removes the opener.
  static void SetUrlOpener(UrlOpenerFn opener);
  static bool HasUrlOpener();
  // Addresses asked for while no opener was installed, oldest first.
  static const std::vector<std::string>& RecordedUrls();
  static void ClearRecordedUrls();
};

}  // namespace fw
