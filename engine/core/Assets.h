#pragma once
// Assets: files under the asset folder (assets/ of the source tree unless the program
// or FERROWIND_ASSETS says otherwise), named by paths relative to it.
//
// Text and JSON files, text assets by resource name ("AdsData" finds
// resources/AdsData.txt or .json), and typed assets through loaders registered per
// type (pictures, sounds): Load<T>(path) caches one shared object per path.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace fw {

// A text file shipped with the game.
struct TextAsset {
  std::string name;  // file name without folder and extension
  std::string text;
};

class Assets {
 public:
  static const std::string& Root();
  static void SetRoot(std::string root);
  // The file an asset path names under the root; "" when the path would leave the
  // root (an absolute path, or ".." above it), so nothing outside the asset folder is
  // ever read through an asset path. The file itself may not exist.
  static std::string FullPath(const std::string& relative);
  // True when `relative` stays inside the root (what FullPath checks).
  static bool StaysInside(const std::string& relative);

  // The whole file (at most AssetFile::kMaxBytes, a regular file inside the root), or
  // nullopt (nothing is logged).
  static std::optional<std::string> ReadText(const std::string& relative);
  // Parses a JSON file; throws DataError naming the file when it is missing or broken.
  static nlohmann::json ReadJson(const std::string& relative);
  // resources/<name> with .txt, .json or no extension; null when absent.
  static std::shared_ptr<TextAsset> LoadResourceText(const std::string& name);

  using Loader = std::function<std::shared_ptr<void>(const std::string& relativePath)>;
  template <class T>
  static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
    RegisterLoaderErased(typeid(T), [loader](const std::string& p) { return std::static_pointer_cast<void>(loader(p)); });
  }
  static bool HasLoader(std::type_index type);
  // Cached per type and path; the loader decides what a missing file gives.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& relative) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), relative));
  }
  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& relative);
  // The path an asset was loaded from; empty for assets made in code.
  static std::string PathOf(const void* asset);
  static void ClearCache();
  // Drops the cached assets that nothing but the cache holds any more (those of a
  // scene that is gone, and those they alone held); returns how many went. The next
  // Load of one reads its file again. The engine calls it after a new scene's first
  // frame (see Engine.h); the cache otherwise keeps everything it loaded.
  static size_t ReleaseUnused();
  // Assets in the cache, and those of them nothing but the cache holds (what
  // ReleaseUnused would drop), for memory figures.
  static size_t CachedCount();
  static size_t CachedUnusedCount();

 private:
  static void RegisterLoaderErased(std::type_index type, Loader loader);
};

}  // namespace fw
