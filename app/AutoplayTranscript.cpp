/*
 * Sends each event to standard output as readable text and, when a path was given, to a file as
 * one JSON object per line, through a handle held from Open until destruction.
 */
#include "app/AutoplayTranscript.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Time.h"

std::unique_ptr<AutoplayTranscript> AutoplayTranscript::Open(const std::string& path, std::string* error) {
  std::unique_ptr<AutoplayTranscript> t(new AutoplayTranscript());
  if (path.empty()) return t;
  t->file_ = std::fopen(path.c_str(), "w");
  if (!t->file_) {
    *error = "the transcript " + path + " cannot be written: " + std::strerror(errno);
    return nullptr;
  }
  return t;
}

AutoplayTranscript::~AutoplayTranscript() {
  if (file_) std::fclose(file_);
}

void AutoplayTranscript::Write(const std::string& event, nlohmann::json fields) {
  std::string words;
  for (const auto& [key, value] : fields.items())
    words += " " + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
  std::printf("autoplay: %s%s\n", event.c_str(), words.c_str());
  std::fflush(stdout);
  if (!file_) return;
  // The two keys are added after the console text is built, so the console shows just the caller's
  // fields; a field already named "t" or "event" is overwritten here.
  fields["t"] = static_cast<double>(fw::Time::time());
  fields["event"] = event;
  const std::string line = fields.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}
