#pragma once
// ClaimSchedule: the claim rules of a reward calendar of `dayCount` days, as pure
// functions of the stored claim state and the current moment.
//
//   - A reward can be claimed when none was ever claimed, or when the last claim was
//     on an earlier local calendar day than now (a clock set back to an earlier day
//     makes nothing claimable until that day has passed again).
//   - Each claim gives the day after the last one claimed; after the last day of the
//     calendar it starts again at day 1.
//   - More than kStreakSeconds (48 hours) after the last claim the streak is broken:
//     the next claim is day 1 again. Exactly 48 hours still continues it.
#include <cstdint>

#include "packages/daily_rewards/CalendarClock.h"

namespace fw {

class ClaimSchedule {
 public:
  static constexpr std::int64_t kStreakSeconds = 48 * 3600;

  // What the calendar remembers between runs.
  struct State {
    bool claimed = false;               // false: never claimed (the rest is unused)
    std::int64_t lastClaimTime = 0;     // Unix seconds of the last claim
    std::int64_t lastClaimLocalDay = 0; // CalendarClock::LocalDay of the last claim
    int lastDay = 0;                    // day number (1..dayCount) of the last claim
  };

  // What the calendar shows now.
  struct Status {
    bool available = false;  // a reward can be claimed now
    int nextDay = 1;         // the day the next claim gives (now or later), 1..dayCount
    int claimedDays = 0;     // days 1..claimedDays of the running round are claimed
  };

  enum class DayState { Claimed, Claimable, Upcoming };

  // `dayCount` must be at least 1.
  static Status Evaluate(const State& state, const CalendarClock::Moment& now, int dayCount);
  // The state after a claim at `now` of the day Evaluate gives as `nextDay`. Call it
  // only when Evaluate says a reward is available.
  static State AfterClaim(const State& state, const CalendarClock::Moment& now, int dayCount);
  // How day `day` (1..dayCount) of the calendar is shown for `status`.
  static DayState StateOfDay(const Status& status, int day);
};

}  // namespace fw
