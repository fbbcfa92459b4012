/*
 * Turns the command line into an Options value or an error text. Parse starts from the defaults,
 * walks the arguments from left to right and stops at the first one it cannot accept, so a partly
 * filled result never gets out. Range checks look at one option at a time; combinations are not
 * examined. A repeated option that holds a single value replaces the earlier one.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {
// The whole text as a number; for floating types a finite one only (from_chars takes
// "nan" and "inf", which would make a run endless or its clock NaN).
template <class T>
bool ParseNumber(const char* text, T& out) {
  // The text must be used up entirely: "12" passes, while "12px", " 12", "+12" and "" are refused,
  // and so is a number too large for T. from_chars ignores the locale, so the decimal sign is a
  // point everywhere.
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  // For "12px" `out` has already been set to 12 when this refuses, so callers must not use it
  // after a false.
  if (ec != std::errc() || p != end || p == text) return false;
  // A NaN would slip through the callers' range checks, because both `s < 0` and `s > kMaxSeconds`
  // are false for it.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// Longest game time a run, a screenshot time or a limit may name: 1000 hours.
constexpr double kMaxSeconds = 3.6e6;
}  // namespace

const char* Options::Usage() {
  // The defaults and limits quoted here are plain text, so a change to a default or to a check in
  // Parse has to be repeated here by hand.
  return "usage: ferrowind [options]\n"
         "  --headless            run without a window (no display, no sound device)\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of play (paused time counts)\n"
         "  --scene N             start with the scene of build index N (default 0)\n"
         "  --data-dir D          keep settings in D instead of the user's data folder\n"
         "  --seed N              seed the random generator\n"
         "  --fullscreen          fill the screen\n"
         "  --size WxH            window size (default 1280x720; 160x120 to 7680x4320)\n"
         "  --no-vsync            do not wait for the display between frames\n"
         "  --safe-area L,T,R,B   keep the menus' controls this many pixels from each edge\n"
         "                        (0 to 4096 each; a phone's cut-out and bars)\n"
         "  --screenshot FILE     write a PNG of the frame at --at SECONDS of game time (needs the\n"
         "                        window; without a display use SDL_VIDEODRIVER=offscreen)\n"
         "  --at SECONDS          when to take the screenshot (default 0)\n"
         "  --quit-after          quit once the screenshot is written\n"
         "  --hold NAME           hold the control NAME (\"Fire\", \"Forward\", ...) from the first frame\n"
         "                        on; again for more\n"
         "  --physics-debug       draw collider outlines, trigger volumes and paths over the scene\n"
         "  --frame-time S        frame length of headless runs (default 1/60)\n"
         "  --services-url URL    download the services' configuration from URL instead\n"
         "                        (also FERROWIND_SERVICES_URL)\n"
         "  --ad-fill F           how the ad stand-ins answer: always, never or delay:MS\n"
         "                        (default delay:1000; also FERROWIND_AD_FILL)\n"
         "  --autoplay            a bot plays the campaign from the splash (claims the daily reward,\n"
         "                        shops, plays each level) and prints one line per event\n"
         "  --missions N          missions the bot plays before the program ends (default 1)\n"
         "  --transcript FILE     write the bot's events to FILE as JSON lines\n"
         "  --campaign            the bot also ends once every level of the campaign is won\n"
         "  --frame-stats         at the end, log the frame count, median and 1 % low frame rate and\n"
         "                        the longest frame (wall-clock lengths)\n"
         "  --help                this text\n"
         "  --version             the program's version\n";
}

// The result is nullopt exactly when a message was stored, and `error` must point to a string,
// since it is written without a null test. --help and --version only set flags, so a bad option
// after them still fails the parse.
std::optional<Options> Options::Parse(int argc, char** argv, std::string* error) {
  Options o;
  // Moves `i` on to the value, so the loop does not read it as an option. Whatever word comes next
  // is taken, even one starting with dashes: "--scene --headless" makes "--headless" the scene's
  // value, which the number check then refuses.
  auto value = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      *error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--physics-debug") {
      o.physicsDebug = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--quit-after") {
      o.quitAfterScreenshot = true;
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--missions") {
      if (!(v = value(i, "--missions"))) return std::nullopt;
      // The comma expression, here and below, stores the message first and then yields nullopt,
      // which is what gets returned.
      if (!ParseNumber(v, o.missions) || o.missions < 1)
        return *error = "--missions needs a positive whole number, not " + std::string(v), std::nullopt;
    } else if (a == "--transcript") {
      if (!(v = value(i, "--transcript"))) return std::nullopt;
      o.transcript = v;
      if (o.transcript.empty()) return *error = "--transcript needs a file, not an empty text", std::nullopt;
    } else if (a == "--frames") {
      long n = 0;
      if (!(v = value(i, "--frames"))) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0) return *error = "--frames needs a whole number, not " + std::string(v), std::nullopt;
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!(v = value(i, "--seconds"))) return std::nullopt;
      if (!ParseNumber(v, s) || s < 0 || s > kMaxSeconds)
        return *error = "--seconds needs a number of seconds from 0 to 3600000, not " + std::string(v), std::nullopt;
      o.seconds = s;
    } else if (a == "--scene") {
      if (!(v = value(i, "--scene"))) return std::nullopt;
      if (!ParseNumber(v, o.scene) || o.scene < 0) return *error = "--scene needs a build index, not " + std::string(v), std::nullopt;
    } else if (a == "--data-dir") {
      if (!(v = value(i, "--data-dir"))) return std::nullopt;
      o.dataDir = v;
      if (o.dataDir.empty()) return *error = "--data-dir needs a folder, not an empty text", std::nullopt;
    } else if (a == "--seed") {
      unsigned s = 0;
      if (!(v = value(i, "--seed"))) return std::nullopt;
      // The unsigned target makes from_chars refuse a minus sign, so "-1" is an error and does not
      // wrap to a huge seed.
      if (!ParseNumber(v, s)) return *error = "--seed needs a whole number, not " + std::string(v), std::nullopt;
      o.seed = s;
    } else if (a == "--size") {
      if (!(v = value(i, "--size"))) return std::nullopt;
      std::string s = v;
      auto x = s.find('x');
      // Splits at the first 'x': "1280x720" gives "1280" and "720", while "1280x720x2" leaves
      // "720x2" for the height, which is refused. The separator is tested first, as both substr
      // calls rely on a found position.
      if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.width) ||
          !ParseNumber(s.substr(x + 1).c_str(), o.height) || o.width < 160 || o.height < 120 ||
          o.width > kMaxWidth || o.height > kMaxHeight)
        return *error = "--size needs WIDTHxHEIGHT from 160x120 to 7680x4320, not " + s, std::nullopt;
    } else if (a == "--safe-area") {
      if (!(v = value(i, "--safe-area"))) return std::nullopt;
      const std::string s = v;
      int* sides[] = {&o.safeLeft, &o.safeTop, &o.safeRight, &o.safeBottom};
      size_t from = 0;
      bool ok = true;
      for (int k = 0; k < 4 && ok; ++k) {
        const size_t comma = s.find(',', from);
        // The first three parts must be followed by a comma and the last must not: "0,40,0" fails
        // at its third part and "0,40,0,20,5" at its fourth.
        if ((k < 3) != (comma != std::string::npos)) ok = false;
        const std::string part = s.substr(from, k < 3 ? comma - from : std::string::npos);
        ok = ok && ParseNumber(part.c_str(), *sides[k]) && *sides[k] >= 0 && *sides[k] <= 4096;
        // When no comma was found this wraps to 0, a value that is not read, since the loop ends
        // after the fourth part or a failed one.
        from = comma + 1;
      }
      if (!ok) return *error = "--safe-area needs four whole numbers of pixels L,T,R,B from 0 to 4096, not " + s, std::nullopt;
    } else if (a == "--screenshot") {
      if (!(v = value(i, "--screenshot"))) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--at") {
      if (!(v = value(i, "--at"))) return std::nullopt;
      if (!ParseNumber(v, o.screenshotAt) || o.screenshotAt < 0 || o.screenshotAt > kMaxSeconds)
        return *error = "--at needs a number of seconds from 0 to 3600000, not " + std::string(v), std::nullopt;
    } else if (a == "--services-url") {
      if (!(v = value(i, "--services-url"))) return std::nullopt;
      o.servicesUrl = v;
      if (o.servicesUrl.rfind("http://", 0) != 0 && o.servicesUrl.rfind("https://", 0) != 0)
        return *error = "--services-url needs an http:// or https:// address, not " + o.servicesUrl, std::nullopt;
    } else if (a == "--hold") {
      if (!(v = value(i, "--hold"))) return std::nullopt;
      if (!*v) return *error = "--hold needs a control name, not an empty text", std::nullopt;
      o.hold.emplace_back(v);
    } else if (a == "--ad-fill") {
      if (!(v = value(i, "--ad-fill"))) return std::nullopt;
      o.adFill = v;
    } else if (a == "--frame-time") {
      if (!(v = value(i, "--frame-time"))) return std::nullopt;
      // 0.1 ms at least: a shorter frame would make --seconds runs practically endless.
      if (!ParseNumber(v, o.frameSeconds) || o.frameSeconds < 1e-4f || o.frameSeconds > 1)
        return *error = "--frame-time needs seconds between 0.0001 and 1, not " + std::string(v), std::nullopt;
    } else {
      *error = "unknown option " + a;
      // Words without dashes end up here too, so the program takes no positional arguments; its
      // own name at index 0 is skipped by the loop.
      return std::nullopt;
    }
  }
  return o;
}
