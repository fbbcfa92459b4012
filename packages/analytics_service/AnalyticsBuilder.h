#pragma once
// AnalyticsBuilder: starts the analytics service with chosen options and an API key.
//
//   fw::AnalyticsBuilder()
//       .withCrashReporting(true)
//       .withLogEnabled(debugMode)
//       .withLogLevel(fw::AnalyticsOptions::LogLevel::Verbose)
//       .build(apiKey);
//
// build() hands the options to AnalyticsService::Start and returns its answer. Main
// thread only.
#include <string>

#include "packages/analytics_service/AnalyticsOptions.h"

namespace fw {

class AnalyticsBuilder {
 public:
  AnalyticsBuilder& withCrashReporting(bool on) {
    options_.crashReporting = on;
    return *this;
  }
  AnalyticsBuilder& withLogEnabled(bool on) {
    options_.logEnabled = on;
    return *this;
  }
  AnalyticsBuilder& withLogLevel(AnalyticsOptions::LogLevel level) {
    options_.logLevel = level;
    return *this;
  }
  const AnalyticsOptions& options() const { return options_; }

  // True when the service started with these options and `apiKey`.
  bool build(const std::string& apiKey) const;

 private:
  AnalyticsOptions options_;
};

}  // namespace fw
