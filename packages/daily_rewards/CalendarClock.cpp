/*
 * Supplies the current moment from a replaceable process-wide source, falling back to the system
 * clock while that source is empty, and turns moments into local day numbers.
 */
#include "packages/daily_rewards/CalendarClock.h"

#include <ctime>

namespace fw {
namespace {
CalendarClock::Source& InstalledSource() {
  static CalendarClock::Source source;
  return source;
}
}  // namespace

CalendarClock::Moment CalendarClock::System() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Moment{static_cast<std::int64_t>(now), static_cast<int>(local.tm_gmtoff)};
}

CalendarClock::Moment CalendarClock::Now() {
  const Source& source = InstalledSource();
  return source ? source() : System();
}

void CalendarClock::SetSource(Source source) { InstalledSource() = std::move(source); }

void CalendarClock::ResetSource() { InstalledSource() = nullptr; }

std::int64_t CalendarClock::LocalDay(const Moment& moment) {
  constexpr std::int64_t kDay = 86400;
  const std::int64_t local = moment.unixSeconds + moment.utcOffsetSeconds;
  // Floor division, so that instants before 1970 fall on the right day.
  std::int64_t day = local / kDay;
  // Integer division rounds toward zero: local second -1 gives day 0 with remainder -1, and the
  // step down makes it -1.
  if (local % kDay < 0) --day;
  return day;
}

}  // namespace fw
