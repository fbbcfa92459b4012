#pragma once
// AdFill: how the ad-network stand-ins (Pennant in this folder, Marquee in
// packages/unity_ads) answer ad loads, so that players and tests can see every path.
//
//   "delay:MS"  every load is filled MS milliseconds of unscaled time after it was asked
//               for (the default is delay:1000)
//   "always"    every load is filled at the next callback dispatch (the same or next frame)
//   "never"     every load fails with "No fill" at the next callback dispatch
//
// The fill in force: the one set with Set/Configure (the program's --ad-fill), else the
// environment variable FERROWIND_AD_FILL (read on first use; a bad value there is
// reported once and ignored), else delay:1000. Process-wide; main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace fw {

struct AdFill {
  enum class Mode { Delay, Always, Never };
  static constexpr double kDefaultDelaySeconds = 1.0;
  // Longest accepted delay: one hour.
  static constexpr long kMaxDelayMilliseconds = 3600L * 1000L;

  Mode mode = Mode::Delay;
  double delaySeconds = kDefaultDelaySeconds;  // Delay mode only

  // "always", "never" or "delay:MS" (MS a whole number 0..kMaxDelayMilliseconds).
  // Anything else gives nullopt and, when `error` is given, a one-line reason.
  static std::optional<AdFill> Parse(std::string_view text, std::string* error = nullptr);
  // Parses and installs; false (fill unchanged) when the text is bad.
  static bool Configure(std::string_view text, std::string* error = nullptr);
  static void Set(const AdFill& fill);
  static AdFill Current();
  // Back to "not set" (the environment variable is consulted again). For tests.
  static void Reset();

  // Seconds of unscaled time from a load to its answer.
  double AnswerDelaySeconds() const { return mode == Mode::Delay ? delaySeconds : 0.0; }
  bool Fills() const { return mode != Mode::Never; }
  // "always", "never" or "delay:MS".
  std::string ToString() const;
};

}  // namespace fw
