/*
 * Turns a short text into an ad fill policy and keeps one policy for the whole process. Configure
 * parses the text and passes the result to Set; Current returns what is stored, looking at the
 * environment the first time it runs with nothing set. They share one function-local state without
 * locking, so calls have to stay on one thread.
 */
#include "packages/admob_ads/AdFill.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/log/Log.h"

namespace fw {
namespace {

struct FillState {
  bool set = false;
  bool envRead = false;
  AdFill fill;
};

FillState& State() {
  static FillState state;
  return state;
}

}  // namespace

std::optional<AdFill> AdFill::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<AdFill> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  AdFill fill;
  if (text == "always") {
    fill.mode = Mode::Always;
  } else if (text == "never") {
    fill.mode = Mode::Never;
  } else if (text.starts_with("delay:")) {
    std::string_view digits = text.substr(6);
    long ms = -1;
    // from_chars stops at the first character that is not part of the number, so the end check
    // rejects "250ms"; a value too large for long is reported through ec.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || ms < 0 ||
        ms > kMaxDelayMilliseconds)
      return fail("ad fill \"" + std::string(text) + "\": the delay must be a whole number of milliseconds from 0 to " +
                  std::to_string(kMaxDelayMilliseconds));
    fill.mode = Mode::Delay;
    // "delay:250" is stored as 0.25 seconds.
    fill.delaySeconds = static_cast<double>(ms) / 1000.0;
  } else {
    return fail("ad fill \"" + std::string(text) + "\": expected always, never or delay:MS");
  }
  if (error) error->clear();
  return fill;
}

bool AdFill::Configure(std::string_view text, std::string* error) {
  auto fill = Parse(text, error);
  if (!fill) return false;
  Set(*fill);
  return true;
}

void AdFill::Set(const AdFill& fill) {
  State().fill = fill;
  State().set = true;
}

AdFill AdFill::Current() {
  FillState& s = State();
  if (!s.set && !s.envRead) {
    // Marked before parsing, so a bad value is warned about once and later calls return the
    // default fill.
    s.envRead = true;
    if (const char* env = std::getenv("FERROWIND_AD_FILL"); env && *env) {
      std::string error;
      if (auto fill = Parse(env, &error)) {
        s.fill = *fill;
      } else {
        Log::Warning("FERROWIND_AD_FILL ignored: " + error);
      }
    }
  }
  return s.fill;
}

void AdFill::Reset() { State() = FillState{}; }

std::string AdFill::ToString() const {
  switch (mode) {
    case Mode::Always: return "always";
    case Mode::Never: return "never";
    case Mode::Delay: break;
  }
  // Rounds instead of truncating, so a product just under a whole number still prints the
  // milliseconds that were parsed.
  return "delay:" + std::to_string(std::lround(delaySeconds * 1000.0));
}

}  // namespace fw
