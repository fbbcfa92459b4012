// The autoplay bot run as the real program, headless with a fixed seed: from the
// splash through the menus into level 1-1, which it must win, and on through 1-2 and
// 1-3; the transcript it writes says so.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct BotRun {
  int status = -1;
  std::string output;
  std::vector<nlohmann::json> events;  // the transcript, line by line

  std::vector<nlohmann::json> Named(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e.value("event", "") == name) out.push_back(e);
    return out;
  }
};

class AutoplayProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("fw-autoplay-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs `ferrowind --headless --autoplay <args> --transcript <dir>/t.jsonl` on a fresh
  // data folder, offline; a run over 600 s is killed as hung (status -1). Three
  // missions take 3 s in a plain build and over 2 minutes under the sanitizers on a
  // busy machine.
  BotRun Autoplay(const std::string& args) {
    const fs::path transcript = dir / "t.jsonl";
    const std::string cmd = "XDG_STATE_HOME=" + (dir / "state").string() +
                            " FERROWIND_SERVICES_URL=http://127.0.0.1:9/ timeout -s KILL 600 " FW_BINARY_DIR
                            "/app/ferrowind --headless --autoplay --data-dir " +
                            (dir / "data").string() + " --transcript " + transcript.string() + " " + args + " 2>&1";
    BotRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(transcript);
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(e.is_discarded()) << "not JSON: " << line;
      if (!e.is_discarded()) r.events.push_back(std::move(e));
    }
    return r;
  }

  fs::path dir;
};

TEST_F(AutoplayProgram, WinsTheFirstMissionPaidOnceAndSavesTheCampaign) {
  const BotRun r = Autoplay("--missions 1 --seed 7");
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);

  // The menus on the way: the daily reward claimed, the map, level 1-1 started.
  const auto rewards = r.Named("daily-reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_GT(rewards[0]["coins"].get<int>(), 0);
  bool map = false;
  for (const auto& s : r.Named("screen")) map |= s["name"] == "Map";
  EXPECT_TRUE(map);
  const auto levels = r.Named("level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]["level"], "1-1");

  // Won, and paid once: the coins grew by the total the result screen shows.
  const auto results = r.Named("result");
  ASSERT_EQ(results.size(), 1u);
  const auto& result = results[0];
  EXPECT_TRUE(result["won"].get<bool>()) << result.dump();
  EXPECT_GE(result["kills"].get<int>(), 1);
  EXPECT_GT(result["paid"].get<int>(), 0);
  EXPECT_EQ(result["paid"], result["shown"]) << result.dump();
  EXPECT_EQ(result["balance"].get<int>(), levels[0]["coins"].get<int>() + result["paid"].get<int>());
  EXPECT_EQ(r.Named("kill").size(), static_cast<size_t>(result["kills"].get<int>()));

  // "GState" saved with the win, and the run ended after its one mission.
  const auto saved = r.Named("saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["key"], "GState");
  ASSERT_EQ(r.Named("done").size(), 1u);
  EXPECT_EQ(r.Named("done")[0]["missions"], 1);
  // One printed line per event.
  EXPECT_NE(r.output.find("autoplay: result"), std::string::npos);
}

TEST_F(AutoplayProgram, WinsTheFirstThreeLevelsInARow) {
  const BotRun r = Autoplay("--missions 3 --seed 7");
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  const auto levels = r.Named("level");
  const auto results = r.Named("result");
  const auto saved = r.Named("saved");
  ASSERT_EQ(levels.size(), 3u);
  ASSERT_EQ(results.size(), 3u);
  ASSERT_EQ(saved.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(levels[i]["level"], "1-" + std::to_string(i + 1));
    EXPECT_TRUE(results[i]["won"].get<bool>()) << results[i].dump();
    EXPECT_EQ(results[i]["paid"], results[i]["shown"]) << results[i].dump();
    // Each win is one more completed level in the saved campaign.
    EXPECT_TRUE(saved[i]["parses"].get<bool>());
    EXPECT_EQ(saved[i]["completed"].get<int>(), static_cast<int>(i + 1));
  }
}

}  // namespace
