#pragma once
// Command-line options of the ferrowind program.
#include <optional>
#include <string>
#include <vector>

// Every number is checked: finite, whole where it counts, and in its range; a bad one
// is a usage error (status 2).
struct Options {
  static constexpr int kMaxWidth = 7680, kMaxHeight = 4320;  // --size (8K UHD)

  bool headless = false;
  std::optional<long> frames;      // --frames N: stop after N frames
  std::optional<double> seconds;   // --seconds S: stop after S seconds of play (unscaled: paused time counts)
  int scene = 0;                   // --scene N: build index to start with
  std::string dataDir;             // --data-dir D
  std::optional<unsigned> seed;    // --seed N
  bool fullscreen = false;         // --fullscreen
  bool vsync = true;               // --no-vsync turns it off
  int width = 1280, height = 720;  // --size WxH
  // --safe-area L,T,R,B: insets of the screen's safe area in pixels (a phone's cut-out
  // and bars, to try the menus on the desktop); 0 each by default.
  int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
  std::string screenshot;          // --screenshot FILE
  double screenshotAt = 0.0;       // --at SECONDS (game time)
  bool quitAfterScreenshot = false;  // --quit-after
  bool physicsDebug = false;       // --physics-debug: what the physics sees, drawn over the scene
  float frameSeconds = 1.0f / 60.0f;  // --frame-time S (headless frame length)
  std::string servicesUrl;         // --services-url URL: base of every services download
  std::string adFill;              // --ad-fill always|never|delay:MS
  // --hold NAME (again for more): controls held from the first frame to the last, as if
  // a finger stayed on them (screenshots of firing, demos).
  std::vector<std::string> hold;
  // --autoplay: a bot plays the campaign from the splash through the touch-control
  // names and UI clicks (AutoplayBot); --missions N (1 by default) missions, then the
  // program ends; --transcript FILE: its events as JSON lines; --campaign: it ends as
  // soon as every level is won (--missions is then the cap).
  bool autoplay = false;
  bool campaign = false;
  bool frameStats = false;  // --frame-stats: frame-length summary (FrameStats) at the end
  int missions = 1;
  std::string transcript;
  bool help = false, version = false;

  // Parses argv; on a bad argument returns nullopt and fills `error`.
  static std::optional<Options> Parse(int argc, char** argv, std::string* error);
  static const char* Usage();
};
