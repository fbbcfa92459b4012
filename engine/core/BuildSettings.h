#pragma once
// BuildSettings: assets/build.json, the scene list by build index and the names of
// layers 0..31.
//
//   {"scenes": ["scenes/Splash.json", ...], "layers": ["Default", "", "Ignore Raycast", ...]}
//
// Read once per asset root (the engine reads it when it starts) and cached. A file
// that cannot be read or is malformed throws DataError and caches nothing, so every
// later call reads it again and reports the same error instead of seeing no scenes.
#include <array>
#include <string>
#include <vector>

namespace fw {

class BuildSettings {
 public:
  static constexpr int kLayerCount = 32;

  // The settings of the current asset root; throws DataError.
  static const BuildSettings& Get();
  // Layer names of the current root's build.json (read now if not yet read), or the
  // built-in ones (Default, TransparentFX, Ignore Raycast, Water, UI) when it has none
  // or a broken one (Get reports that). Never throws.
  static const std::array<std::string, kLayerCount>& LayerNames();

  const std::vector<std::string>& scenes() const { return scenes_; }
  const std::array<std::string, kLayerCount>& layers() const { return layers_; }

 private:
  static BuildSettings Read();
  std::string root_;
  std::vector<std::string> scenes_;
  std::array<std::string, kLayerCount> layers_;
};

}  // namespace fw
