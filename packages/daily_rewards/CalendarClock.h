#pragma once
// CalendarClock: the wall clock the reward calendar runs on, replaceable for tests.
//
//   fw::CalendarClock::Moment now = fw::CalendarClock::Now();
//   fw::CalendarClock::SetSource([&] { return fakeNow; });   // tests and tools
//   fw::CalendarClock::ResetSource();                        // the system clock again
//
// A Moment is an instant (Unix seconds, UTC) together with the offset of the local
// time zone at that instant, so that both elapsed time and the local calendar day can
// be told from it. The source is process-wide; main thread only.
#include <cstdint>
#include <functional>

namespace fw {

class CalendarClock {
 public:
  struct Moment {
    std::int64_t unixSeconds = 0;
    int utcOffsetSeconds = 0;  // local time = UTC + offset
  };
  using Source = std::function<Moment()>;

  // The current moment from the installed source (the system clock by default).
  static Moment Now();
  // The system's clock and local time zone.
  static Moment System();
  // Replaces the source; an empty function restores the system clock.
  static void SetSource(Source source);
  static void ResetSource();

  // The local calendar day of a moment: whole days since 1 January 1970 in local
  // time (negative before it).
  static std::int64_t LocalDay(const Moment& moment);
};

}  // namespace fw
