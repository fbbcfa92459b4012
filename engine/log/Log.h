#pragma once
// The engine log: information, warning and error entries, fanned out to sinks.
//
// Sinks: the terminal (stderr, on by default), a file (OpenFile), and any number of
// captures (LogCapture, for tests). Writing is main-thread only; worker threads hand
// their messages to the main thread first.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Terminal sink on or off (tests turn it off to keep output short).
  static void SetTerminal(bool on);
  // Appends every later entry to `path` (created with its folders). False when the
  // file cannot be opened; the other sinks keep working.
  static bool OpenFile(const std::string& path);
  static void CloseFile();

  using Sink = std::function<void(const LogEntry&)>;
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects entries while it lives. Use in tests to assert on the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some entry's text contains `part` (any level when level is omitted).
  bool Contains(std::string_view part) const;
  bool Contains(LogLevel level, std::string_view part) const;
  int Count(std::string_view part) const;
  void Clear() { entries_.clear(); }

 private:
  int id_;
  std::vector<LogEntry> entries_;
};

}  // namespace fw
