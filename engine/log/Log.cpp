/*
 * Sends a log line to up to three outputs in a fixed order: stderr, an appended file, then the
 * registered sinks. The level helpers all go through Write, and the settings live in one LogState
 * shared by the static functions. LogCapture is itself a sink that stores the entries it is given
 * for later searches.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace fw {
namespace {
struct LogState {
  bool terminal = true;
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
};
// Built on the first call, so code that logs while other globals are still being constructed finds
// it ready.
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.terminal) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (s.file.is_open()) {
    s.file << Prefix(level) << text << '\n';
    // Flushed per line, so that what was logged before a crash has already left the stream's
    // buffer.
    s.file.flush();
  }
  if (!s.sinks.empty()) {
    LogEntry entry{level, std::string(text)};
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(entry);
  }
}

void Log::SetTerminal(bool on) { State().terminal = on; }

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  // Closed first, because opening a stream that is already open fails.
  s.file.close();
  std::error_code ec;
  // With `ec` a folder that cannot be made does not throw; the open below then decides the result.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::CloseFile() { State().file.close(); }

int Log::AddSink(Sink sink) {
  LogState& s = State();
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
  // The lambda holds `this`, so the object must stay where it is and take the sink out when it
  // dies.
  id_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view part) const { return Count(part) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(part) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view part) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.text.find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace fw
