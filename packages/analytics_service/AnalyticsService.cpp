/*
 * Keeps one process-wide state that Start fills and LogEvent adds to. An accepted event enters the
 * in-memory list first, then takes the next sequence number, is formatted as JSON and appended to
 * the output file, so a failed write costs only the line on disk. The options given to Start
 * filter the informational log lines, while refusals are logged regardless. Nothing here locks, so
 * calls have to come from one thread.
 */
#include "packages/analytics_service/AnalyticsService.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/prefs/DataPaths.h"

namespace fw {
namespace {

struct State {
  bool started = false;
  std::string key;
  AnalyticsOptions options;
  std::vector<std::string> events;
  long long seq = 0;
  std::string outputPath;
  bool writeFailureReported = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
  static State state;
  return state;
}

bool ValidKey(const std::string& key) {
  if (key.empty() || key.size() > AnalyticsService::kMaxKeyLength) return false;
  // Bytes above 127 fail either way: as signed char they are negative and below the space, as
  // unsigned they lie above '~'.
  for (char c : key)
    if (c <= ' ' || c > '~') return false;
  return true;
}

// Lower levels say more. With logLevel Info (4), Chatty(Info) passes as 4 <= 4 but Chatty(Debug)
// fails as 4 <= 3 is false: the start-up line appears, event lines do not.
bool Chatty(AnalyticsOptions::LogLevel atMost) {
  return S().options.logEnabled && static_cast<int>(S().options.logLevel) <= static_cast<int>(atMost);
}

void Append(const std::string& line) {
  const std::string path = AnalyticsService::OutputPath();
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A failure here is left in `ec`; it shows up below, when the file cannot be opened.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  if (!out && !S().writeFailureReported) {
    S().writeFailureReported = true;
    Log::Warning("Analytics: cannot write " + path + "; events are kept in memory only");
  }
}

}  // namespace

bool AnalyticsService::Start(const AnalyticsOptions& options, const std::string& apiKey) {
  if (S().started) {
    Log::Warning("Analytics: already started; start request ignored");
    return false;
  }
  if (!ValidKey(apiKey)) {
    Log::Warning("Analytics: API key refused (1 to 64 printable characters without spaces)");
    return false;
  }
  S().started = true;
  S().key = apiKey;
  S().options = options;
  if (Chatty(AnalyticsOptions::LogLevel::Info)) {
    Log::Info(std::string("Analytics: started, crash reporting ") + (options.crashReporting ? "on" : "off") +
              ", log level " + LogLevelName(options.logLevel));
  }
  return true;
}

bool AnalyticsService::IsStarted() { return S().started; }
const std::string& AnalyticsService::ApiKey() { return S().key; }
const AnalyticsOptions& AnalyticsService::Options() { return S().options; }

bool AnalyticsService::LogEvent(const std::string& eventName) {
  if (!S().started) {
    // The length has not been checked yet at this point, so the name is cut to keep the warning
    // short.
    Log::Warning("Analytics: event \"" + eventName.substr(0, 64) + "\" refused: service not started");
    return false;
  }
  if (eventName.empty() || eventName.size() > kMaxEventNameLength) {
    Log::Warning("Analytics: event refused: a name has 1 to 255 characters");
    return false;
  }
  S().events.push_back(eventName);
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Incremented before use, so the first event is 1. The number is spent even when the write
  // fails.
  Append(FormatLine(++S().seq, now, S().key, eventName));
  if (Chatty(AnalyticsOptions::LogLevel::Debug)) Log::Info("Analytics: event " + eventName);
  return true;
}

const std::vector<std::string>& AnalyticsService::LoggedEvents() { return S().events; }

std::string AnalyticsService::OutputPath() {
  if (!S().outputPath.empty()) return S().outputPath;
  return DataPaths::StateDir() + "/analytics.jsonl";
}

void AnalyticsService::SetOutputPath(std::string path) {
  S().outputPath = std::move(path);
  S().writeFailureReported = false;
}

void AnalyticsService::Reset() {
  // The path is moved out first because the next line replaces the whole state, which also
  // restarts `seq`.
  std::string path = std::move(S().outputPath);
  S() = State{};
  S().outputPath = std::move(path);
}

std::string AnalyticsService::FormatLine(long long seq, double unixSeconds, const std::string& apiKey,
                                         const std::string& eventName) {
  // The ordered type keeps the keys in insertion order; plain nlohmann::json would sort them by
  // name.
  nlohmann::ordered_json line;
  line["seq"] = seq;
  line["time"] = unixSeconds;
  line["key"] = apiKey.substr(0, 4);
  line["event"] = eventName;
  // Names are not always valid UTF-8 (they can hold downloaded text): replace bad bytes.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace fw
