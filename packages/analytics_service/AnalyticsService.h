#pragma once
// AnalyticsService: the desktop analytics service. Started once per process with an
// API key; afterwards each logged event becomes one JSON line appended to a file and
// a record kept in memory.
//
//   fw::AnalyticsBuilder().withLogLevel(...).build(key);   // or AnalyticsService::Start
//   fw::AnalyticsService::LogEvent("GameLaunch_com.lumo.ferrowind");
//
// The file is OutputPath(): DataPaths::StateDir() + "/analytics.jsonl" unless
// SetOutputPath chose another; its folder is created on the first write. A line is
//   {"seq":1,"time":1712345678.123,"key":"ABCD","event":"GameLaunch_com.lumo.ferrowind"}
// with `seq` counting the events of this process from 1, `time` Unix seconds, and
// `key` the first four characters of the API key. Each event opens, appends to and
// closes the file (about a file open per event; events are rare). A file that cannot
// be written is reported once as a warning; events are still kept in memory.
//
// Rules:
//   - The first successful Start wins; later starts are refused with a warning until
//     Reset. A key must be 1 to 64 printable ASCII characters without spaces.
//   - Events before Start are refused with a warning and not kept.
//   - An event name must be 1 to 255 characters; others are refused with a warning.
// State is process-wide. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include "packages/analytics_service/AnalyticsOptions.h"

namespace fw {

class AnalyticsService {
 public:
  static constexpr std::size_t kMaxKeyLength = 64;
  static constexpr std::size_t kMaxEventNameLength = 255;

  // True when the service started now with these options and key.
  static bool Start(const AnalyticsOptions& options, const std::string& apiKey);
  static bool IsStarted();
  // The key and options of the running service (empty key and defaults before Start).
  static const std::string& ApiKey();
  static const AnalyticsOptions& Options();

  // True when the event was accepted (kept in memory; written unless the file fails).
  static bool LogEvent(const std::string& eventName);
  // Accepted event names since the last Reset, oldest first.
  static const std::vector<std::string>& LoggedEvents();

  static std::string OutputPath();
  // An empty path restores the default under the state folder.
  static void SetOutputPath(std::string path);

  // Stops the service and forgets its key, options and events (the file and the
  // output path stay).
  static void Reset();

  // The JSON line written for an event (without the line break).
  static std::string FormatLine(long long seq, double unixSeconds, const std::string& apiKey,
                                const std::string& eventName);
};

}  // namespace fw
