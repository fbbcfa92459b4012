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
//                                <= 50 ms). Headless, with the timeout cut to 1 s: the
//                                cost of the services' own frames.
//   BM_StartupLongestFrameWindowed  the program's real start-up on an offscreen
//                                1280x720 window with the GLES renderer: the splash scene,
//                                its 7 s picture and loading panel, the menu scene load
//                                and the menu's first second, with frame lengths taken
//                                from the clock as the window does and the server never
//                                answering at the real 10 s timeout. The time reported
//                                is the longest frame; longest_at_s says when (game
//                                time) it came.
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
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/RenderService.h"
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

void BM_StartupLongestFrameWindowed(benchmark::State& state) {
  Quiet quiet;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  fw::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  auto window = fw::Window::Open(settings, error);
  if (!window) return state.SkipWithError(error.c_str());
  auto device = fw::GlesRenderDevice::Create(error);
  if (!device) return state.SkipWithError(error.c_str());
  SilentServer server;
  LumoConstants::SetServicesUrlOverride("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
  LumoConstants::SetRequestTimeoutSeconds(0);  // the real limit
  using Clock = std::chrono::steady_clock;
  double longestAt = 0;
  long frames = 0;
  for (auto _ : state) {
    fw::Engine engine;
    fw::RenderService& render = fw::RenderService::Get();
    render.SetDevice(device.get());
    const glm::ivec2 size = window->DrawableSize();
    render.SetScreenSize(size.x, size.y);
    engine.LoadSceneNow(0);
    double longest = 0;
    double menuSince = -1;  // game time the menu scene came
    float frameSeconds = 1.0f / 60.0f;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
      LumoAdsManager* ads = LumoAdsManager::Instance();
      const bool downloaded = ads && ads->DownloadFinished();
      const fw::Scene* scene = fw::SceneManager::GetActiveScene();
      if (menuSince < 0 && scene && scene->buildIndex() == 1) menuSince = fw::Time::timeAsDouble();
      if ((downloaded && menuSince >= 0 && fw::Time::timeAsDouble() - menuSince >= 1.0) || Clock::now() > deadline) break;
      const auto start = Clock::now();
      engine.Step(frameSeconds);
      window->Present();
      device->Finish();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (seconds > longest) {
        longest = seconds;
        longestAt = fw::Time::timeAsDouble();
      }
      frameSeconds = static_cast<float>(std::clamp(seconds, 1e-4, 0.1));
      ++frames;
    }
    render.SetDevice(nullptr);
    if (menuSince < 0 || !LumoAdsManager::Instance() || !LumoAdsManager::Instance()->DownloadFinished()) {
      state.SkipWithError("the start-up did not reach the menu with the ads download ended within 60 s");
      break;
    }
    state.SetIterationTime(longest);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["longest_at_s"] = longestAt;
  LumoConstants::SetServicesUrlOverride("");
}
BENCHMARK(BM_StartupLongestFrameWindowed)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
