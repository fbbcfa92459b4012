/*
 * Works out from the last claim and the current moment what can be claimed. Evaluate holds the
 * rules; AfterClaim and StateOfDay build on its Status, so the day shown as claimable is the day
 * recorded.
 */
#include "packages/daily_rewards/ClaimSchedule.h"

namespace fw {

ClaimSchedule::Status ClaimSchedule::Evaluate(const State& state, const CalendarClock::Moment& now, int dayCount) {
  if (dayCount < 1) dayCount = 1;
  // A stored day beyond a calendar that has since become shorter counts as never claimed.
  if (!state.claimed || state.lastDay < 1 || state.lastDay > dayCount) return Status{true, 1, 0};
  const bool laterDay = CalendarClock::LocalDay(now) > state.lastClaimLocalDay;
  if (now.unixSeconds - state.lastClaimTime > kStreakSeconds) return Status{laterDay, 1, 0};
  // With 7 days, day 3 leads to 4, and day 7 to 7 % 7 + 1 = 1.
  const int next = state.lastDay % dayCount + 1;
  if (!laterDay) return Status{false, next, state.lastDay};
  // A new day: the round goes on, or starts afresh after its last day.
  return Status{true, next, next == 1 ? 0 : state.lastDay};
}

ClaimSchedule::State ClaimSchedule::AfterClaim(const State& state, const CalendarClock::Moment& now, int dayCount) {
  const Status status = Evaluate(state, now, dayCount);
  State after;
  after.claimed = true;
  after.lastClaimTime = now.unixSeconds;
  after.lastClaimLocalDay = CalendarClock::LocalDay(now);
  after.lastDay = status.nextDay;
  return after;
}

ClaimSchedule::DayState ClaimSchedule::StateOfDay(const Status& status, int day) {
  if (day <= status.claimedDays) return DayState::Claimed;
  if (status.available && day == status.nextDay) return DayState::Claimable;
  return DayState::Upcoming;
}

}  // namespace fw
