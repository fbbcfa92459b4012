/*
 * Turns paths relative to the asset root into text, JSON or shared typed objects. Paths are
 * checked lexically before a file is opened, and typed loads go through a loader found by type and
 * a cache keyed by type and path. The root, loaders, cache and reverse path table live in one
 * state object, which has no lock of its own.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/AssetFile.h"
#include "engine/core/DataError.h"
#include "engine/log/Log.h"

#ifndef FW_DEFAULT_ASSETS
#define FW_DEFAULT_ASSETS "assets"
#endif

namespace fw {
namespace {
// `cache` holds one reference to each asset, so a use count of 1 means nobody else has it. `paths`
// is keyed by bare address, so its entry must go with the cached one: a later object at the same
// address would otherwise report the old path.
struct AssetState {
  std::string root;
  std::map<std::type_index, Assets::Loader> loaders;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
  std::map<const void*, std::string> paths;
};
// Built on the first call, so it is ready for callers that run during static initialisation.
AssetState& S() {
  static AssetState s = [] {
    AssetState st;
    const char* env = std::getenv("FERROWIND_ASSETS");
    // A variable that is set but empty counts as unset.
    st.root = env && *env ? env : FW_DEFAULT_ASSETS;
    st.loaders[typeid(TextAsset)] = [](const std::string& p) -> std::shared_ptr<void> {
      auto text = Assets::ReadText(p);
      if (!text) return nullptr;
      auto t = std::make_shared<TextAsset>();
      t->name = std::filesystem::path(p).stem().string();
      t->text = std::move(*text);
      return t;
    };
    return st;
  }();
  return s;
}
}  // namespace

const std::string& Assets::Root() { return S().root; }
// Cache keys are relative paths, which would still match files loaded from the old root, so the
// cache is emptied. The loaders stay.
void Assets::SetRoot(std::string root) {
  S().root = std::move(root);
  ClearCache();
}
bool Assets::StaysInside(const std::string& relative) {
  const std::filesystem::path p(relative);
  if (p.has_root_path()) return false;
  // Lexically: "a/../b" is fine, "a/../../b" is not. Symbolic links inside the asset
  // folder are the packager's choice and are followed.
  int depth = 0;
  // For "a/../../b" the depth goes 1, 0, -1 and the path is refused at the second "..". Checking
  // at each step matters: "../a" ends at 0 but has already left the root.
  for (const auto& part : p) {
    const std::string s = part.string();
    if (s == "..") {
      if (--depth < 0) return false;
    } else if (!s.empty() && s != ".") {
      ++depth;
    }
  }
  return true;
}

std::string Assets::FullPath(const std::string& relative) {
  if (!StaysInside(relative)) return {};
  return S().root + "/" + relative;
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
  std::string text, error;
  if (!AssetFile::ReadText(FullPath(relative), text, error)) return std::nullopt;
  return text;
}

nlohmann::json Assets::ReadJson(const std::string& relative) {
  auto text = ReadText(relative);
  if (!text) {
    // ReadText gives no reason for a failure, so the path is tested first and then the file is
    // read again just for its error text.
    if (!StaysInside(relative)) throw DataError(relative, "", "a path inside the asset folder " + Root());
    std::string ignored, error;
    AssetFile::ReadText(FullPath(relative), ignored, error);
    throw DataError(relative, "", "an existing file (" + error + ")");
  }
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    // parse_error, and out_of_range for a number too large for a double ("1e999"),
    // found by fuzz_build_json and fuzz_data_files.
    throw DataError(relative, "", std::string("valid JSON (") + e.what() + ")");
  }
}

std::shared_ptr<TextAsset> Assets::LoadResourceText(const std::string& name) {
  // The order is the priority: with both files present, .txt wins over .json. The empty extension
  // comes last and lets a name carry its own, such as "list.csv".
  for (const char* ext : {".txt", ".json", ""}) {
    std::string p = "resources/" + name + ext;
    if (std::filesystem::exists(FullPath(p))) return Load<TextAsset>(p);
  }
  return nullptr;
}

void Assets::RegisterLoaderErased(std::type_index type, Loader loader) { S().loaders[type] = std::move(loader); }
bool Assets::HasLoader(std::type_index type) { return S().loaders.count(type) > 0; }

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& relative) {
  AssetState& s = S();
  // The path is used as spelled, so "a/../b" and "b" are two entries, and one path loaded as two
  // types gives two objects.
  auto key = std::make_pair(type, relative);
  auto it = s.cache.find(key);
  if (it != s.cache.end()) return it->second;
  auto loader = s.loaders.find(type);
  if (loader == s.loaders.end()) {
    Log::Error("No loader for the asset " + relative);
    return nullptr;
  }
  std::shared_ptr<void> asset = loader->second(relative);
  // A null result is not cached, so the next load runs the loader again.
  if (asset) {
    s.cache[key] = asset;
    s.paths[asset.get()] = relative;
  }
  return asset;
}

std::string Assets::PathOf(const void* asset) {
  auto it = S().paths.find(asset);
  return it == S().paths.end() ? std::string() : it->second;
}

size_t Assets::ReleaseUnused() {
  AssetState& s = S();
  size_t released = 0;
  // An asset may hold another (a picture set's pictures): dropping it can leave the
  // other unused, so sweep until a pass drops nothing.
  for (bool again = true; again;) {
    again = false;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
      // If a set holds a picture that sorts before it, the first pass sees the picture with two
      // owners and drops the set, the second drops the picture, and the third finds nothing and
      // ends the loop.
      if (it->second.use_count() == 1) {
        // Must come before the cache erase, which destroys the asset and the pointer used as the
        // key here.
        s.paths.erase(it->second.get());
        it = s.cache.erase(it);
        ++released;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return released;
}

size_t Assets::CachedCount() { return S().cache.size(); }

size_t Assets::CachedUnusedCount() {
  size_t n = 0;
  for (const auto& [key, asset] : S().cache) n += asset.use_count() == 1;
  return n;
}

// Assets still held elsewhere live on, but PathOf no longer knows them and the next Load makes a
// second object.
void Assets::ClearCache() {
  S().cache.clear();
  S().paths.clear();
}

}  // namespace fw
