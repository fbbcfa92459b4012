#pragma once
// AutoplayTranscript: the bot's record of what happened, one event at a time: a line
// on standard output ("autoplay: screen Home") and, when a file is given, the same
// event as one JSON object per line ({"t": 12.5, "event": "screen", "name": "Home"}),
// flushed at once so a run that is killed keeps what it did.
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class AutoplayTranscript {
 public:
  // Opens (truncates) `path` for writing; "" writes no file. Null, with a message
  // naming the path in `error`, when it cannot be written.
  static std::unique_ptr<AutoplayTranscript> Open(const std::string& path, std::string* error);
  ~AutoplayTranscript();

  // Writes one event: `fields` (an object) with "t" (game time) and "event" added.
  void Write(const std::string& event, nlohmann::json fields = nlohmann::json::object());

 private:
  AutoplayTranscript() = default;
  std::FILE* file_ = nullptr;
};
