// Feeds arbitrary text to the scene loader as the only scene of the build, loads it
// into a headless engine and runs 3 frames. The only accepted failure is the loader's
// one-message DataError; anything else (a crash, another exception, a hang past the
// fuzzer's timeout, runaway memory) is a finding. The scene may place the shipped
// prefabs and name the shipped data files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "fuzz/FuzzAssetRoot.h"
#include "game/sdk/LumoConstants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fw::Log::SetTerminal(false);
    // Services objects in a scene download at once: send them to a closed local port,
    // by address (no name lookup, whose resolver thread outlives a short run).
    LumoConstants::SetServicesUrlOverride("http://127.0.0.1:9/");
    fuzz::WriteAsset("build.json", R"({"scenes": ["fuzz/Scene.json"]})");
    fw::Assets::SetRoot(fuzz::AssetRoot().string());
    return true;
  }();
  (void)ready;
  fuzz::WriteAsset("fuzz/Scene.json", std::string_view(reinterpret_cast<const char*>(data), size));
  fw::Assets::ClearCache();
  fw::Prefs::DeleteAll();  // the in-memory store: every input starts from a fresh install
  try {
    fw::Engine engine;
    engine.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
  } catch (const fw::DataError& e) {
    if (std::string_view(e.what()).empty()) std::abort();
  }
  return 0;
}
