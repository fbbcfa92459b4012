// The claim rules as a table: never claimed, same day, next day, after 48 hours, the
// wrap after the last day, local days across time zones, a clock set back.
#include <gtest/gtest.h>

#include "packages/daily_rewards/ClaimSchedule.h"

namespace fw {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
// Tuesday 14 November 2023, 00:00 UTC.
constexpr std::int64_t kMidnight = 1699920000;

// The offset is given in hours and stored in seconds: At(kMidnight, 2) is {1699920000, 7200}.
// unixSeconds stays in UTC, so the offset moves the local day but not the elapsed time.
CalendarClock::Moment At(std::int64_t unixSeconds, int offsetHours = 0) {
  return {unixSeconds, static_cast<int>(offsetHours * kHour)};
}

// Derives the stored local day from the same moment, so the two cannot disagree in a case. The day
// number is passed through unchecked, which lets the table store day 9 in a calendar of seven.
ClaimSchedule::State ClaimedAt(CalendarClock::Moment when, int day) {
  return {true, when.unixSeconds, CalendarClock::LocalDay(when), day};
}

struct Case {
  const char* name;
  ClaimSchedule::State state;
  CalendarClock::Moment now;
  bool available;
  int nextDay;
  int claimedDays;
};

TEST(ClaimScheduleTest, RulesTable) {
  const auto noon = At(kMidnight + 12 * kHour);
  // Two rules meet here. Availability compares local days: a claim at 23:59:59 opens the next one
  // a second later, while a claim at 00:00:00 still blocks at 23:59:59. The streak counts elapsed
  // seconds instead: 172800 after day 5 leads to day 6, 172801 back to day 1.
  const Case cases[] = {
      {"never claimed", {}, noon, true, 1, 0},
      {"same day, an hour later", ClaimedAt(noon, 1), At(noon.unixSeconds + kHour), false, 2, 1},
      {"same day, one second before midnight", ClaimedAt(At(kMidnight), 3), At(kMidnight + kDay - 1), false, 4, 3},
      {"next day, one second after midnight", ClaimedAt(At(kMidnight + kDay - 1), 3), At(kMidnight + kDay), true, 4, 3},
      {"next day, a day later", ClaimedAt(noon, 2), At(noon.unixSeconds + kDay), true, 3, 2},
      {"exactly 48 hours: streak goes on", ClaimedAt(noon, 5), At(noon.unixSeconds + 48 * kHour), true, 6, 5},
      {"48 hours and a second: day 1 again", ClaimedAt(noon, 5), At(noon.unixSeconds + 48 * kHour + 1), true, 1, 0},
      {"a week later: day 1 again", ClaimedAt(noon, 6), At(noon.unixSeconds + 7 * kDay), true, 1, 0},
      {"day 7 claimed today: all ticked", ClaimedAt(noon, 7), At(noon.unixSeconds + kHour), false, 1, 7},
      {"day 7 claimed yesterday: wraps to day 1", ClaimedAt(noon, 7), At(noon.unixSeconds + kDay), true, 1, 0},
      {"clock set back a day: nothing to claim", ClaimedAt(noon, 2), At(noon.unixSeconds - kDay), false, 3, 2},
      // 23:00 UTC is already the next day at UTC+2 but not at UTC-5.
      {"local day at UTC+2", ClaimedAt(At(kMidnight + 12 * kHour, 2), 1), At(kMidnight + 23 * kHour, 2), true, 2, 1},
      {"local day at UTC-5", ClaimedAt(At(kMidnight + 12 * kHour, -5), 1), At(kMidnight + 23 * kHour, -5), false, 2,
       1},
      {"stored day outside the calendar", ClaimedAt(noon, 9), At(noon.unixSeconds + kHour), true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ClaimSchedule::Status s = ClaimSchedule::Evaluate(c.state, c.now, 7);
    EXPECT_EQ(s.available, c.available);
    EXPECT_EQ(s.nextDay, c.nextDay);
    EXPECT_EQ(s.claimedDays, c.claimedDays);
  }
}

TEST(ClaimScheduleTest, AWeekOfDailyClaimsWrapsToDayOne) {
  ClaimSchedule::State state;
  // Nine claims 24 hours apart run past the seventh day, so the wrap shows up as 1, 2 at the end
  // of the list.
  std::vector<int> days;
  for (int i = 0; i < 9; ++i) {
    const auto now = At(kMidnight + 9 * kHour + i * kDay);
    ASSERT_TRUE(ClaimSchedule::Evaluate(state, now, 7).available) << i;
    // The old state goes in because the new day number follows from it; a default state gives day
    // 1.
    state = ClaimSchedule::AfterClaim(state, now, 7);
    days.push_back(state.lastDay);
    EXPECT_FALSE(ClaimSchedule::Evaluate(state, At(now.unixSeconds + kHour), 7).available) << i;
  }
  EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

TEST(ClaimScheduleTest, AClaimRecordsTheMomentAndItsLocalDay) {
  const auto now = At(kMidnight + 22 * kHour, 3);  // 01:00 the next day, local
  // The previous claim was at 14:00 UTC on 13 November, 32 hours before. The local date moves on
  // by two, yet the streak holds because 48 hours have not passed, so day 4 leads to day 5.
  const ClaimSchedule::State after = ClaimSchedule::AfterClaim(ClaimedAt(At(kMidnight - 10 * kHour), 4), now, 7);
  EXPECT_TRUE(after.claimed);
  EXPECT_EQ(after.lastClaimTime, now.unixSeconds);
  EXPECT_EQ(after.lastClaimLocalDay, kMidnight / kDay + 1);
  EXPECT_EQ(after.lastDay, 5);
}

TEST(ClaimScheduleTest, DayStatesFollowTheStatus) {
  const ClaimSchedule::Status open{true, 3, 2};
  EXPECT_EQ(ClaimSchedule::StateOfDay(open, 1), ClaimSchedule::DayState::Claimed);
  EXPECT_EQ(ClaimSchedule::StateOfDay(open, 2), ClaimSchedule::DayState::Claimed);
  EXPECT_EQ(ClaimSchedule::StateOfDay(open, 3), ClaimSchedule::DayState::Claimable);
  EXPECT_EQ(ClaimSchedule::StateOfDay(open, 4), ClaimSchedule::DayState::Upcoming);
  // Same days as above but not available: day 3 is still next, yet it must not look claimable.
  const ClaimSchedule::Status waiting{false, 3, 2};
  EXPECT_EQ(ClaimSchedule::StateOfDay(waiting, 3), ClaimSchedule::DayState::Upcoming);
}

TEST(CalendarClockTest, LocalDaysAndTheInstalledSource) {
  EXPECT_EQ(CalendarClock::LocalDay(At(0)), 0);
  // A second before 1970 belongs to day -1. Plain integer division would round towards zero and
  // give 0.
  EXPECT_EQ(CalendarClock::LocalDay(At(-1)), -1);
  // 23:59:59 UTC is 00:59:59 at UTC+1, already the date that starts at kMidnight.
  EXPECT_EQ(CalendarClock::LocalDay(At(kMidnight - 1, 1)), kMidnight / kDay);
  // The source is shared by the whole process, so it has to be reset below or later tests would
  // read this fixed moment.
  CalendarClock::SetSource([] { return At(kMidnight, 2); });
  EXPECT_EQ(CalendarClock::Now().unixSeconds, kMidnight);
  EXPECT_EQ(CalendarClock::Now().utcOffsetSeconds, 2 * kHour);
  CalendarClock::ResetSource();
  const auto system = CalendarClock::Now();
  EXPECT_GT(system.unixSeconds, kMidnight) << "the system clock again";
}

}  // namespace
}  // namespace fw
