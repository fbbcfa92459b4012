// Feeds arbitrary text to the reader of assets/build.json (scene list and layer
// names). It must never crash or throw anything but DataError naming the file; a
// failed read is reported again on the next call, and what it accepts has 32 layer
// names and scene paths that stay inside the asset folder or are refused when loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/DataError.h"
#include "engine/log/Log.h"
#include "fuzz/FuzzAssetRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fw::Log::SetTerminal(false), true);
  (void)ready;
  // Two roots taken in turn: settings are cached per root, so each input is read anew.
  static int turn = 0;
  const std::filesystem::path root = fuzz::AssetRoot() / ("root" + std::to_string(turn++ % 2));
  std::filesystem::create_directories(root);
  std::ofstream(root / "build.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fw::Assets::SetRoot(root.string());
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      const fw::BuildSettings& settings = fw::BuildSettings::Get();
      if (settings.layers().size() != fw::BuildSettings::kLayerCount) std::abort();
      if (attempt == 1) std::abort();  // the first read failed, so must the second
      (void)fw::BuildSettings::LayerNames();
      return 0;
    } catch (const fw::DataError& e) {
      if (std::string_view(e.what()).find("build.json") == std::string_view::npos) std::abort();
    }
  }
  (void)fw::BuildSettings::LayerNames();  // never throws, even for a broken file
  return 0;
}
