// Runs the real ferrowind program headless and checks what it prints and returns.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Result {
  int status = -1;
  std::string output;  // stdout and stderr together
};

Result Ferrowind(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + FW_BINARY_DIR "/app/ferrowind " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class HeadlessProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("fw-e2e-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    env = "XDG_STATE_HOME=" + (dir / "state").string() + " FERROWIND_DATA_DIR=" + (dir / "data").string() +
          " FERROWIND_SERVICES_URL=http://127.0.0.1:9/";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string env;
};

TEST_F(HeadlessProgram, RunsTheStartSceneForTheGivenFrames) {
  Result r = Ferrowind("--headless --frames 30 --seed 7", env);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Scene 0 \"Splash\" loaded"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("after 30 frames"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
  EXPECT_TRUE(std::filesystem::exists(dir / "state" / "ferrowind" / "ferrowind.log"));
}

TEST_F(HeadlessProgram, CommandLineTable) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"--help", 0, "usage: ferrowind"},
      {"--version", 0, "ferrowind 0."},
      {"--bogus", 2, "unknown option --bogus"},
      {"--frames", 2, "--frames needs a value"},
      {"--frames many", 2, "--frames needs a whole number"},
      {"--size 12", 2, "--size needs WIDTHxHEIGHT"},
      {"--ad-fill sometimes --headless --frames 1", 2, "sometimes"},
      {"--services-url ftp://x/ --headless --frames 1", 2, "--services-url needs an http"},
      {"--ad-fill never --services-url http://127.0.0.1:9/ --headless --frames 1", 0, "after 1 frames"},
      {"--headless --scene 99 --frames 1", 2, "build index 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = Ferrowind(c.args, env);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST_F(HeadlessProgram, BrokenSceneFileStopsWithFileAndPath) {
  auto assets = dir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Bad.json"]})";
  std::ofstream(assets / "scenes" / "Bad.json") << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
  Result r = Ferrowind("--headless --frames 5", env + " FERROWIND_ASSETS=" + assets.string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("scenes/Bad.json: at /objects/0/components/0/type"), std::string::npos) << r.output;
}

TEST_F(HeadlessProgram, UnwritableDataFolderIsNamed) {
  // A path below a regular file can never be created, even by root.
  std::ofstream(dir / "file") << "x";
  auto bad = (dir / "file" / "data").string();
  Result r = Ferrowind("--headless --frames 1 --data-dir " + bad, env);
  EXPECT_NE(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(bad), std::string::npos) << r.output;
}

}  // namespace
