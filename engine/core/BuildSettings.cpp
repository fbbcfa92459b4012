/*
 * Loads build.json into a checked settings object and keeps one copy, tagged with the asset root
 * it came from. Get compares that tag with the current root and reads again when they differ.
 * LayerNames uses the same copy but falls back to built-in names where Get would throw a
 * DataError.
 */
#include "engine/core/BuildSettings.h"

#include <filesystem>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonKeys.h"

namespace fw {
namespace {
const char* kFile = "build.json";

std::optional<BuildSettings>& Cached() {
  static std::optional<BuildSettings> cached;
  return cached;
}

// Six names are given; the other 26 entries are empty strings, as is layer 3.
const std::array<std::string, BuildSettings::kLayerCount>& BuiltInLayers() {
  static const std::array<std::string, BuildSettings::kLayerCount> names = {"Default", "TransparentFX",
                                                                           "Ignore Raycast", "", "Water", "UI"};
  return names;
}
}  // namespace

// Fills a local object and returns it after the last check, so a throw part-way leaves no
// half-read settings.
BuildSettings BuildSettings::Read() {
  BuildSettings s;
  s.root_ = Assets::Root();
  s.layers_ = BuiltInLayers();
  nlohmann::json doc = Assets::ReadJson(kFile);
  if (!doc.is_object()) throw DataError(kFile, "", "an object with \"scenes\" and \"layers\"");
  JsonKeys::Only(doc, {"scenes", "layers"}, kFile, "");
  if (!doc.contains("scenes") || !doc["scenes"].is_array())
    throw DataError(kFile, "/scenes", "an array of scene paths");
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    if (!doc["scenes"][i].is_string()) throw DataError(kFile, "/scenes/" + std::to_string(i), "a scene path");
    s.scenes_.push_back(doc["scenes"][i].get<std::string>());
  }
  if (doc.contains("layers")) {
    const nlohmann::json& layers = doc["layers"];
    if (!layers.is_array() || layers.size() > kLayerCount)
      throw DataError(kFile, "/layers", "an array of at most 32 layer names");
    // A given list replaces the built-in names as a whole: with ["Default", "Wall"], layer 5 is
    // empty and not "UI".
    s.layers_ = {};
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string at = "/layers/" + std::to_string(i);
      if (!layers[i].is_string()) throw DataError(kFile, at, "a layer name (\"\" for none)");
      std::string name = layers[i].get<std::string>();
      // Compares with the earlier layers only, and skips empty names, which may repeat. ["A", "",
      // "A"] fails at /layers/2, naming layer 0.
      for (size_t k = 0; k < i && !name.empty(); ++k)
        if (s.layers_[k] == name) throw DataError(kFile, at, "a name no other layer has (\"" + name + "\" is layer " + std::to_string(k) + ")");
      s.layers_[i] = std::move(name);
    }
  }
  return s;
}

// The reference points into the cached copy, so it stops being valid when a later call finds a
// changed root and reads again.
const BuildSettings& BuildSettings::Get() {
  auto& cached = Cached();
  if (!cached || cached->root_ != Assets::Root()) {
    // Nothing is cached until the whole file has been read and checked.
    cached.reset();
    cached = Read();
  }
  return *cached;
}

const std::array<std::string, BuildSettings::kLayerCount>& BuildSettings::LayerNames() {
  auto& cached = Cached();
  // With a copy for this root, no file is touched.
  if (cached && cached->root_ == Assets::Root()) return cached->layers_;
  std::error_code ec;
  // The error_code form reports trouble as false instead of throwing, and a missing file goes
  // straight to the built-in names.
  if (std::filesystem::is_regular_file(Assets::FullPath(kFile), ec)) {
    try {
      return Get().layers_;
    } catch (const DataError&) {
      // Reported by whoever needs the scene list (the engine's start, a scene load).
    }
  }
  return BuiltInLayers();
}

}  // namespace fw
