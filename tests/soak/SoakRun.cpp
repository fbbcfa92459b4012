/*
 * Starts the game as a separate process through the shell, waits for it to end, and reads the
 * transcript it wrote into lists of events. The constructor does all of this, so a test checks the
 * status first and then calls CheckBooks. CheckBooks replays the events in order with its own
 * running totals and compares them with the figures the game reported.
 */
#include "tests/soak/SoakRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The process id and test name keep the folders of soaks running side by side apart.
SoakRun::SoakRun(const std::string& args)
    : dir_(fs::temp_directory_path() / ("fw-soak-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  const fs::path transcript = dir_ / "t.jsonl";
  // The arguments are pasted in unquoted, so the shell splits them into options. Error output is
  // merged into the same pipe, which lets CheckBooks search both.
  const std::string cmd = "XDG_STATE_HOME=" + (dir_ / "state").string() +
                          " FERROWIND_SERVICES_URL=http://127.0.0.1:9/ " FW_BINARY_DIR
                          "/app/ferrowind --headless --autoplay --data-dir " +
                          (dir_ / "data").string() + " --transcript " + transcript.string() + " " + args + " 2>&1";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    const int st = pclose(p);
    // Status stays -1 if the pipe could not be opened or the command did not exit normally.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::ifstream in(transcript);
  std::string level;
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a bad line gives a discarded value; it fails the test but reading goes
    // on.
    auto e = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(e.is_discarded()) << "not JSON: " << line;
    if (e.is_discarded()) continue;
    const std::string event = e.value("event", "");
    // A result does not name its level, so the latest level event is remembered for it.
    if (event == "level") level = e.value("level", "");
    if (event == "result") {
      results.push_back(e);
      if (e.value("won", false)) won.insert(level);
    }
    if (event == "saved") saved.push_back(e);
    // Moved last, because the lists above copy from the event.
    events.push_back(std::move(e));
  }
}

SoakRun::~SoakRun() { fs::remove_all(dir_); }

std::string SoakRun::Tail() const { return output.substr(output.size() > 4000 ? output.size() - 4000 : 0); }

void SoakRun::CheckBooks() const {
  // A balance of -1 means no level seen yet; the first level event sets it. From 100 coins, a
  // purchase at 30 must report 70, a result paying 50 must report 120, and the next level must
  // start with 120.
  int balance = -1, kills = 0, headshots = 0;
  std::set<std::string> wonSoFar;
  std::string level;
  for (const nlohmann::json& e : events) {
    const std::string event = e.value("event", "");
    SCOPED_TRACE(e.dump());
    if (event == "level") {
      level = e["level"];
      if (balance < 0) balance = e["coins"];
      EXPECT_EQ(e["coins"].get<int>(), balance) << "the coins changed between missions";
      balance = e["coins"];
    } else if (event == "purchase" || event == "talent") {
      balance -= e["price"].get<int>();
      EXPECT_EQ(e["balance"].get<int>(), balance);
    } else if (event == "result") {
      EXPECT_EQ(e["paid"], e["shown"]);
      balance += e["paid"].get<int>();
      EXPECT_EQ(e["balance"].get<int>(), balance);
      kills += e["kills"].get<int>();
      headshots += e["headshots"].get<int>();
      EXPECT_EQ(e["totalKills"].get<int>(), kills);
      EXPECT_EQ(e["headshotKills"].get<int>(), headshots);
      if (e["won"].get<bool>()) wonSoFar.insert(level);
    } else if (event == "saved") {
      EXPECT_TRUE(e["parses"].get<bool>());
      // Levels won are kept as a set, so winning the same level twice counts once.
      EXPECT_EQ(e["completed"].get<int>(), static_cast<int>(wonSoFar.size()));
      const auto listed = e["levels"].get<std::vector<std::string>>();
      EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), wonSoFar);
    }
  }
  // Errors a mission could log (the offline services' download failures at start are expected).
  const size_t from = output.find("Scene 2 ");
  EXPECT_EQ(output.find("error:", from == std::string::npos ? 0 : from), std::string::npos)
      << "an error was logged during play";
}
