#pragma once
// DataError: a data file (scene, prefab, data asset) that cannot be used. Carries the
// file, the JSON path of the offending value ("/objects/0/components/1/speed") and
// what was expected there. The loaders throw it before anything goes live, so a
// broken file never leaves a half-built scene.
#include <stdexcept>
#include <string>

namespace fw {

class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string jsonPath, std::string expected)
      : std::runtime_error(Format(file, jsonPath, expected)),
        file_(std::move(file)), path_(std::move(jsonPath)), expected_(std::move(expected)) {}

  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return path_; }
  const std::string& expected() const { return expected_; }

 private:
  static std::string Format(const std::string& file, const std::string& path, const std::string& expected) {
    return file + ": at " + (path.empty() ? std::string("/") : path) + ": " + expected;
  }
  std::string file_, path_, expected_;
};

}  // namespace fw
