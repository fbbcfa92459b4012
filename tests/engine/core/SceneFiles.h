#pragma once
// A throw-away asset folder for scene-file tests; the asset root points at it while
// the object lives.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace fw::test {

class SceneFiles {
 public:
  SceneFiles() {
    root_ = std::filesystem::temp_directory_path() /
            ("fw-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(root_);
    previous_ = Assets::Root();
    Assets::SetRoot(root_.string());
  }
  ~SceneFiles() {
    Assets::SetRoot(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  void Build(const std::vector<std::string>& scenes) {
    std::string list;
    for (auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    // A new root so that the build list is read again.
    Write("build.json", "{\"scenes\": [" + list + "], \"layers\": [\"Default\", \"\", \"\", \"\", \"\", \"UI\", \"\", \"\", \"Player\"]}");
    Assets::SetRoot(root_.string() + "/.");
  }
  std::string Root() const { return root_.string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
  std::string previous_;
};

}  // namespace fw::test
