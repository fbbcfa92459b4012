#pragma once
// SoakRun: one long run of the real program with the autoplay bot, headless, offline,
// in a fresh state and data folder (removed again at the end), and the checks every
// soak makes on the transcript after each mission: the coins grew by exactly the total
// the result screen showed and did not change between missions, "TotalKills" and
// "HeadshotKills" are the sums of the missions', the saved "GState" parses and marks
// completed exactly the levels won so far (how many and which), and nothing was logged
// as an error once the first mission scene loaded.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SoakRun {
 public:
  // Runs `ferrowind --headless --autoplay <args> --transcript ...` to its end.
  explicit SoakRun(const std::string& args);
  ~SoakRun();

  // The per-mission checks above, as test expectations (the failing line is traced).
  void CheckBooks() const;
  // The end of the program's output, for a failure message.
  std::string Tail() const;

  int status = -1;                      // the exit status; -1 when it did not exit
  std::string output;                   // standard output and error
  std::vector<nlohmann::json> events;   // the transcript, line by line
  std::vector<nlohmann::json> results;  // its result events, in order
  std::vector<nlohmann::json> saved;    // its "GState" saves, in order
  std::set<std::string> won;            // the levels won ("1-1" ...)

 private:
  std::filesystem::path dir_;
};
