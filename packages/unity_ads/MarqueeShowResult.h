#pragma once
// MarqueeShowResult: how a Marquee video ended.
#include <string_view>

namespace fw {

enum class MarqueeShowResult : int {
  Failed = 0,    // could not be shown (not ready, not initialised)
  Skipped = 1,   // the player skipped it
  Finished = 2,  // watched to the end
};

// "Failed", "Skipped", "Finished".
constexpr std::string_view MemberName(MarqueeShowResult result) {
  switch (result) {
    case MarqueeShowResult::Skipped: return "Skipped";
    case MarqueeShowResult::Finished: return "Finished";
    case MarqueeShowResult::Failed: break;
  }
  return "Failed";
}

}  // namespace fw
