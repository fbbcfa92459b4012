#pragma once
// A private asset folder for fuzz targets that read files by asset path: the shipped
// folders (prefabs, data, textures, input, ...) linked in from the source tree's
// assets, plus the files a target writes for each input. Made once per process.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#ifndef FW_SOURCE_DIR
#define FW_SOURCE_DIR "."
#endif

namespace fuzz {

inline const std::filesystem::path& AssetRoot() {
  static const std::filesystem::path root = [] {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("fw-fuzz-assets-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "fuzz");
    const fs::path shipped = fs::path(FW_SOURCE_DIR) / "assets";
    for (const auto& entry : fs::directory_iterator(shipped, ec))
      if (entry.is_directory()) fs::create_directory_symlink(fs::absolute(entry.path()), dir / entry.path().filename(), ec);
    return dir;
  }();
  return root;
}

// Writes `bytes` to `relative` under the fuzz root (its folder must exist).
inline void WriteAsset(const std::string& relative, std::string_view bytes) {
  std::ofstream(AssetRoot() / relative, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                                 static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
