// The soak: the autoplay bot plays 100 missions in one headless process, and the
// transcript is checked after each one: the coins grew by exactly what the result
// screen showed, the lifetime kills and headshots are the sums of the missions',
// "GState" parses and counts the levels won, nothing was logged as an error, and
// resident memory after mission 100 is within 5 % of mission 10. Built only with
// -DFW_SOAK=ON (label soak); make test does not run it.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

TEST(AutoplaySoak, HundredMissionsKeepTheBooksAndTheMemory) {
  const fs::path dir = fs::temp_directory_path() / ("fw-soak-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path transcript = dir / "t.jsonl";
  const std::string cmd = "XDG_STATE_HOME=" + (dir / "state").string() +
                          " FERROWIND_SERVICES_URL=http://127.0.0.1:9/ " FW_BINARY_DIR
                          "/app/ferrowind --headless --autoplay --missions 100 --seed 11 --data-dir " +
                          (dir / "data").string() + " --transcript " + transcript.string() + " 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
  const int st = pclose(p);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);

  std::vector<nlohmann::json> results;
  std::vector<nlohmann::json> saved;
  int balance = -1, kills = 0, headshots = 0;
  std::set<std::string> won;
  std::string level;
  std::ifstream in(transcript);
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(e.is_discarded()) << line;
    const std::string event = e.value("event", "");
    if (event == "level") {
      level = e["level"];
      if (balance < 0) balance = e["coins"];
      EXPECT_EQ(e["coins"].get<int>(), balance) << "coins changed between missions: " << line;
    } else if (event == "result") {
      SCOPED_TRACE(line);
      EXPECT_EQ(e["paid"], e["shown"]);
      balance += e["paid"].get<int>();
      EXPECT_EQ(e["balance"].get<int>(), balance);
      kills += e["kills"].get<int>();
      headshots += e["headshots"].get<int>();
      EXPECT_EQ(e["totalKills"].get<int>(), kills);
      EXPECT_EQ(e["headshotKills"].get<int>(), headshots);
      if (e["won"].get<bool>()) won.insert(level);
      results.push_back(e);
    } else if (event == "saved") {
      SCOPED_TRACE(line);
      EXPECT_TRUE(e["parses"].get<bool>());
      EXPECT_EQ(e["completed"].get<int>(), static_cast<int>(won.size()));
      saved.push_back(e);
    }
  }
  ASSERT_EQ(results.size(), 100u);
  EXPECT_FALSE(saved.empty());
  const double at10 = results[9]["residentKiB"].get<double>(), at100 = results[99]["residentKiB"].get<double>();
  EXPECT_LE(at100, at10 * 1.05) << "resident memory grew from " << at10 << " KiB to " << at100 << " KiB";
  // Errors a mission could log (the offline services' download failures at start are expected).
  size_t from = output.find("Scene 2 ");
  EXPECT_EQ(output.find("error:", from == std::string::npos ? 0 : from), std::string::npos)
      << "an error was logged during play";
  fs::remove_all(dir);
}

}  // namespace
