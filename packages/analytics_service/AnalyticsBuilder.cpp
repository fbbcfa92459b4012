/*
 * Passes the collected options and the key on to AnalyticsService::Start, and turns log levels
 * into the words that service prints in its start-up line.
 */
#include "packages/analytics_service/AnalyticsBuilder.h"

#include "packages/analytics_service/AnalyticsService.h"

namespace fw {

bool AnalyticsBuilder::build(const std::string& apiKey) const { return AnalyticsService::Start(options_, apiKey); }

const char* LogLevelName(AnalyticsOptions::LogLevel level) {
  switch (level) {
    case AnalyticsOptions::LogLevel::Verbose: return "VERBOSE";
    case AnalyticsOptions::LogLevel::Debug: return "DEBUG";
    case AnalyticsOptions::LogLevel::Info: return "INFO";
    case AnalyticsOptions::LogLevel::Warn: return "WARN";
    case AnalyticsOptions::LogLevel::Error: return "ERROR";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "WARN";
}

}  // namespace fw
