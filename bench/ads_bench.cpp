// Ads configuration costs: reading the built-in "AdsData" text, and the longest frame
// of the start-up while the configuration server never answers.
//
//   BM_ReadBuiltInAdsData        the built-in fallback as the manager reads it: the text
//                                asset, the parse and the records (goal: <= 100 us)
//   BM_ReadAdsConfigRecords      the reader alone, on a parsed document
//   BM_StartupLongestFrame       the splash scene with every services download pointed
//                                at a server that accepts and never answers; frames run
//                                until the ads download has timed out (1 s) and fallen
//                                back; the time reported is the longest frame (goal:
//                                <= 50 ms)
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/sdk/AdMediationServerController.h"
#include "game/sdk/LumoAdsConfigReader.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/LumoConstants.h"
#include "packages/json_node/JsonNode.h"

namespace {

struct Quiet {
  Quiet() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  }
};

void BM_ReadBuiltInAdsData(benchmark::State& state) {
  Quiet quiet;
  fw::Engine engine;
  // An inactive object: the manager reads but does not set up networks.
  fw::GameObject* object = fw::GameObject::Create("LumoAllPlugins");
  object->SetActive(false);
  auto* manager = object->AddComponent<LumoAdsManager>();
  for (auto _ : state) {
    manager->ReadJsonAdsDataFromFile();
    benchmark::DoNotOptimize(manager->_lumoAdType);
  }
  if (!manager->_AllEnabled) state.SkipWithError("the built-in text did not switch ads on");
}
BENCHMARK(BM_ReadBuiltInAdsData)->Unit(benchmark::kMicrosecond);

void BM_ReadAdsConfigRecords(benchmark::State& state) {
  Quiet quiet;
  const fw::JsonNode root = fw::JsonNode::Parse(fw::Assets::LoadResourceText("AdsData")->text);
  for (auto _ : state) benchmark::DoNotOptimize(LumoAdsConfigReader::Read(root));
}
BENCHMARK(BM_ReadAdsConfigRecords)->Unit(benchmark::kMicrosecond);

// A listening socket on 127.0.0.1 that never accepts: connections complete in the
// kernel's backlog, the request is sent, and no answer ever comes.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 64);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { close(fd_); }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

void BM_StartupLongestFrame(benchmark::State& state) {
  Quiet quiet;
  SilentServer server;
  LumoConstants::SetServicesUrlOverride("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
  LumoConstants::SetRequestTimeoutSeconds(1.0);
  long frames = 0;
  for (auto _ : state) {
    fw::Engine engine;
    engine.LoadSceneNow(0);
    LumoAdsManager* ads = LumoAdsManager::Instance();
    double longest = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ads && !ads->DownloadFinished() && std::chrono::steady_clock::now() < deadline) {
      const auto start = std::chrono::steady_clock::now();
      engine.Step(1.0f / 60);
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      ++frames;
    }
    if (!ads || !ads->DownloadFinished()) {
      state.SkipWithError("the ads download did not end");
      break;
    }
    state.SetIterationTime(longest);
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  LumoConstants::SetServicesUrlOverride("");
  LumoConstants::SetRequestTimeoutSeconds(0);
}
BENCHMARK(BM_StartupLongestFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
