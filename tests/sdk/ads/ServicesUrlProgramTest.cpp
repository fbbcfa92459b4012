// The program's services address override: FERROWIND_SERVICES_URL sends the ads
// download of a real headless run to a local server.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/net/LocalHttpServer.h"

namespace {

// Launches the built program as a child process with its services address overridden, and checks
// that it exits with 0 and asks the local server for the ads configuration. The server's handler
// collects request paths under a mutex, and the test searches them once the child has ended.
// Without a built program the test is skipped.
TEST(ServicesUrlProgramTest, EnvironmentVariablePointsTheDownloadAtAnotherServer) {
  const std::string program = FW_BINARY_DIR "/app/ferrowind";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
  std::mutex mutex;
  std::vector<std::string> paths;
  fw::test::LocalHttpServer server([&](const std::string& path) {
    std::lock_guard lock(mutex);
    paths.push_back(path);
    return fw::test::HttpReply(200, "OK", R"({"LumoLogs": true, "AllEnabled": true, "AdIDs": {}, "AdType": {}})");
  });
  ASSERT_TRUE(server.Ok());
  // The process id keeps data directories of parallel test runs apart.
  const auto dir = std::filesystem::temp_directory_path() / ("fw-services-url-" + std::to_string(::getpid()));
  const std::string cmd = "FERROWIND_SERVICES_URL=http://127.0.0.1:" + std::to_string(server.Port()) + " " + program +
                          " --headless --seconds 120 --data-dir " + dir.string() + " 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
  const int status = pclose(p);
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.substr(0, 2000);
  std::lock_guard lock(mutex);
  bool asked = false;
  // One matching path is enough, so other requests by the program do no harm.
  for (const std::string& path : paths) asked |= path.rfind("/AdsMediation/com.lumo.ferrowind.json?random=", 0) == 0;
  EXPECT_TRUE(asked) << "the server saw " << paths.size() << " requests";
}

}  // namespace
