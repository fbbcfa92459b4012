// Cross-promotion picture costs.
//
//   BM_DecodeAndShrinkPicture/0|1  one 2048 x 2048 picture (0 PNG, 1 JPEG) decoded and
//                                  shrunk to the interstitial's largest size: the work
//                                  the decode worker takes off the frame
//   BM_UploadShownPicture          what a display component does on the frame when it
//                                  shows a picture: a 2340 x 1170 texture made from
//                                  the decoded pixels on the GLES device (SDL's
//                                  offscreen window, Mesa llvmpipe), until the GPU is done
//   BM_FiftyAppsLongestFrame       a local server answers 50 apps x three 2048 x 2048
//                                  pictures; frames paced at 60 per second run until
//                                  the three lists are raised; the time reported is
//                                  the longest engine step, timed with the steady
//                                  clock (goal: <= 50 ms). Counters: frames, pictures
//                                  kept and MiB kept per iteration, and the largest
//                                  resident growth in MiB over the process as it was
//                                  before the first iteration
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/log/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageScaler.h"
#include "engine/system/Application.h"
#include "game/sdk/CrossPromoPictureBudget.h"
#include "game/sdk/CrossPromotionServerController.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoConstants.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/support/ResidentMemory.h"

// The tests' small HTTP server, compiled into this program.
#include "tests/engine/net/LocalHttpServer.cpp"

namespace {

struct Quiet {
  Quiet() {
    fw::Log::SetTerminal(false);
    fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  }
};

// A 2048 x 2048 picture with some structure (a gradient), as PNG or JPEG bytes.
std::string LargePicture(bool jpeg) {
  fw::Image image = fw::Image::Filled(2048, 2048, {0, 0, 0, 255});
  for (int y = 0; y < 2048; ++y)
    for (int x = 0; x < 2048; ++x)
      image.Set(x, y, {static_cast<std::uint8_t>(x / 8), static_cast<std::uint8_t>(y / 8), 90, 255});
  if (!jpeg) {
    const std::vector<std::uint8_t> png = fw::ImageCodec::EncodePng(image);
    return std::string(png.begin(), png.end());
  }
  std::string out;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
      },
      &out, image.width, image.height, 4, image.pixels.data(), 85);
  return out;
}

void BM_DecodeAndShrinkPicture(benchmark::State& state) {
  const std::string bytes = LargePicture(state.range(0) == 1);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (auto _ : state) {
    fw::Image decoded;
    std::string error;
    if (!fw::ImageCodec::Decode(std::span(data, bytes.size()), decoded, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(fw::ImageScaler::Shrink(decoded, {2340, 1170}));
  }
  state.counters["file_KB"] = static_cast<double>(bytes.size()) / 1024.0;
}
BENCHMARK(BM_DecodeAndShrinkPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UploadShownPicture(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  fw::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<fw::Window> window = fw::Window::Open(settings, error);
  std::unique_ptr<fw::GlesRenderDevice> device = window ? fw::GlesRenderDevice::Create(error) : nullptr;
  if (!device) {
    state.SkipWithError(("no GLES 3.0 offscreen context: " + error).c_str());
    return;
  }
  const fw::Image picture = fw::Image::Filled(2340, 1170, {40, 120, 200, 255});
  for (auto _ : state) {
    const fw::TextureHandle texture = device->CreateTexture(picture);
    device->Finish();
    state.PauseTiming();
    device->DestroyTexture(texture);
    device->Finish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UploadShownPicture)->Unit(benchmark::kMillisecond);

void BM_FiftyAppsLongestFrame(benchmark::State& state) {
  Quiet quiet;
  const std::string png = LargePicture(false), jpeg = LargePicture(true);
  std::string list = R"({"ShooterGroup": [)";
  for (int i = 0; i < 50; ++i) list += std::string(i ? ", " : "") + "\"com.maker.app" + std::to_string(i) + "\"";
  list += "]}";
  fw::test::LocalHttpServer server([&](const std::string& pathAndQuery) {
    const std::string path = pathAndQuery.substr(0, pathAndQuery.find('?'));
    auto ends = [&](const char* tail) {
      const std::string t(tail);
      return path.size() >= t.size() && path.compare(path.size() - t.size(), t.size(), t) == 0;
    };
    if (path == "/CrossPromotion/GroupsController.php") return fw::test::HttpReply(200, "OK", "ShooterGroup");
    if (path == "/CrossPromotion/EnableController.php") return fw::test::HttpReply(200, "OK", "1");
    if (path == "/CrossPromotion/MoreApps.json") return fw::test::HttpReply(200, "OK", list);
    if (ends(".png")) return fw::test::HttpReply(200, "OK", png);
    if (ends(".jpg")) return fw::test::HttpReply(200, "OK", jpeg);
    return fw::test::HttpReply(404, "Not Found", "");
  });
  LumoConstants::SetServicesUrlOverride("http://127.0.0.1:" + std::to_string(server.Port()) + "/");

  long frames = 0;
  double keptPictures = 0, keptMiB = 0, grownMiB = 0;
  const std::size_t before = fw::test::ResidentMemory::Bytes();  // the run without the services
  for (auto _ : state) {
    fw::Engine engine;
    int lists = 0;
    CrossPromotionServerController::_onCrossPromoIconLoaded.Add(&lists, [&](const std::vector<AppDetails>& a) {
      ++lists;
      keptPictures += static_cast<double>(a.size());
    });
    CrossPromotionServerController::_onInterstitialLoaded.Add(&lists, [&](const std::vector<AppDetails>& a) {
      ++lists;
      keptPictures += static_cast<double>(a.size());
    });
    CrossPromotionServerController::_onCrossPromoBannerLoaded.Add(&lists, [&](const std::vector<AppDetails>& a) {
      ++lists;
      keptPictures += static_cast<double>(a.size());
    });
    fw::GameObject* root = fw::GameObject::Create("LumoAllPlugins");
    root->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = DomainName::TALVERIN_DOT_COM;
    fw::GameObject::Instantiate(engine.Service<fw::PrefabStore>().Get("prefabs/sdk/LumoServices.json"), root->transform());

    double longest = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto next = std::chrono::steady_clock::now();
    while (lists < 3 && std::chrono::steady_clock::now() < deadline) {
      const auto start = std::chrono::steady_clock::now();
      engine.Step(1.0f / 60);
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      ++frames;
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    if (lists < 3) {
      state.SkipWithError("the three lists were not raised");
      break;
    }
    keptMiB += static_cast<double>(CrossPromoPictureBudget::Shared().Used()) / (1 << 20);
    const std::size_t after = fw::test::ResidentMemory::Bytes();
    grownMiB = std::max(grownMiB, static_cast<double>(after > before ? after - before : 0) / (1 << 20));
    state.SetIterationTime(longest);
    CrossPromotionServerController::_onCrossPromoIconLoaded.Remove(&lists);
    CrossPromotionServerController::_onInterstitialLoaded.Remove(&lists);
    CrossPromotionServerController::_onCrossPromoBannerLoaded.Remove(&lists);
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["pictures_kept"] = benchmark::Counter(keptPictures, benchmark::Counter::kAvgIterations);
  state.counters["kept_MiB"] = benchmark::Counter(keptMiB, benchmark::Counter::kAvgIterations);
  state.counters["resident_growth_MiB"] = grownMiB;  // the largest, over the run before the first iteration
  LumoConstants::SetServicesUrlOverride("");
}
BENCHMARK(BM_FiftyAppsLongestFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
