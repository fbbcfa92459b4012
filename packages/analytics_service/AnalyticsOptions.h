#pragma once
// AnalyticsOptions: how the analytics service runs, as its builder sets them.
//
//   crashReporting  record that crash reporting was asked for (the desktop service
//                   only records the choice)
//   logEnabled      echo every logged event to the engine log
//   logLevel        how much of its own activity the service writes to the engine log
//                   when logEnabled is on: Verbose and Debug write every event and the
//                   start-up line, Info the start-up line, Warn and Error nothing but
//                   refusals (which are always written as warnings)

namespace fw {

struct AnalyticsOptions {
  enum class LogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

  bool crashReporting = false;
  bool logEnabled = false;
  LogLevel logLevel = LogLevel::Warn;
};

// "VERBOSE", "DEBUG", "INFO", "WARN", "ERROR".
const char* LogLevelName(AnalyticsOptions::LogLevel level);

}  // namespace fw
